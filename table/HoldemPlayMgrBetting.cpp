// The betting panel: whose turn it is, the buttons and pre-selected actions, the bet slider and
// its steps, and every action on its way to the server.
#include "table/HoldemPlayMgrBetting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "cards/BettingButtons.h"
#include "cards/BettingSlider.h"
#include "cards/ReadyBettingToggle.h"
#include "core/PlayerInfo.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/components/Graphic.h"
#include "engine/components/Selectable.h"
#include "table/GamePlayerInfo.h"
#include "table/HoldemLogic.h"
#include "table/HoldemPlayMgr.h"
#include "table/HoldemPlayMgrPreview.h"
#include "table/HoldemPlayerMgr.h"
#include "table/TableDisplay.h"
#include "table/TableSound.h"
#include "ui/TransformMoney.h"

using WebSockClient::PlayerInfo;
using HistoryType = WebSockClient::GameData::GameHistroyType;

using table::SetActive;
using table::SetText;

namespace {

// The wire carries a signed amount; no table holds more than that.
std::int64_t WireAmount(std::uint64_t money) {
  // The cap is applied while the value is still unsigned: 2^63 cast directly would come out
  // negative, and here it becomes 2^63 - 1.
  return static_cast<std::int64_t>(std::min<std::uint64_t>(money, std::numeric_limits<std::int64_t>::max()));
}

// A slider position for `part` of `whole`, kept within the slider's range.
float SliderShare(double part, double whole) {
  // The negated comparison catches NaN as well as zero and negative values. With nothing to divide
  // by, the slider goes to its far end.
  if (!(whole > 0)) return 1.0f;
  return static_cast<float>(std::clamp(part / whole, 0.0, 1.0));
}

}  // namespace

// --- waking, every frame, the flow's calls

void BettingPanel::Awake() {
  if (!m_Logic) m_Logic = HoldemLogic::Instance();
  if (BettingSlider* slider = m_BettingSlider.get()) {
    engine::Ref<BettingPanel> self(this);
    slider->m_OnSliderValueChange = [self] {
      if (BettingPanel* panel = self.get()) panel->OnBettingSliderValueChange();
    };
    slider->m_OnSliderShown = [self] {
      if (BettingPanel* panel = self.get()) panel->OnClick_Betting();
    };
    slider->m_GetExtraMoney = [self] {
      BettingPanel* panel = self.get();
      return panel ? panel->m_Offer.maxBet : std::uint64_t{0};
    };
  }
}

void BettingPanel::Update() {
  if (HoldemLogic* logic = m_Logic.get(); logic && logic->m_IsMyTurn) {
    SetBettingButtons();
  } else {
    UnActiveBettingPanel();
  }
  const GamePlayerInfo* self = m_Play ? m_Play->PlayerSelf() : nullptr;
  if (ReadyBettingToggle* toggle = m_ReadyBettingToggle.get(); toggle && self) {
    toggle->SetCallCheckActive(m_PrevCallMoney != self->m_BettedMoney);
  }
  if ((self && self->m_IsFold) || (m_Play && m_Play->m_IsResult)) HideReadyBetting();
  BettingSlideWork();
}

void BettingPanel::Init() { m_MyBettingMoney = 0; }

void BettingPanel::TakeSnapshot(const Snapshot& data) {
  m_PrevCallMoney = data.call;
  m_LeastBetMoney = data.minBet;
}

void BettingPanel::ResetReadyBetting(bool show) {
  if (ReadyBettingToggle* toggle = m_ReadyBettingToggle.get()) {
    toggle->ResetBettingToggle();
    toggle->object().SetActive(show);
  }
}

void BettingPanel::HideReadyBetting() { ResetReadyBetting(false); }

// --- whose turn

