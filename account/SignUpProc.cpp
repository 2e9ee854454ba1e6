/*
 * Runs the sign-up form from typing to the server's answer. Update filters the fields each frame,
 * RegistWork checks them and starts RegisterWork, and that routine sends the request, waits for
 * its reply and turns the result into an alert. RegisterWork talks through m_Client, so OnEnable
 * has to run before a registration starts. On success the title screen closes the panel, which
 * also empties the form; after a refusal the entries stay for another try.
 */
#include "account/SignUpProc.h"

#include <exception>
#include <optional>

#include "account/Alerts.h"
#include "account/InputFilters.h"
#include "account/StoredLogin.h"
#include "account/TamblorTitle.h"
#include "core/GameClient.h"
#include "core/ProtocolTag.h"
#include "core/ReplyWait.h"
#include "engine/Engine.h"
#include "engine/Log.h"

using WebSockClient::GameClient;
using WebSockClient::ProtocolTag;

namespace {

std::string TextOf(const engine::Ref<engine::InputField>& field) { return field ? field->text() : std::string(); }

// An unset reference is skipped, so a scene may leave out any of the fields.
void Clear(const engine::Ref<engine::InputField>& field) {
  if (engine::InputField* f = field.get()) f->SetText("");
}

}  // namespace

std::string SignUpProc::RemoveSpecialCharacters(std::string_view str) { return account::RemoveSpecialCharacters(str); }

// A client assigned beforehand is kept; the shared one is looked up only when none is set.
void SignUpProc::OnEnable() {
  if (!m_Client) m_Client = &account::SceneClient();
}

// The phone number and the password confirmation are not filtered here. All refusals share one
// note, so when several fields refuse in the same frame the password's text, set last, is the one
// that stays.
void SignUpProc::Update() {
  const double now = object().engine().time();
  for (const auto* field : {&m_UserID, &m_Account, &m_UserName, &m_Bankname, &m_UserNickName}) {
    if (account::Correct(*field, account::RemoveSpecialCharacters)) m_RefusalNote.Show(account::kLatinOnlyText, now);
  }
  if (account::Correct(m_Password, account::FilterPassword)) m_RefusalNote.Show(account::kPasswordTakesText, now);
  m_RefusalNote.Update(now);
}

// Runs from Start and again each time the title opens the panel. The confirmation is left alone
// here; closing the panel through TamblorTitle empties it along with the rest.
void SignUpProc::InitInputField() {
  for (const auto* field : {&m_UserID, &m_UserName, &m_HP, &m_Password, &m_Account, &m_Bankname, &m_UserNickName}) {
    Clear(*field);
  }
}

void SignUpProc::FocusFirstField() {
  if (engine::InputField* first = m_UserID.get()) object().engine().input().SetFocus(first);
}

// Copies every field first, so the checks and the request work on the same values even if the
// player keeps typing.
void SignUpProc::RegistWork() {
  // The routine's name is the lock: while RegisterWork waits for its answer, another press of the
  // button returns here and sends nothing.
  if (IsRoutineRunning(RegisterWorkName)) return;
  const std::string id = TextOf(m_UserID);
  const std::string pass = TextOf(m_Password);
  const std::string accountNo = TextOf(m_Account);
  const std::string holder = TextOf(m_UserName);
  const std::string bank = TextOf(m_Bankname);
  const std::string nickname = TextOf(m_UserNickName);
  const std::string phone = TextOf(m_HP);

  // In the order the form is checked; the first field that fails is named in the alert.
  const struct {
    // A reference to one of the local strings above, which outlive the table.
    const std::string& value;
    size_t minimum;  // 1: only not empty
    account::FieldTexts texts;
  } checks[] = {
      {id, MinIdLength, account::fields::kId},         {pass, MinIdLength, account::fields::kPassword},
      {accountNo, 1, account::fields::kAccount},       {holder, 1, account::fields::kHolder},
      {bank, 1, account::fields::kBank},               {nickname, MinIdLength, account::fields::kNickname},
      {phone, 1, account::fields::kPhone},
  };
  for (const auto& check : checks) {
    const size_t length = engine::Utf8Length(check.value);
    if (length >= check.minimum) continue;
    // With a minimum of 5, an id of 3 characters gets the tooShort text and an empty one the
    // missing text. Fields with a minimum of 1 can only fail as missing.
    const char* why = length == 0 ? check.texts.missing : check.texts.tooShort;
    account::ShowAlert(AlertPanel::GetAlertTypeString(AlertType::SignUpFail) + "\n" + why);
    return;
  }
  // The confirmation is not filtered; compared as the password field would show it, spaces
  // typed in both do not count as a mismatch.
  if (account::FilterPasswordFully(TextOf(m_PasswordConfirm)) != pass) {
    account::ShowAlert(1, AlertType::PasswordConfirmFail);
    return;
  }

  engine::Log::Debug("유자 등록중");
  // The three bank values travel as one string in the order bank, account number, holder, for
  // example "Bank/123/Name". It is passed in the name argument, apart from the nickname.
  std::string name = bank + "/" + accountNo + "/" + holder;
  StartRoutine(RegisterWork(id, pass, nickname, std::move(name), phone), RegisterWorkName);
}

