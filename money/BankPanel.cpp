/*
 * Turns keypad keys and typed text into one amount string, and that string into a balance preview
 * or a transfer. The amount lives in the input field itself: SetValue writes it, and the field's
 * change event leads through OnValueChange_BankVal to the preview. m_IsBankDeposit gives the
 * direction to the preview, Max and Confirm, so switching tabs sets it along with the panels.
 * Transfer checks and sends the amount, then TransferReplyWork waits for the answer and lifts the
 * m_Pending lock.
 */
#include "money/BankPanel.h"

#include "account/UserInfoSet.h"
#include "core/GameClient.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "money/Amount.h"
#include "money/MoneyRequest.h"
#include "money/PanelKit.h"
#include "ui/TransformMoney.h"

namespace money {

using WebSockClient::GameClient;

// Without a bound user record both balances read as 0, so the panel still draws.
std::int64_t BankPanel::Wallet() const { return m_UserInfo.get() ? m_UserInfo->Money() : 0; }
std::int64_t BankPanel::Bank() const { return m_UserInfo.get() ? m_UserInfo->BankMoney() : 0; }

void BankPanel::Start() {
  if (engine::InputField* f = m_BankValue.get()) {
    // The listener holds a Ref rather than a bare pointer, so a change event that comes after the
    // panel is gone does nothing.
    f->onValueChanged.AddListener([ref = engine::Ref<BankPanel>(this)](const std::string&) {
      if (BankPanel* p = ref.get()) p->OnValueChange_BankVal();
    });
  }
}

// --- opening and tabs

void BankPanel::OnClick_Bank() {
  engine::SceneObject* root = m_BankPanelRoot.get();
  // A press while the dialog is already open stops here, so it neither resets the tab nor empties
  // an amount in progress.
  if (!root || root->activeSelf()) return;
  root->SetActive(true);
  GameClient::Send_UserInfo();
  if (m_EmptyValueOnOpen) SetValue("");
  // Opens on bank to wallet.
  kit::SetActive(m_BankWithdrawalPanel, true);
  kit::SetActive(m_BankDepositPanel, false);
  m_IsBankDeposit = false;
  m_IsBankValueEditting = false;
  kit::Click();
}

void BankPanel::OnClick_BankCancel() {
  kit::SetActive(m_BankPanelRoot, false);
  kit::Click();
}

void BankPanel::OnClick_BankDeposit() {
  engine::SceneObject* tab = m_BankDepositPanel.get();
  if (!tab || tab->activeSelf()) return;
  tab->SetActive(true);
  kit::SetActive(m_BankWithdrawalPanel, false);
  // Emptying the field runs the change handler, so an amount meant for one direction is not
  // carried over to the other.
  SetValue("");
  m_IsBankDeposit = true;
  m_IsBankValueEditting = false;
  kit::Click();
}

void BankPanel::OnClick_BankWithdrawal() {
  engine::SceneObject* tab = m_BankWithdrawalPanel.get();
  if (!tab || tab->activeSelf()) return;
  tab->SetActive(true);
  kit::SetActive(m_BankDepositPanel, false);
  SetValue("");
  m_IsBankDeposit = false;
  m_IsBankValueEditting = false;
  kit::Click();
}

void BankPanel::OnClick_BankDepositClose() {
  SetValue("");
  kit::SetActive(m_BankDepositPanel, false);
  kit::Click();
}

void BankPanel::OnClick_BankWithdrawalClose() {
  SetValue("");
  kit::SetActive(m_BankWithdrawalPanel, false);
  kit::Click();
}

// --- moving money

void BankPanel::OnClick_BankConfirm() {
  if (m_Pending) return;
  if (m_IsBankDeposit) {
    OnClick_BankDepositOk();
  } else {
    OnClick_BankWithdrawalOK();
  }
}

void BankPanel::OnClick_BankDepositOk() { Transfer(true); }
void BankPanel::OnClick_BankWithdrawalOK() { Transfer(false); }

void BankPanel::Transfer(bool isIn) {
  const AlertType fail = isIn ? AlertType::BankDepositFail : AlertType::BankWithdrawalFail;
  const std::string text = kit::TextOf(m_BankValue);
  if (!m_UserInfo.get() || m_UserInfo->UserIndex() < 1 || text.empty()) return;
  if (m_Pending) return;  // one transfer at a time: a second press waits for the first reply
  const std::optional<std::int64_t> amount = ParseAmount(text);
  if (!amount) return;  // not an amount: left as it is
  const std::int64_t source = isIn ? Wallet() : Bank();
  if (*amount == 0) {
    kit::Alert(fail);
    return;
  }
  // Nothing is sent when the source is too small. With 500 in the wallet and 800 typed as a
  // deposit, the alert shows and the field becomes 500, ready for another press.
  if (*amount > source) {
    kit::Alert(fail);
    SetValue(std::to_string(source));
    return;
  }
  // An empty ticket means the request did not go out. The amount then stays in the field and no
  // lock is taken.
  WebSockClient::ReplyTicket asked = GameClient::Send_BankInOut(*amount, isIn);
  if (!asked) {
    kit::Alert(fail);
    return;
  }
  kit::Click();
  SetValue("");
  m_IsBankValueEditting = false;
  // Set before the routine starts; TransferReplyWork clears it and gives the button back together,
  // so both must change in step.
  m_Pending = true;
  kit::SetUsable(m_BankConfirmBtn, false);
  StartRoutine(TransferReplyWork(std::move(asked), isIn), "TransferReplyWork");
}

engine::Routine BankPanel::TransferReplyWork(WebSockClient::ReplyTicket asked, bool isIn) {
  const MoneyAlerts alerts = isIn ? MoneyAlerts{AlertType::BankDepositSucc, AlertType::BankDepositFail}
                                  : MoneyAlerts{AlertType::BankWithdrawalSucc, AlertType::BankWithdrawalFail};
  // The lines below run only once this wait has ended, whatever the outcome, and the balance texts
  // are then drawn from the user record rather than from the last preview.
  co_await AwaitMoneyReply(std::move(asked), alerts, m_Outcome, *this);
  m_Pending = false;
  kit::SetUsable(m_BankConfirmBtn, true);
  SetBankUI(Bank());
}

// --- keypad

void BankPanel::SetValue(std::string text) {
  if (engine::InputField* f = m_BankValue.get()) f->SetText(std::move(text));
}

void BankPanel::AddBankValue(const std::string& val) { SetValue(AppendDigits(kit::TextOf(m_BankValue), val)); }
void BankPanel::OnClick_BankValueZeroZero() { SetValue(ZeroZero(kit::TextOf(m_BankValue))); }
void BankPanel::OnClick_BankValueBackspace() { SetValue(Backspace(kit::TextOf(m_BankValue))); }
void BankPanel::OnClick_BankValueMin() { SetValue("0"); }
void BankPanel::OnClick_BankValueMax() { SetValue(std::to_string(m_IsBankDeposit ? Wallet() : Bank())); }

void BankPanel::OnValueChange_BankVal() {
  const std::string text = kit::TextOf(m_BankValue);
  // No amount means no preview: clearing the flag lets the next OneSecondWork put the real
  // balances back.
  if (text.empty() || IsZeroText(text)) {
    m_IsBankValueEditting = false;
    return;
  }
  m_IsBankValueEditting = true;
  CalculateBankValues();
}

// Previews both balances after the move, capping the amount at what the source holds. Depositing
// 450 with 300 in the wallet and 1000 in the bank gives v = 300, wallet 0 and bank 1300;
// depositing 100 gives 200 and 1100.
void BankPanel::CalculateBankValues() {
  // Whole numbers: the amount texts are digits only, so no floating point is needed.
  const std::optional<std::int64_t> typed = ParseAmount(kit::TextOf(m_BankValue));
  if (!typed) return;
  std::int64_t v = *typed;
  const std::int64_t wallet = Wallet(), bank = Bank();
  std::int64_t walletAfter = 0, bankAfter = 0;
  if (m_IsBankDeposit) {
    if (v > wallet) {
      v = wallet;
      bankAfter = wallet + bank;
      walletAfter = 0;
    } else {
      walletAfter = wallet - v;
      bankAfter = bank + v;
    }
  } else {
    if (v > bank) {
      v = bank;
      bankAfter = 0;
      walletAfter = bank + wallet;
    } else {
      bankAfter = bank - v;
      walletAfter = wallet + v;
    }
  }
  // Written without notifying, because a change event here would call this method again. The
  // rewrite also drops leading zeros: "007" becomes "7".
  if (engine::InputField* f = m_BankValue.get()) f->SetTextWithoutNotify(std::to_string(v));
  kit::SetText(m_BalanceText, TransformMoney::GroupedNumber(bankAfter));
  kit::SetText(m_MyPointText, TransformMoney::GroupedNumber(walletAfter));
}

void BankPanel::SetBankUI(std::int64_t bankMoney) {
  kit::SetText(m_BalanceText, TransformMoney::GroupedNumber(bankMoney));
  kit::SetText(m_MyPointText, TransformMoney::GroupedNumber(Wallet()));
}

void BankPanel::OneSecondWork() {
  if (!m_IsBankValueEditting) SetBankUI(Bank());
}

void BankPanel::PressConfirm() { kit::Press(m_BankConfirmBtn); }

bool BankPanel::OnKey(engine::Key key, engine::KeyMods) {
  if (!kit::IsActive(m_BankPanelRoot)) return false;
  return kit::KeypadKey(key, *this, &BankPanel::AddBankValue, &BankPanel::OnClick_BankValueBackspace, &BankPanel::PressConfirm, &BankPanel::OnClick_BankCancel);
}

void BankPanel::RemapReferences(const engine::CloneMap& map) {
  m_UserInfo = map.Map(m_UserInfo);
  m_BankPanelRoot = map.Map(m_BankPanelRoot);
  m_BankDepositPanel = map.Map(m_BankDepositPanel);
  m_BankWithdrawalPanel = map.Map(m_BankWithdrawalPanel);
  m_BankValue = map.Map(m_BankValue);
  m_BalanceText = map.Map(m_BalanceText);
  m_MyPointText = map.Map(m_MyPointText);
  m_BankConfirmBtn = map.Map(m_BankConfirmBtn);
}

}  // namespace money