void BettingPanel::TurnWork(const Snapshot& data) {
  const HoldemPlayerMgr* players = m_Play ? m_Play->PlayerMgr() : nullptr;
  HoldemLogic* logic = m_Logic.get();
  const std::int32_t me = players ? players->m_MyPlayerIdx : -1;
  m_Offer = table::OfferTurn(data, me);
  const bool newTurn = m_IsBettingDone && TurnMovedOn(data, me);
  for (const auto& entry : data.history) m_LastHistoryNum = std::max(m_LastHistoryNum, entry.HistoryNum);
  // -1 is nobody: neither "no one's turn" nor a player who is not known yet may open the panel.
  if (!logic || !m_Offer.myTurn) {
    m_IsBettingDone = false;
    if (logic) logic->m_IsMyTurn = false;
    UnActiveBettingPanel();
    return;
  }
  // Once the player has acted, snapshots naming him change nothing until the server gives him
  // his next turn: the history shows the table moved on past his action.
  if (newTurn) m_IsBettingDone = false;
  if (!m_IsBettingDone) {
    logic->m_IsMyTurn = true;
    MyTurnBettingToggleWork();
  }
}

bool BettingPanel::TurnMovedOn(const Snapshot& data, std::int32_t me) const {
  for (const auto& entry : data.history) {
    if (entry.HistoryNum <= m_ActedAtHistory) continue;
    const bool ownAction = entry.UserIdx == me && (entry.type == HistoryType::Call || entry.type == HistoryType::Betting ||
                                                   entry.type == HistoryType::Fold);
    if (!ownAction) return true;
  }
  return false;
}

std::uint64_t BettingPanel::AmountToCall() const { return m_Offer.toCall; }

void BettingPanel::MyTurnBettingToggleWork() {
  HoldemLogic* logic = m_Logic.get();
  if (!logic || !logic->m_IsMyTurn) return;
  ReadyBettingToggle* toggle = m_ReadyBettingToggle.get();
  if (toggle) toggle->SetCallCheckActive(!m_Offer.canCheck);
  const BettingType ready = toggle ? toggle->GetReadyBettingType() : BettingType::None;
  const BettingType action = table::PreselectedAction(ready, m_Offer);
  if (action == BettingType::None) {
    SetBettingButtons();
  } else {
    StartBettingAction(action, action == BettingType::Allin ? m_Offer.maxBet : 0);
  }
}

void BettingPanel::CheckFold() {
  StartBettingAction(table::PreselectedAction(BettingType::CheckFold, m_Offer), 0);
}

// --- the actions

void BettingPanel::OnClick_Fold() { StartBettingAction(BettingType::Fold, 0); }
void BettingPanel::OnClick_Check() { StartBettingAction(BettingType::Check, 0); }
void BettingPanel::OnClick_Call() { StartBettingAction(BettingType::Call, 0); }

void BettingPanel::OnClick_BettingConfirm() {
  // The slider at its end is every chip; otherwise the chosen amount, rounded as the table takes it.
  StartBettingAction(BettingType::Raise, SliderValue() >= 1.0f ? m_Offer.maxBet
                                                               : table::ShapeBet(m_Offer, static_cast<double>(m_MyBettingMoney)));
}

void BettingPanel::BettingAllin() {
  if (!CanAct()) return;
  const bool confirm = m_ConfirmAllin;
  if (engine::SceneObject* ask = m_AllinConfirmPanel.get(); ask && confirm) {
    ask->SetActive(true);
    return;
  }
  StartBettingAction(BettingType::Allin, m_Offer.maxBet);
}

void BettingPanel::OnClick_AllinConfirm() {
  SetActive(m_AllinConfirmPanel, false);
  StartBettingAction(BettingType::Allin, m_Offer.maxBet);
}

void BettingPanel::OnClick_AllinCancel() { SetActive(m_AllinConfirmPanel, false); }

bool BettingPanel::CanAct() const {
  const HoldemLogic* logic = m_Logic.get();
  return logic && logic->m_IsMyTurn && !m_IsBettingDone;
}

void BettingPanel::StartBettingAction(BettingType type, std::uint64_t myBettingMoney) {
  // One action per turn: a second press, a held key or a pre-selection after it does nothing.
  if (!CanAct()) return;
  m_IsBettingDone = true;
  m_ActedAtHistory = m_LastHistoryNum;
  StartRoutine(BettingActionDelay(type, myBettingMoney), "BettingActionDelay");
}

engine::Routine BettingPanel::BettingActionDelay(BettingType type, std::uint64_t myBettingMoney) {
  SetBettingButtons();
  co_await engine::NextFrame();
  Send(type, myBettingMoney);
}

