#pragma once
// The bank dialog: moves money between the wallet and the bank with "bankinout". Two tabs
// (wallet to bank, bank to wallet), an amount built with the keypad or typed, and a live preview
// of both balances while an amount is being typed.
//
// A transfer is confirmed by the server's answer: the success alert shows only when the reply
// says the server made it, the failure alert when it says not. While a transfer waits for its
// reply the confirm button (and Enter with it) is unusable; without a reply in 15 s the panel
// says the outcome is not known yet and re-reads the balances first (MoneyRequest).
//
// The component sits on an object that stays active (the dialog itself is shown and hidden);
// the host runs OneSecondWork on its clock. With the dialog open and no field focused, the
// digit keys and Backspace work the keypad, Enter confirms and Escape closes.

#include <cstdint>
#include <optional>
#include <string>

#include "core/GameClient.h"
#include "engine/Component.h"
#include "engine/EventSystem.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/components/Graphic.h"
#include "engine/components/Selectable.h"

class UserInfoSet;

namespace money {

class BankPanel : public engine::Cloneable<BankPanel, engine::Behaviour>, public engine::KeyHandler {
 public:
  static constexpr double ReplyTimeoutSeconds = 15;

  engine::Ref<UserInfoSet> m_UserInfo;
  engine::Ref<engine::SceneObject> m_BankPanelRoot;
  engine::Ref<engine::SceneObject> m_BankDepositPanel;     // wallet to bank
  engine::Ref<engine::SceneObject> m_BankWithdrawalPanel;  // bank to wallet
  engine::Ref<engine::InputField> m_BankValue;
  engine::Ref<engine::Text> m_BalanceText;  // bank
  engine::Ref<engine::Text> m_MyPointText;  // wallet
  engine::Ref<engine::Button> m_BankConfirmBtn;
  bool m_IsBankDeposit = false;
  bool m_IsBankValueEditting = false;
  // The room list's dialog also empties the amount when it opens.
  bool m_EmptyValueOnOpen = false;

  void OnClick_Bank();
  void OnClick_BankCancel();
  void OnClick_BankDeposit();
  void OnClick_BankWithdrawal();
  void OnClick_BankDepositClose();
  void OnClick_BankWithdrawalClose();
  void OnClick_BankConfirm();
  void OnClick_BankDepositOk();
  void OnClick_BankWithdrawalOK();

  // The keypad.
  void AddBankValue(const std::string& val);
  void OnClick_BankValueZeroZero();
  void OnClick_BankValueBackspace();
  void OnClick_BankValueMin();
  void OnClick_BankValueMax();
  void OnValueChange_BankVal();

  void CalculateBankValues();
  void SetBankUI(std::int64_t bankMoney);
  // The host's one-second work: the two balance texts, unless an amount is being typed.
  void OneSecondWork();

  bool TransferPending() const { return m_Pending; }

  void Start() override;
  bool OnKey(engine::Key key, engine::KeyMods mods) override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void Transfer(bool isIn);
  void PressConfirm();  // Enter
  engine::Routine TransferReplyWork(WebSockClient::ReplyTicket asked, bool isIn);
  void SetValue(std::string text);  // rewrites the amount and runs the change handler
  std::int64_t Wallet() const;
  std::int64_t Bank() const;

  bool m_Pending = false;
  std::optional<WebSockClient::GameClient::MoneyResult> m_Outcome;
};

}  // namespace money
