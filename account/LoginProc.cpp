/*
 * Logs the player in by hand and opens the next scene. The base class corrects the fields every
 * frame and runs the login as one routine: send, wait for the reply, keep the login, load the
 * player's record, then change scene. The two subclasses only supply the texts and their filters,
 * one from input fields and the other from plain texts. OnEnable has to run before a login, as the
 * routine dereferences m_Client.
 */
#include "account/LoginProc.h"

#include <exception>
#include <optional>

#include "account/AfterLogin.h"
#include "account/Alerts.h"
#include "account/InputFilters.h"
#include "account/LoginSession.h"
#include "account/StoredLogin.h"
#include "core/ClientObject.h"
#include "core/GameClient.h"
#include "core/PlayerInfo.h"
#include "core/ProtocolTag.h"
#include "core/ReplyWait.h"
#include "engine/Engine.h"
#include "engine/Log.h"

using WebSockClient::GameClient;
using WebSockClient::PlayerInfo;
using WebSockClient::ProtocolTag;

namespace {

constexpr double kResultDelay = 1.0;
const std::string kOverlap{"overlap"};

void SetActive(const engine::Ref<engine::SceneObject>& o, bool active) {
  if (engine::SceneObject* p = o.get()) p->SetActive(active);
}

}  // namespace

void LoginProcBase::OnEnable() {
  if (!m_Client) m_Client = &account::SceneClient();
}

void LoginProcBase::Update() {
  const double now = object().engine().time();
  // Show sets its deadline from the same `now`, so the Update below cannot hide a line shown in
  // this frame.
  if (const std::string* takes = FilterFields()) m_RefusalNote.Show(*takes, now);
  m_RefusalNote.Update(now);
}

void LoginProcBase::TryLogin() {
  // Further presses are ignored until the routine ends, which includes the pause after a refusal.
  if (IsRoutineRunning(LoginRoutineName)) return;
  StartRoutine(LoginRoutine(), LoginRoutineName);
}

engine::Routine LoginProcBase::LoginRoutine() {
  // Copied before the waits, so the pair kept after a success is the pair that was sent, even if
  // the fields change meanwhile.
  const std::string id = UserIdText();
  const std::string pass = PasswordText();
  // An empty field is named: the server's refusal text would wrongly say the account was not found.
  if (id.empty() || pass.empty()) {
    account::ShowAlert(id.empty() ? account::fields::kId.missing : account::fields::kPassword.missing);
    co_return;
  }

  engine::Log::Debug("로그인 시도중");
  SetActive(m_LoadingPanel, true);
  // This attempt's own reply: one that an earlier, given-up attempt is still owed goes to that
  // attempt, never to this one.
  const WebSockClient::ReplyTicket asked = GameClient::Send_Login2(id, pass, ClientDvn);
  // Without a ticket there is no reply to wait for, and the panel raised above must come down here
  // too.
  if (!asked) {
    SetActive(m_LoadingPanel, false);
    account::ShowAlert(3, AlertType::FillTheBlank);
    co_return;
  }

  WebSockClient::WaitResult waited;
  co_await WebSockClient::WaitForReply(asked, waited);

  // Starts as a failure, so a missing or unreadable reply can never count as a login.
  GameClient::DefRecvData result{false, std::nullopt};
  if (asked->answered()) {
    try {
      result = GameClient::sOnLogin(*asked->reply());
    } catch (const std::exception& e) {
      engine::Log::Debug(std::string("login2 - ") + e.what());
      result = {false, std::nullopt};
    }
  }
  // A success without a player record is treated as a refusal, because the user index below is
  // read from that record.
  const bool success = result.success && PlayerInfo::Player;
  if (success) {
    LoginSession& session = LoginSession::Instance();
    session.m_LoginID = id;
    // Reached only on success, so a refused password does not replace the stored one.
    account::KeepLogin(id, pass);
    session.GetBankData();
  } else if (!asked->answered()) {
    // Not a refusal: nothing is known about the id or the password.
    account::ShowAlert(WebSockClient::kServerDidNotAnswer);
  } else {
    account::ShowAlert(3, result.result == kOverlap ? AlertType::LoginDuplication : AlertType::LoginFail);
  }

  // Both outcomes pause here with the loading panel still up; only then does a failed attempt take
  // it down and let the player try again.
  co_await engine::WaitSeconds(kResultDelay);
  if (!success) {
    SetActive(m_LoadingPanel, false);
    co_return;
  }
  engine::Log::Debug("로그인성공");

  const std::int32_t userIdx = PlayerInfo::Player ? PlayerInfo::Player->UserIdx : -1;
  auto* driver = engine::FindObjectOfType<WebSockClient::ClientObject>(true);
  if (driver) driver->m_UserIdx = userIdx;
  // The account that lost its seat goes back to it; any other ends that way back.
  const bool backToTable = driver && driver->m_WayBack.OnLoginByHand(userIdx);
  bool loaded = false;
  // Answers true on every frame, so a lost connection does not end these waits through stillOn,
  // unlike the check Intro passes.
  std::function<bool()> always = [] { return true; };
  co_await account::LoadPlayerAfterLogin(*m_Client, userIdx, always, loaded);

  // backToTable can be true only when a driver was found, so the pointer needs no check of its
  // own.
  if (backToTable) engine::Log::Debug("Back to room " + std::to_string(driver->m_WayBack.room()->roomIdx));
  object().engine().scenes().LoadSceneAsync(backToTable ? LobbyScene : ChannelScene);
  SetActive(m_LoadingPanel, false);
}