// The action goes out and the peel closes; a check goes out as a call.
void BettingPanel::Send(BettingType type, std::uint64_t money) {
  const bool fold = type == BettingType::Fold;
  const bool call = type == BettingType::Check || type == BettingType::Call;
  const bool bet = type == BettingType::Raise || type == BettingType::Allin;
  if (!fold && !call && !bet) return;
  if (PeelPreview* peel = m_Peel.get()) peel->SetActivePreviewPanel(false);
  HoldemLogic* logic = m_Logic.get();
  if (!logic) return;
  if (fold) logic->requests().Fold();
  if (call) logic->requests().Call();
  if (bet) {
    logic->requests().Betting(WireAmount(money));
    StartRoutine(Betting_DoubleSendWork(money), "Betting_DoubleSendWork");
  }
}

engine::Routine BettingPanel::Betting_DoubleSendWork(std::uint64_t money) {
  // Every bet goes out a second time, in case the first was lost.
  co_await engine::WaitSeconds(kBetResendDelay);
  if (HoldemLogic* logic = m_Logic.get()) logic->requests().Betting(WireAmount(money));
}

// --- the panel

void BettingPanel::SetBettingButtons() {
  BettingButtons* buttons = m_BettingBtns.get();
  if (!buttons) return;
  const HoldemLogic* logic = m_Logic.get();
  const bool myTurn = logic && logic->m_IsMyTurn;
  buttons->m_IsCheckAvailable = m_Offer.canCheck;
  const std::uint64_t call = m_Offer.toCall;
  if (myTurn && !m_Offer.canRaise) {
    // Not enough to call in full: only calling with what he has, or folding. The bet button and
    // the slider panel stay hidden rather than being shown and hidden again every frame (showing
    // the slider resets the bet).
    buttons->SetBtnInteractable(false);
    if (engine::Button* fold = buttons->m_FoldBtn.get()) fold->object().SetActive(true);
    const auto& callOrCheck = buttons->m_IsCheckAvailable ? buttons->m_CheckBtn : buttons->m_CallBtn;
    if (engine::Button* button = callOrCheck.get()) button->object().SetActive(true);
  } else {
    buttons->SetBtnInteractable(myTurn);
  }
  // Shown, but inert from the moment an action went out until the next turn.
  buttons->SetActionsEnabled(!m_IsBettingDone);
  SetText(buttons->m_CallBtn_CallMoney, TransformMoney::MoneyTransform(call, true));
  HideReadyBetting();
}

void BettingPanel::UnActiveBettingPanel() {
  if (HoldemLogic* logic = m_Logic.get()) logic->m_IsMyTurn = false;
  SetActive(m_AllinConfirmPanel, false);  // the question ends with the turn
  if (BettingButtons* buttons = m_BettingBtns.get()) {
    buttons->SetBtnInteractable(false);
    buttons->SetActionsEnabled(true);
    SetText(buttons->m_CallBtn_CallMoney, "");
  }
  if (ReadyBettingToggle* toggle = m_ReadyBettingToggle.get()) toggle->object().SetActive(true);
}

// --- the slider

float BettingPanel::SliderValue() const {
  const BettingSlider* slider = m_BettingSlider.get();
  return slider ? slider->m_Value : 0.0f;
}

void BettingPanel::SetSliderValue(float value) {
  if (BettingSlider* slider = m_BettingSlider.get()) slider->m_Value = std::clamp(value, 0.0f, 1.0f);
}

void BettingPanel::BettingSlideWork() {
  // Chips below the minimum bet can only go all in.
  if (m_BettingSlider && m_Offer.maxBet < m_LeastBetMoney) SetSliderValue(1.0f);
}

std::uint64_t BettingPanel::GetMoneyFromSlide() {
  // Single precision, as the amounts have always been reckoned: above 2^24 they come in coarser
  // steps. The result stays between the minimum bet and the chips.
  const float d = static_cast<float>(m_Offer.maxBet) - static_cast<float>(m_LeastBetMoney);
  if (d < 0) {
    SetSliderValue(1.0f);
    return m_Offer.maxBet;
  }
  const float a = std::nearbyint(SliderValue() * d + static_cast<float>(m_LeastBetMoney));
  if (a >= static_cast<float>(m_Offer.maxBet)) return m_Offer.maxBet;
  const auto money = static_cast<std::uint64_t>(std::max(a, 0.0f));
  return std::max(money, m_LeastBetMoney);
}

