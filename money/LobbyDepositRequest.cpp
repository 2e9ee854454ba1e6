#include "money/LobbyDepositRequest.h"

#include "account/LoginSession.h"
#include "core/GameClient.h"
#include "core/PlayerInfo.h"
#include "money/Amount.h"
#include "money/ChargePanel.h"
#include "money/MoneyRequest.h"
#include "money/PanelKit.h"

namespace money {

using WebSockClient::GameClient;

void LobbyDepositRequest::OnClick_DepositRequest() {
  kit::SetActive(m_DepositRequestPanel, true);
  kit::SetText(m_NickNameText, LoginSession::Instance().m_LoginID);
  UpdateSendUsable();
  kit::Click();
}

void LobbyDepositRequest::OnClick_DepositRequestCancel() {
  kit::SetActive(m_DepositRequestPanel, false);
  kit::Click();
}

void LobbyDepositRequest::UpdateSendUsable() {
  kit::SetUsable(m_DepositRequestOkBtn, ChargePanel::CanFileCharge() && !m_Pending);
}

void LobbyDepositRequest::Update() {
  if (kit::IsActive(m_DepositRequestPanel)) UpdateSendUsable();
}

void LobbyDepositRequest::OnClick_DepositRequestOk() {
  if (!ChargePanel::CanFileCharge() || m_Pending) return;
  const std::string holder = kit::TextOf(m_BankAccountName);
  const std::optional<std::int64_t> amount = ParseAmount(kit::TextOf(m_DRValue));
  if (!m_DRValue.get() || holder.empty() || !amount || static_cast<std::uint64_t>(*amount) < ChargePanel::MinCharge) {
    kit::Alert(AlertType::ChargeRequestFail);
    return;
  }
  WebSockClient::ReplyTicket asked = GameClient::Send_DepositRequest(*amount, holder, WebSockClient::ProgramInfo::Dvn);
  if (!asked) {
    kit::Alert(AlertType::ChargeRequestFail);
    return;
  }
  kit::Click();
  WebSockClient::PlayerInfo::DepositRequestCheck = false;
  m_Pending = true;
  UpdateSendUsable();
  StartRoutine(ChargeReplyWork(std::move(asked)), "ChargeReplyWork");
}

engine::Routine LobbyDepositRequest::ChargeReplyWork(WebSockClient::ReplyTicket asked) {
  co_await AwaitMoneyReply(std::move(asked), {AlertType::ChargeRequestSucc, AlertType::ChargeRequestFail}, m_Outcome,
                           *this);
  m_Pending = false;
  if (m_Outcome && m_Outcome->success) {
    if (engine::InputField* f = m_DRValue.get()) f->SetText("");
    kit::SetActive(m_DepositRequestPanel, false);
  }
  UpdateSendUsable();
}

void LobbyDepositRequest::RemapReferences(const engine::CloneMap& map) {
  m_DepositRequestPanel = map.Map(m_DepositRequestPanel);
  m_DRValue = map.Map(m_DRValue);
  m_BankAccountName = map.Map(m_BankAccountName);
  m_NickNameText = map.Map(m_NickNameText);
  m_DepositRequestOkBtn = map.Map(m_DepositRequestOkBtn);
}

}  // namespace money