// Points the references at the clone's own objects. The subclass overrides call this first and
// then map their fields; without that call a clone would keep driving the original's panel.
void LoginProcBase::RemapReferences(const engine::CloneMap& map) {
  m_LoadingPanel = map.Map(m_LoadingPanel);
  m_AlertLogin = map.Map(m_AlertLogin);
  m_RefusalNote.Remap(map);
}

// --- LoginProc: input fields

std::string LoginProc::UserIdText() const { return m_UserID ? m_UserID->text() : std::string(); }
// A missing field reads as empty, so the routine answers with the alert for an empty field.
std::string LoginProc::PasswordText() const { return m_Password ? m_Password->text() : std::string(); }

void LoginProc::PrepareFields() {
  engine::InputField* id = m_UserID.get();
  if (!id) return;
  // The stored id fills only an empty field, so text already typed there stays.
  if (id->text().empty()) id->SetText(object().engine().settings().GetString(account::kLoginIDKey, ""));
  // Focus goes to the first field still to be filled: the password once an id is there, otherwise
  // the id. Without a password field it stays on the id.
  engine::InputField* next = id->text().empty() || !m_Password ? id : m_Password.get();
  object().engine().input().SetFocus(next);
}

const std::string* LoginProc::FilterFields() {
  // Both corrections run before the message is chosen, so the password is put right even when the
  // id was too. With one line to show, the id's text wins.
  const bool id = account::Correct(m_UserID, account::RemoveSpecialCharacters);
  const bool password = account::Correct(m_Password, account::FilterPassword);
  return id ? &account::kLatinOnlyText : password ? &account::kPasswordTakesText : nullptr;
}

void LoginProc::RemapReferences(const engine::CloneMap& map) {
  LoginProcBase::RemapReferences(map);
  m_UserID = map.Map(m_UserID);
  m_Password = map.Map(m_Password);
}

// --- LoginProc_Web: plain texts

std::string LoginProc_Web::UserIdText() const { return m_UserID ? m_UserID->text : std::string(); }
std::string LoginProc_Web::PasswordText() const { return m_Password ? m_Password->text : std::string(); }

// Same order and same texts as for the input fields; Correct reads the plain text's member instead
// of calling text().
const std::string* LoginProc_Web::FilterFields() {
  const bool id = account::Correct(m_UserID, account::RemoveSpecialCharacters);
  const bool password = account::Correct(m_Password, account::FilterPassword);
  return id ? &account::kLatinOnlyText : password ? &account::kPasswordTakesText : nullptr;
}

void LoginProc_Web::RemapReferences(const engine::CloneMap& map) {
  LoginProcBase::RemapReferences(map);
  m_UserID = map.Map(m_UserID);
  m_Password = map.Map(m_Password);
}