void BettingPanel::OnBettingSliderValueChange() {
  m_MyBettingMoney = GetMoneyFromSlide();
  // The amount as it will go out: rounded to the small blind.
  SetText(m_MyBetMoneyText, TransformMoney::MoneyTransform(table::ShapeBet(m_Offer, static_cast<double>(m_MyBettingMoney)), false));
  if (SliderValue() != 1.0f) table::PlaySound(SoundFXType::BettingChip, kSliderSoundQuiet);
}

void BettingPanel::OnClick_Betting() {
  if (engine::InputField* typed = m_BetAmountField.get()) typed->SetTextWithoutNotify("");
  SetSliderValue(0.0f);
  m_BettingClampIdx = 0;
  OnBettingSliderValueChange();
}

void BettingPanel::OnClick_BettingSlidePlus() {
  if (m_BettingClampIdx > kBettingClampSteps - 1) return;
  ++m_BettingClampIdx;
  const std::uint64_t step = m_Offer.maxBet / kBettingClampSteps;
  m_MyBettingMoney = static_cast<std::uint64_t>(m_BettingClampIdx) * step;
  if (m_BettingClampIdx == kBettingClampSteps) {
    m_MyBettingMoney = m_Offer.maxBet;
    SetSliderValue(1.0f);
  } else {
    SetSliderValue(SliderShare(static_cast<double>(m_MyBettingMoney) - static_cast<double>(m_LeastBetMoney),
                               static_cast<double>(m_Offer.maxBet)));
  }
}

void BettingPanel::OnClick_BettingSlideMinus() {
  if (m_BettingClampIdx <= 0) return;
  --m_BettingClampIdx;
  const std::uint64_t step = m_Offer.maxBet / kBettingClampSteps;
  m_MyBettingMoney = std::max(static_cast<std::uint64_t>(m_BettingClampIdx) * step, m_LeastBetMoney);
  SetSliderValue(SliderShare(static_cast<double>(m_MyBettingMoney) - static_cast<double>(m_LeastBetMoney),
                             static_cast<double>(m_Offer.maxBet)));
}

void BettingPanel::OnClick_QuickBet(double share) {
  const auto at = std::find(table::kQuickBetShares.begin(), table::kQuickBetShares.end(), share);
  if (at == table::kQuickBetShares.end()) return;
  m_MyBettingMoney = m_Offer.quickBets[static_cast<size_t>(at - table::kQuickBetShares.begin())];
  ShowChosenBet();
}

void BettingPanel::OnTypedBet(std::string_view text) {
  // Digits only (group separators allowed); anything else leaves the chosen amount as it was.
  std::uint64_t wanted = 0;
  bool any = false;
  for (char c : text) {
    if (c == ',' || c == ' ') continue;
    if (c < '0' || c > '9' || wanted > (std::numeric_limits<std::uint64_t>::max() - 9) / 10) return;
    wanted = wanted * 10 + static_cast<std::uint64_t>(c - '0');
    any = true;
  }
  if (!any) return;
  m_MyBettingMoney = table::ShapeBet(m_Offer, static_cast<double>(wanted));
  ShowChosenBet();
}

void BettingPanel::ShowChosenBet() {
  // The slider follows the amount without choosing it again.
  const std::uint64_t least = std::min(m_LeastBetMoney, m_Offer.maxBet);
  if (m_Offer.onlyAllIn || m_MyBettingMoney >= m_Offer.maxBet) {
    SetSliderValue(1.0f);
  } else {
    SetSliderValue(SliderShare(static_cast<double>(m_MyBettingMoney - std::min(m_MyBettingMoney, least)),
                               static_cast<double>(m_Offer.maxBet - least)));
  }
  if (BettingSlider* slider = m_BettingSlider.get()) slider->m_OldValue = slider->m_Value;
  SetText(m_MyBetMoneyText, TransformMoney::MoneyTransform(m_MyBettingMoney, false));
}

void BettingPanel::SetBettingClampText() {
  const std::uint64_t step = m_Offer.maxBet / kBettingClampSteps;
  for (size_t i = 0; i < m_BettingClampText.size() && i < 4; ++i) {
    SetText(m_BettingClampText[i], TransformMoney::MoneyTransform(static_cast<std::uint64_t>(i + 1) * step));
  }
}
