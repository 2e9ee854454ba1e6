/*
 * Opens, closes and sends the room list's charge dialog. A bad amount, an empty holder and a
 * failed send end in the same alert, with the dialog left open and its text kept for another try.
 * Only a success clears the amount and closes the dialog.
 */
#include "money/LobbyDepositRequest.h"

#include "account/LoginSession.h"
#include "core/GameClient.h"
#include "money/Amount.h"
#include "money/ChargePanel.h"
#include "money/PanelKit.h"

namespace money {

void LobbyDepositRequest::OnClick_DepositRequest() {
  kit::SetActive(m_DepositRequestPanel, true);
  kit::SetText(m_NickNameText, LoginSession::Instance().m_LoginID);
  kit::Click();
}

void LobbyDepositRequest::OnClick_DepositRequestCancel() {
  kit::SetActive(m_DepositRequestPanel, false);
  kit::Click();
}

void LobbyDepositRequest::OnClick_DepositRequestOk() {
  const std::string holder = kit::TextOf(m_BankAccountName);
  const std::optional<std::int64_t> amount = ParseAmount(kit::TextOf(m_DRValue));
  // The order matters: the amount is read only once it is known to exist, and the send stands
  // last, so nothing goes out unless the checks before it passed.
  if (!m_DRValue.get() || holder.empty() || !amount || static_cast<std::uint64_t>(*amount) < ChargePanel::MinCharge ||
      !WebSockClient::GameClient::Send_DepositRequest(*amount, holder, WebSockClient::ProgramInfo::Dvn)) {
    kit::Alert(AlertType::ChargeRequestFail);
    return;
  }
  m_DRValue->SetText("");
  kit::SetActive(m_DepositRequestPanel, false);
  kit::Alert(AlertType::ChargeRequestSucc);
  kit::Click();
}

void LobbyDepositRequest::RemapReferences(const engine::CloneMap& map) {
  m_DepositRequestPanel = map.Map(m_DepositRequestPanel);
  m_DRValue = map.Map(m_DRValue);
  m_BankAccountName = map.Map(m_BankAccountName);
  m_NickNameText = map.Map(m_NickNameText);
}

}  // namespace money
