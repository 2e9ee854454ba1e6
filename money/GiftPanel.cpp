#include "money/GiftPanel.h"

#include "account/UserInfoSet.h"
#include "core/GameClient.h"
#include "core/PlayerInfo.h"
#include "engine/Log.h"
#include "money/Amount.h"
#include "money/MoneyRequest.h"
#include "money/PanelKit.h"
#include "ui/TransformMoney.h"

namespace money {

using WebSockClient::GameClient;
using WebSockClient::PlayerInfo;

std::int64_t GiftPanel::Bank() const { return m_UserInfo.get() ? m_UserInfo->BankMoney() : 0; }

void GiftPanel::Start() {
  if (engine::InputField* f = m_GiftValue.get()) {
    // The listener holds a Ref and looks it up at each call, so a change event that finds no panel
    // does nothing.
    f->onValueChanged.AddListener([ref = engine::Ref<GiftPanel>(this)](const std::string&) {
      if (GiftPanel* p = ref.get()) p->OnValueChange_GiftVal();
    });
  }
}

void GiftPanel::OnClick_SendGift() {
  const std::string bankInfo = m_UserInfo.get() ? m_UserInfo->BankInfo() : std::string();
  kit::LockToBankInfo(m_GiftNickName, m_WdrNickNameBack, bankInfo);
  if (m_OnOpened) m_OnOpened();
  kit::SetActive(m_SendGiftPanel, true);
  m_Sent = false;
  UpdateSendUsable();
  m_IsGiftValueEditting = false;
  kit::Click();
}

void GiftPanel::OnClick_SendGiftCancel() {
  kit::SetActive(m_SendGiftPanel, false);
  kit::Click();
}

void GiftPanel::UpdateSendUsable() { kit::SetUsable(m_WithrawalBtn, PlayerInfo::WithdrawCheck && !m_Sent && !m_Pending); }

void GiftPanel::PressSend() { kit::Press(m_WithrawalBtn); }

void GiftPanel::OnClick_GiftConfirm() {
  if (m_Sent || m_Pending) return;  // one gift per opening, and never while one waits
  const std::string nick = kit::TextOf(m_GiftNickName);
  if (nick.empty()) {
    kit::Alert(AlertType::FillTheBlank);
    return;
  }
  const std::string text = kit::TextOf(m_GiftValue);
  if (text.empty()) return;
  const std::optional<std::int64_t> amount = ParseAmount(text);
  if (!amount) return;  // not an amount: left as it is
  // Below the minimum or beyond the bank balance: nothing is sent.
  if (*amount < MinGift || *amount > Bank()) {
    kit::Alert(AlertType::BankGiftFail_NotEnoughMoney);
    return;
  }
  m_IsGiftValueEditting = false;
  WebSockClient::ReplyTicket asked = GameClient::Send_Withdrawal(*amount, nick);
  if (!asked) {
    kit::Alert(AlertType::FillTheBlank);  // the recipient cannot go on the wire
    return;
  }
  m_Sent = true;
  m_Pending = true;
  UpdateSendUsable();
  StartRoutine(GiftReplyWork(std::move(asked)), "GiftReplyWork");
}

engine::Routine GiftPanel::GiftReplyWork(WebSockClient::ReplyTicket asked) {
  co_await AwaitMoneyReply(std::move(asked), {AlertType::BankGiftSucc, AlertType::BankGiftFail_NotEnoughMoney}, m_Outcome,
                           *this);
  m_Pending = false;
  // A reply's new bank balance comes with the player's record.
  if (m_Outcome && m_RefreshAfterReply) GameClient::Send_UserInfo();
  UpdateSendUsable();
}

// --- keypad

void GiftPanel::SetValue(std::string text) {
  if (engine::InputField* f = m_GiftValue.get()) f->SetText(std::move(text));
}

void GiftPanel::AddGiftValue(const std::string& val) { SetValue(AppendDigits(kit::TextOf(m_GiftValue), val)); }
void GiftPanel::OnClick_GiftValueZeroZero() { SetValue(ZeroZero(kit::TextOf(m_GiftValue))); }
void GiftPanel::OnClick_GiftValueBackspace() { SetValue(Backspace(kit::TextOf(m_GiftValue))); }
// A balance of 47,500,000 gives 40000000.
void GiftPanel::OnClick_GiftValueMax() { SetValue(std::to_string(RoundedBank())); }
// The rounded balance decides: 29,999,999 rounds down to 20,000,000, which is under MinGift, so
// the input gets 0.
void GiftPanel::OnClick_GiftValueMin() { SetValue(RoundedBank() >= MinGift ? std::to_string(MinGift) : "0"); }
void GiftPanel::AddWithrawalValue(std::int64_t val) { SetValue(PlusAmount(kit::TextOf(m_GiftValue), val)); }
void GiftPanel::ClearWithrawalValue() { SetValue(""); }

void GiftPanel::OnValueChange_GiftVal() {
  const std::string text = kit::TextOf(m_GiftValue);
  if (text.empty() || IsZeroText(text)) {
    // With no amount left the flag goes off, and the next OneSecondWork puts the full balance back
    // in the text.
    m_IsGiftValueEditting = false;
    return;
  }
  m_IsGiftValueEditting = true;
  CalculateGiftValues();
}

void GiftPanel::CalculateGiftValues() {
  const std::optional<std::int64_t> typed = ParseAmount(kit::TextOf(m_GiftValue));
  if (!typed) return;
  std::int64_t v = *typed;
  std::int64_t rest = Bank() - v;
  // More than the bank holds: the amount drops to the rounded balance, not the exact one. With
  // 47,500,000 in the bank, 50000000 becomes 40000000 and the rest shown is 7,500,000.
  if (rest < 0) {
    v = RoundedBank();
    rest = Bank() - v;
  }
  // This runs inside the change event, so the text is set without notifying; a notifying call
  // would enter the handler again.
  if (engine::InputField* f = m_GiftValue.get()) f->SetTextWithoutNotify(std::to_string(v));
  kit::SetText(m_GiftMyPointText, TransformMoney::GroupedNumber(rest));
}

void GiftPanel::OneSecondWork() {
  if (m_GiftMyPointText.get() && !m_IsGiftValueEditting) kit::SetText(m_GiftMyPointText, TransformMoney::GroupedNumber(Bank()));
  if (kit::IsActive(m_SendGiftPanel)) UpdateSendUsable();
}

bool GiftPanel::OnKey(engine::Key key, engine::KeyMods) {
  if (!kit::IsActive(m_SendGiftPanel)) return false;
  return kit::KeypadKey(key, *this, &GiftPanel::AddGiftValue, &GiftPanel::OnClick_GiftValueBackspace, &GiftPanel::PressSend, &GiftPanel::OnClick_SendGiftCancel);
}

void GiftPanel::RemapReferences(const engine::CloneMap& map) {
  m_UserInfo = map.Map(m_UserInfo);
  m_SendGiftPanel = map.Map(m_SendGiftPanel);
  m_GiftNickName = map.Map(m_GiftNickName);
  m_WdrNickNameBack = map.Map(m_WdrNickNameBack);
  m_GiftValue = map.Map(m_GiftValue);
  m_GiftMyPointText = map.Map(m_GiftMyPointText);
  m_WithrawalBtn = map.Map(m_WithrawalBtn);
}

}  // namespace money
