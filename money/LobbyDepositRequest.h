#pragma once
// The room list's small charge dialog: amount, account holder and the player's login id. It
// files the same "deposit" request as the channel screen's dialog (the holder's name as the
// message), under the same rules: at least 20,000, digits only, and only while the server lets
// the player file one (ChargePanel::CanFileCharge), which is the send button's rule. The alert
// follows the server's reply; one request waits at a time.

#include <optional>

#include "core/GameClient.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/components/Graphic.h"
#include "engine/components/Selectable.h"

namespace money {

class LobbyDepositRequest : public engine::Cloneable<LobbyDepositRequest, engine::Behaviour> {
 public:
  engine::Ref<engine::SceneObject> m_DepositRequestPanel;
  engine::Ref<engine::InputField> m_DRValue;
  engine::Ref<engine::InputField> m_BankAccountName;  // account holder
  engine::Ref<engine::Text> m_NickNameText;           // the login id
  engine::Ref<engine::Button> m_DepositRequestOkBtn;

  void OnClick_DepositRequest();
  void OnClick_DepositRequestCancel();
  void OnClick_DepositRequestOk();
  bool ChargePending() const { return m_Pending; }

  // The send button follows the permission while the dialog is open.
  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void UpdateSendUsable();
  engine::Routine ChargeReplyWork(WebSockClient::ReplyTicket asked);
  bool m_Pending = false;
  std::optional<WebSockClient::GameClient::MoneyResult> m_Outcome;
};

}  // namespace money