// The parameters are taken by value because the routine outlives RegistWork: after the first
// co_await, references to that method's locals would dangle.
engine::Routine SignUpProc::RegisterWork(std::string id, std::string pass, std::string nickname, std::string name,
                                         std::string phone) {
  // False means the request was refused before sending, so there is no reply to wait for and the
  // routine ends.
  if (!GameClient::Send_Register2(id, pass, nickname, name, phone, ClientDvn)) {
    account::ShowAlert(1, AlertType::FillTheBlank);
    co_return;
  }
  // The answer to "userregister2" comes as "userregister".
  std::optional<GameClient::RecvNode> reply;
  WebSockClient::WaitResult waited;
  co_await WebSockClient::WaitForReply(*m_Client, ProtocolTag::Register, reply, waited);
  // An empty reply is the only sign used that no answer came; how the wait ended is not looked at.
  // Past this point reply->data can be read.
  if (!reply) {
    account::ShowAlert(1, AlertType::SignUpFail);
    co_return;
  }

  const GameClient::DefRecvData result = GameClient::sOnRegister(*reply->data);
  // A refusal without text becomes an empty string, matches neither overlap code and ends in the
  // last branch.
  const std::string text = result.result.value_or("");
  if (result.success) {
    account::ShowAlert(1, AlertType::SignUpSucc);
    // Closes the panel through the title's own cancel handler, so the click sound plays too.
    // Without a title instance the panel stays open.
    if (TamblorTitle* title = TamblorTitle::Instance()) title->OnClick_SignUpCancel();
  } else if (text == OverlapId) {
    engine::Log::Debug("중복 아이디");
    account::ShowAlert(1, AlertType::SignUpIDOverLapping);
  } else if (text == OverlapNick) {
    engine::Log::Debug("중복 닉네임");
    account::ShowAlert(1, AlertType::SignUpNickNameOverlapping);
  } else {
    engine::Log::Debug("알수없는오류");
    // Any other refusal is shown in the server's own words.
    account::ShowAlert(text);
  }
}

void SignUpProc::OnClick_SuccPopOk() {
  if (engine::SceneObject* p = m_SignUpSuccPop.get()) p->SetActive(false);
}

void SignUpProc::OnClick_FailPopOk() {
  if (engine::SceneObject* p = m_SignUpFailPop.get()) p->SetActive(false);
}

// After cloning, each reference is moved to its counterpart in the copy. A newly added Ref member
// needs a line here as well.
void SignUpProc::RemapReferences(const engine::CloneMap& map) {
  for (auto* field : {&m_UserID, &m_UserName, &m_Account, &m_Bankname, &m_HP, &m_Password, &m_PasswordConfirm,
                      &m_UserNickName}) {
    *field = map.Map(*field);
  }
  m_SignUpSuccPop = map.Map(m_SignUpSuccPop);
  m_SignUpFailPop = map.Map(m_SignUpFailPop);
  m_RefusalNote.Remap(map);
}
