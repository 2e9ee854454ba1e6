#include "money/ChargePanel.h"

#include "account/UserInfoSet.h"
#include "core/GameClient.h"
#include "core/PlayerInfo.h"
#include "engine/Engine.h"
#include "money/Amount.h"
#include "money/MoneyRequest.h"
#include "money/GiftPanel.h"
#include "money/PanelKit.h"
#include "money/SendDepositOverlap.h"

namespace money {

using WebSockClient::GameClient;
using WebSockClient::PlayerInfo;

void ChargePanel::LoadPaymentMethods() {
  const WebSockClient::PayInfo& pay = PlayerInfo::PayInfo;
  // Only the account fields decide what is offered; the two secret keys are copied without a test.
  m_IsBankPaymentAvailable = !pay.BankAccount.empty();
  m_IsStripePaymentAvailable = !pay.StripeAcc.empty();
  m_IsPaypalPaymentAvailable = !pay.PaypalAcc.empty();
  m_StripePublicKey = pay.StripeAcc;
  m_StripeSecretKey = pay.StripeKey;
  m_PaypalClientID = pay.PaypalAcc;
  m_PaypalSecret = pay.PaypalKey;
}

bool ChargePanel::CanFileCharge() {
  return PlayerInfo::DepositRequestCheck && PlayerInfo::AccountRequestState == 1;
}

void ChargePanel::UpdateAccountButtons() {
  kit::SetShown(m_AccountReqBtn, m_IsBankPaymentAvailable);
  if (m_IsBankPaymentAvailable) {
    kit::SetUsable(m_AccountReqBtn, PlayerInfo::AccountRequestState == -1 && PlayerInfo::DepositRequestCheck);
  }
  kit::SetShown(m_CardPaymentBtn, m_IsPaypalPaymentAvailable || m_IsStripePaymentAvailable);
  kit::SetUsable(m_DepositOverlapBtn, !PlayerInfo::DepositRequestCheck);
  kit::SetUsable(m_DepositBtn, CanFileCharge() && !m_Pending);
  kit::SetText(m_AccountStateText, AccountStateString(PlayerInfo::AccountRequestState));
}

std::string ChargePanel::AccountStateString(std::int32_t state) {
  switch (state) {
    case -1:
      return "Данс хүсээгүй байна";
    case 0:
      return "Данс хүлээгдэж байна";
    case 1:
      return "Данс олгогдсон";
    default:
      return "";
  }
}

void ChargePanel::SetDepositBankAccount() {
  kit::SetText(m_DRBankAccount, engine::Engine::Current().settings().GetString("LoginID", ""));
  // Written anew on each call, so a missing DepositAccount blanks the line instead of leaving an
  // old account on show.
  kit::SetText(m_DepositAccountText, PlayerInfo::DepositAccount.value_or(""));
}

void ChargePanel::LockNamesToBankInfo() {
  // Both dialogs are locked from this one value; it is also empty when m_UserInfo is absent, which
  // leaves the names open for typing.
  const std::string bankInfo = m_UserInfo.get() ? m_UserInfo->BankInfo() : std::string();
  kit::LockToBankInfo(m_DRUserNickName, m_NickNameBack, bankInfo);
  if (GiftPanel* gift = m_Gift.get()) kit::LockToBankInfo(gift->m_GiftNickName, gift->m_WdrNickNameBack, bankInfo);
}

void ChargePanel::OnClick_DepositRequest() {
  LockNamesToBankInfo();
  kit::SetActive(m_DepositRequestPanel, true);
  kit::Click();
}

void ChargePanel::OnClick_DepositRequestClose() {
  kit::SetActive(m_DepositRequestPanel, false);
  kit::Click();
}

void ChargePanel::OnClick_DepositRequestConfirm() {
  // The send button is off while no charge may be filed; a key or a repeated frame must not
  // get past it either.
  if (!CanFileCharge() || m_Pending) return;
  engine::InputField* value = m_DRValue.get();
  if (value && value->text().empty()) value->SetText("0");
  // Digits only and within a signed 64-bit amount; anything else is refused like a small one.
  const std::optional<std::int64_t> amount = ParseAmount(kit::TextOf(m_DRValue));
  if (!amount || static_cast<std::uint64_t>(*amount) < MinCharge) {
    kit::Alert(AlertType::ChargeRequestFail);
    return;
  }
  WebSockClient::ReplyTicket asked =
      GameClient::Send_DepositRequest(*amount, kit::TextOf(m_DRUserNickName), WebSockClient::ProgramInfo::Dvn);
  if (!asked) {
    kit::Alert(AlertType::ChargeRequestFail);
    return;
  }
  PlayerInfo::DepositRequestCheck = false;
  m_Pending = true;
  kit::SetUsable(m_DepositBtn, false);
  StartRoutine(ChargeReplyWork(std::move(asked)), "ChargeReplyWork");
}

engine::Routine ChargePanel::ChargeReplyWork(WebSockClient::ReplyTicket asked) {
  co_await AwaitMoneyReply(std::move(asked), {AlertType::ChargeRequestSucc, AlertType::ChargeRequestFail}, m_Outcome,
                           *this);
  m_Pending = false;
  UpdateAccountButtons();
}

void ChargePanel::AddDepositValue(std::int64_t val) {
  if (engine::InputField* f = m_DRValue.get()) f->SetText(PlusAmount(f->text(), val));
}

void ChargePanel::ClearDepositValue() {
  if (engine::InputField* f = m_DRValue.get()) f->SetText("");
}

void ChargePanel::OnClick_SendAccountRequest() {
  // The button goes off at once (state 0); a second press in the same frame sends nothing.
  if (PlayerInfo::AccountRequestState != -1) return;
  kit::Click();
  GameClient::Send_AddAccountRequest();
  PlayerInfo::AccountRequestState = 0;
  GameClient::Send_CheckAccountRequest();
}

void ChargePanel::OnClick_DepositRequestOverlap() {
  kit::Click();
  if (SendDepositOverlap* form = m_SendDepositOverlapPannel.get()) form->SetView(true);
}

// Each Ref field of the class has its line here; a new one needs the same, or a cloned panel keeps
// pointing at the source's object.
void ChargePanel::RemapReferences(const engine::CloneMap& map) {
  m_UserInfo = map.Map(m_UserInfo);
  m_DepositRequestPanel = map.Map(m_DepositRequestPanel);
  m_DRBankAccount = map.Map(m_DRBankAccount);
  m_DRUserNickName = map.Map(m_DRUserNickName);
  m_NickNameBack = map.Map(m_NickNameBack);
  m_DRValue = map.Map(m_DRValue);
  m_DepositBtn = map.Map(m_DepositBtn);
  m_DepositOverlapBtn = map.Map(m_DepositOverlapBtn);
  m_SendDepositOverlapPannel = map.Map(m_SendDepositOverlapPannel);
  m_AccountReqBtn = map.Map(m_AccountReqBtn);
  m_CardPaymentBtn = map.Map(m_CardPaymentBtn);
  m_Gift = map.Map(m_Gift);
  m_DepositAccountText = map.Map(m_DepositAccountText);
  m_AccountStateText = map.Map(m_AccountStateText);
}

}  // namespace money
