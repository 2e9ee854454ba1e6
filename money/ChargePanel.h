#pragma once
// The channel screen's charge road: the payment ways the server offers, the account request,
// the charge-request dialog ("deposit") and the button that opens the deposit-check form. The
// button states follow the player record every frame.

#include <cstdint>
#include <optional>
#include <string>

#include "core/GameClient.h"
#include "engine/Routine.h"

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/components/Graphic.h"
#include "engine/components/Selectable.h"

class UserInfoSet;

namespace money {

class SendDepositOverlap;
class GiftPanel;

class ChargePanel : public engine::Cloneable<ChargePanel, engine::Behaviour> {
 public:
  static constexpr std::uint64_t MinCharge = 20'000;

  engine::Ref<UserInfoSet> m_UserInfo;
  engine::Ref<engine::SceneObject> m_DepositRequestPanel;
  engine::Ref<engine::Text> m_DRBankAccount;
  engine::Ref<engine::InputField> m_DRUserNickName;
  engine::Ref<engine::SceneObject> m_NickNameBack;
  engine::Ref<engine::InputField> m_DRValue;
  engine::Ref<engine::Button> m_DepositBtn;         // may be absent
  engine::Ref<engine::Button> m_DepositOverlapBtn;  // may be absent
  engine::Ref<SendDepositOverlap> m_SendDepositOverlapPannel;
  engine::Ref<engine::Button> m_AccountReqBtn;   // may be absent
  engine::Ref<engine::Button> m_CardPaymentBtn;  // may be absent
  engine::Ref<GiftPanel> m_Gift;                 // its name input is locked together with ours
  engine::Ref<engine::Text> m_DepositAccountText;  // the operator's account to transfer to
  engine::Ref<engine::Text> m_AccountStateText;    // where the account request stands

  bool m_IsBankPaymentAvailable = false;
  bool m_IsStripePaymentAvailable = false;
  bool m_IsPaypalPaymentAvailable = false;
  // Handed to the card payment page only; kept in memory for the life of the screen.
  std::string m_StripePublicKey, m_StripeSecretKey, m_PaypalClientID, m_PaypalSecret;

  // Copies the payment settings of the player record, once when the screen opens.
  void LoadPaymentMethods();
  // Every frame: which of the four buttons show and take presses.
  void UpdateAccountButtons();
  static std::string AccountStateString(std::int32_t state);

  // Every second: the account line of the charge dialog.
  void SetDepositBankAccount();

  void OnClick_DepositRequest();
  void OnClick_DepositRequestClose();
  void OnClick_DepositRequestConfirm();
  void AddDepositValue(std::int64_t val);
  void ClearDepositValue();
  void OnClick_SendAccountRequest();
  void OnClick_DepositRequestOverlap();

  // Locks the gift's and the charge's name inputs to the player's bank information.
  void LockNamesToBankInfo();

  void RemapReferences(const engine::CloneMap& map) override;

  // Whether the server lets the player file a charge request now; the one rule of every charge
  // dialog's send button.
  static bool CanFileCharge();
  bool ChargePending() const { return m_Pending; }

 private:
  engine::Routine ChargeReplyWork(WebSockClient::ReplyTicket asked);
  bool m_Pending = false;
  std::optional<WebSockClient::GameClient::MoneyResult> m_Outcome;
};

}  // namespace money
