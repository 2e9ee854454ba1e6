// The table manager's betting side: whose turn it is, the buttons and pre-selected actions, the
// bet slider and its steps, and every action on its way to the server.
#include <algorithm>
#include <cmath>
#include <limits>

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
#include "table/HoldemPlayerMgr.h"
#include "table/TableDisplay.h"
#include "table/TableNumbers.h"
#include "table/TableSound.h"
#include "ui/TransformMoney.h"

using WebSockClient::PlayerInfo;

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

// --- whose turn

void HoldemPlayMgr::TurnWork(const GameData& data) {
  const std::int32_t turnIdx = table::ParseInt(data.BettingUserIdx, "BettingUserIdx");
  const float leftPercent = table::ParseFloat(data.BettingLeftTime, "BettingLeftTime");
  HoldemPlayerMgr* players = PlayerMgr();
  HoldemLogic* logic = m_Logic.get();
  // The time left arrives as a percentage, so 45 becomes 0.45. This runs before the test for the
  // local player, so the other players' timers move too.
  if (players) players->SetBettingTimer(turnIdx, leftPercent / 100.0f);
  // -1 is nobody: neither "no one's turn" nor a player who is not known yet may open the panel.
  const bool mine = players && players->m_MyPlayerIdx != -1 && turnIdx == players->m_MyPlayerIdx;
  if (!logic || !mine) {
    // Clearing the flag here arms the next turn. BettingActionDelay sets it, and it stays set
    // while snapshots go on naming the local player.
    m_IsBettingDone = false;
    if (logic) logic->m_IsMyTurn = false;
    UnActiveBettingPanel();
    return;
  }
  // Once the player has acted, snapshots naming him change nothing until the turn passes.
  if (!m_IsBettingDone) {
    logic->m_IsMyTurn = true;
    // Repeated on each snapshot of his turn until an action sets m_IsBettingDone, so the buttons
    // follow changes in the money.
    MyTurnBettingToggleWork();
  }
}

// What the local player still has to add to match m_PrevCallMoney: with 500 to match and 200
// already bet, 300. A bet at or above the mark gives 0 instead of wrapping around, and an unknown
// player counts as having bet nothing.
std::uint64_t HoldemPlayMgr::AmountToCall() const {
  const GamePlayerInfo* self = PlayerSelf();
  const std::uint64_t own = self ? self->m_BettedMoney : 0;
  return m_PrevCallMoney > own ? m_PrevCallMoney - own : 0;
}

// Turns a pre-selected action into a real one as soon as the turn arrives. With nothing selected,
// or no toggle object, it shows the buttons and leaves the choice to the player.
void HoldemPlayMgr::MyTurnBettingToggleWork() {
  HoldemLogic* logic = m_Logic.get();
  if (!logic || !logic->m_IsMyTurn) return;
  const GamePlayerInfo* self = PlayerSelf();
  ReadyBettingToggle* toggle = m_ReadyBettingToggle.get();
  // True while his bet differs from m_PrevCallMoney; equality is the same test that CheckFold and
  // SetBettingButtons use for a possible check.
  if (toggle && self) toggle->SetCallCheckActive(m_PrevCallMoney != self->m_BettedMoney);
  switch (toggle ? toggle->GetReadyBettingType() : BettingType::None) {
    case BettingType::Fold:
      StartBettingAction(BettingType::Fold, 0);
      break;
    case BettingType::Check:
    case BettingType::Call:
      StartBettingAction(BettingType::Call, 0);  // a check goes to the server as a call
      break;
    case BettingType::Allin:
      StartBettingAction(BettingType::Allin, m_MyExtraMoney);
      break;
    case BettingType::None:
      SetBettingButtons();
      break;
    case BettingType::CheckFold:
      CheckFold();
      break;
    case BettingType::Raise:
      break;
  }
}

// Decides at the last moment, on the current bets: 200 bet against 200 checks, 200 against 500
// folds. If the local player is not known, it folds.
void HoldemPlayMgr::CheckFold() {
  const GamePlayerInfo* self = PlayerSelf();
  const bool canCheck = self && self->m_BettedMoney == m_PrevCallMoney;
  StartBettingAction(canCheck ? BettingType::Check : BettingType::Fold, 0);
}

// --- the actions

void HoldemPlayMgr::OnClick_Fold() { StartBettingAction(BettingType::Fold, 0); }
void HoldemPlayMgr::OnClick_Check() { StartBettingAction(BettingType::Check, 0); }
void HoldemPlayMgr::OnClick_Call() { StartBettingAction(BettingType::Call, 0); }

void HoldemPlayMgr::OnClick_BettingConfirm() {
  // At the far end the whole stack is sent instead of m_MyBettingMoney, so a rounded or stale
  // amount cannot leave chips behind.
  StartBettingAction(BettingType::Raise, SliderValue() >= 1.0f ? m_MyExtraMoney : m_MyBettingMoney);
}

void HoldemPlayMgr::BettingAllin() { StartBettingAction(BettingType::Allin, m_MyExtraMoney); }

// The amount counts only for Raise and Allin; for the other types BettingActionDelay ignores it.
void HoldemPlayMgr::StartBettingAction(BettingType type, std::uint64_t myBettingMoney) {
  StartRoutine(BettingActionDelay(type, myBettingMoney), "BettingActionDelay");
}

engine::Routine HoldemPlayMgr::BettingActionDelay(BettingType type, std::uint64_t myBettingMoney) {
  // Set ahead of the wait: a snapshot handled in between would otherwise pass the test in TurnWork
  // and could start a second action for the same turn.
  m_IsBettingDone = true;
  SetBettingButtons();
  co_await engine::NextFrame();
  switch (type) {
    case BettingType::Fold:
      Fold();
      break;
    case BettingType::Check:
      Check();
      break;
    case BettingType::Call:
      Call();
      break;
    case BettingType::Raise:
    case BettingType::Allin:
      Betting(myBettingMoney);
      break;
    // CheckFold and None end here and send nothing; MyTurnBettingToggleWork has CheckFold resolved
    // into Check or Fold before it gets this far.
    default:
      break;
  }
}

void HoldemPlayMgr::Fold() {
  // Acting closes the card preview first, which puts the hole cards back on the seat. Call and
  // Betting do the same.
  SetActivePreviewPanel(false);
  if (HoldemLogic* logic = m_Logic.get()) logic->requests().Fold();
}

void HoldemPlayMgr::Check() { Call(); }

void HoldemPlayMgr::Call() {
  SetActivePreviewPanel(false);
  if (HoldemLogic* logic = m_Logic.get()) logic->requests().Call();
}

void HoldemPlayMgr::Betting(std::uint64_t money) {
  SetActivePreviewPanel(false);
  HoldemLogic* logic = m_Logic.get();
  if (!logic) return;
  logic->requests().Betting(WireAmount(money));
  StartRoutine(Betting_DoubleSendWork(money), "Betting_DoubleSendWork");
}

engine::Routine HoldemPlayMgr::Betting_DoubleSendWork(std::uint64_t money) {
  // Every bet goes out a second time, in case the first was lost.
  co_await engine::WaitSeconds(kBetResendDelay);
  // The logic is fetched again because it may have gone during the wait. The amount was captured
  // when the bet was made, so moving the slider since then does not alter the repeat.
  if (HoldemLogic* logic = m_Logic.get()) logic->requests().Betting(WireAmount(money));
}

// --- the panel

void HoldemPlayMgr::SetBettingButtons() {
  BettingButtons* buttons = m_BettingBtns.get();
  if (!buttons) return;
  const HoldemLogic* logic = m_Logic.get();
  const bool myTurn = logic && logic->m_IsMyTurn;
  const GamePlayerInfo* self = PlayerSelf();
  // Worked out before the branches, since the short-stack case uses it to pick between the check
  // and call buttons.
  buttons->m_IsCheckAvailable = self && self->m_BettedMoney == m_PrevCallMoney;
  std::uint64_t call = AmountToCall();
  // Strictly less: with 300 to call, 300 chips still get the full set of buttons, while 299 get
  // only fold and call.
  if (myTurn && self && self->m_UserMoney < call) {
    // Not enough to call in full: only calling with what he has, or folding. The bet button and
    // the slider panel stay hidden rather than being shown and hidden again every frame (showing
    // the slider resets the bet).
    buttons->SetBtnInteractable(false);
    // Fold and call or check are switched on one by one, after the general switch-off above; the
    // other order could undo them.
    if (engine::Button* fold = buttons->m_FoldBtn.get()) fold->object().SetActive(true);
    const auto& callOrCheck = buttons->m_IsCheckAvailable ? buttons->m_CheckBtn : buttons->m_CallBtn;
    if (engine::Button* button = callOrCheck.get()) button->object().SetActive(true);
  } else {
    buttons->SetBtnInteractable(myTurn);
  }
  if (const auto& player = PlayerInfo::Player) {
    // The label shows no more than the account holds: 500 owed with 300 in Money reads as 300.
    // Negative money is tested first, because as an unsigned number it would be huge and the cap
    // would not apply.
    if (player->Money < 0) {
      call = 0;
    } else if (static_cast<std::uint64_t>(player->Money) < call) {
      call = static_cast<std::uint64_t>(player->Money);
    }
  }
  SetText(buttons->m_CallBtn_CallMoney, TransformMoney::MoneyTransform(call, true));
  HideReadyBetting();
}

// Closes the turn and brings back the pre-select toggles, which MyTurnBettingToggleWork reads when
// the next turn comes. SetBettingButtons hides them again.
void HoldemPlayMgr::UnActiveBettingPanel() {
  if (HoldemLogic* logic = m_Logic.get()) logic->m_IsMyTurn = false;
  if (BettingButtons* buttons = m_BettingBtns.get()) {
    buttons->SetBtnInteractable(false);
    SetText(buttons->m_CallBtn_CallMoney, "");
  }
  if (ReadyBettingToggle* toggle = m_ReadyBettingToggle.get()) toggle->object().SetActive(true);
}

// --- the slider

float HoldemPlayMgr::SliderValue() const {
  const BettingSlider* slider = m_BettingSlider.get();
  // A missing slider reads as the near end, so OnClick_BettingConfirm then sends m_MyBettingMoney
  // and not the whole stack.
  return slider ? slider->m_Value : 0.0f;
}

void HoldemPlayMgr::SetSliderValue(float value) {
  if (BettingSlider* slider = m_BettingSlider.get()) slider->m_Value = std::clamp(value, 0.0f, 1.0f);
}

void HoldemPlayMgr::BettingSlideWork() {
  // Chips below the minimum bet can only go all in.
  if (m_BettingSlider && m_MyExtraMoney < m_LeastBetMoney) SetSliderValue(1.0f);
}

// Maps the slider linearly from the minimum bet to the whole stack: with 10,000 chips, a minimum
// of 200 and the slider at 0.5, the result is 0.5 * 9,800 + 200 = 5,100.
std::uint64_t HoldemPlayMgr::GetMoneyFromSlide() {
  // Single precision, as the amounts have always been reckoned: above 2^24 they come in coarser
  // steps. The result stays between the minimum bet and the chips.
  const float d = static_cast<float>(m_MyExtraMoney) - static_cast<float>(m_LeastBetMoney);
  if (d < 0) {
    SetSliderValue(1.0f);
    return m_MyExtraMoney;
  }
  const float a = std::nearbyint(SliderValue() * d + static_cast<float>(m_LeastBetMoney));
  // Returns the exact integer, not the float: a stack of 16,777,217 rounds to 16,777,216 in single
  // precision and would leave one chip behind.
  if (a >= static_cast<float>(m_MyExtraMoney)) return m_MyExtraMoney;
  const auto money = static_cast<std::uint64_t>(std::max(a, 0.0f));
  // The minimum can lose chips to the same rounding, so the exact value is restored as the floor.
  return std::max(money, m_LeastBetMoney);
}

void HoldemPlayMgr::OnBettingSliderValueChange() {
  m_MyBettingMoney = GetMoneyFromSlide();
  SetText(m_MyBetMoneyText, TransformMoney::MoneyTransform(m_MyBettingMoney, false));
  // Read after GetMoneyFromSlide, which may itself have pushed the slider to the end for a short
  // stack; at the end no chip sound plays.
  if (SliderValue() != 1.0f) table::PlaySound(SoundFXType::BettingChip, kSliderSoundQuiet);
}

void HoldemPlayMgr::OnClick_Betting() {
  SetSliderValue(0.0f);
  // The step counter goes back together with the slider, so the plus and minus buttons count from
  // the bottom again.
  m_BettingClampIdx = 0;
  OnBettingSliderValueChange();
}

void HoldemPlayMgr::OnClick_BettingSlidePlus() {
  if (m_BettingClampIdx > kBettingClampSteps - 1) return;
  ++m_BettingClampIdx;
  const std::uint64_t step = m_MyExtraMoney / kBettingClampSteps;
  m_MyBettingMoney = static_cast<std::uint64_t>(m_BettingClampIdx) * step;
  // The division above drops the remainder, so the last step takes the stack itself. If there were
  // 4 steps, 10,003 chips would give 2,500 each and the plain product would fall 3 short.
  if (m_BettingClampIdx == kBettingClampSteps) {
    m_MyBettingMoney = m_MyExtraMoney;
    SetSliderValue(1.0f);
  } else {
    SetSliderValue(SliderShare(static_cast<double>(m_MyBettingMoney) - static_cast<double>(m_LeastBetMoney),
                               static_cast<double>(m_MyExtraMoney)));
  }
}

void HoldemPlayMgr::OnClick_BettingSlideMinus() {
  if (m_BettingClampIdx <= 0) return;
  --m_BettingClampIdx;
  const std::uint64_t step = m_MyExtraMoney / kBettingClampSteps;
  // At index 0 the product is 0, so the minimum bet takes its place.
  m_MyBettingMoney = std::max(static_cast<std::uint64_t>(m_BettingClampIdx) * step, m_LeastBetMoney);
  SetSliderValue(SliderShare(static_cast<double>(m_MyBettingMoney) - static_cast<double>(m_LeastBetMoney),
                             static_cast<double>(m_MyExtraMoney)));
}

void HoldemPlayMgr::OnClick_QuickBet(double share) {
  // Rejects NaN along with negative shares.
  if (!(share >= 0)) return;
  const double wanted = static_cast<double>(m_PotMoney) * share;
  if (m_MyExtraMoney < m_LeastBetMoney) {
    m_MyBettingMoney = m_MyExtraMoney;
    SetSliderValue(1.0f);
  } else {
    const double least = static_cast<double>(m_LeastBetMoney), extra = static_cast<double>(m_MyExtraMoney);
    // The limits are compared as doubles but assigned from the integer fields, so they stay exact,
    // and only values between them are rounded and cast.
    m_MyBettingMoney = wanted <= least ? m_LeastBetMoney
                       : wanted >= extra ? m_MyExtraMoney
                                         : static_cast<std::uint64_t>(std::nearbyint(wanted));
    // Neither subtraction can wrap, as this branch has the stack and the bet at or above the
    // minimum. Half of a 3,000 pot with a minimum of 200 and 5,000 chips bets 1,500 and puts the
    // slider at 1,300 / 4,800, about 0.27. A stack equal to the minimum divides by zero, which
    // SliderShare turns into 1.
    SetSliderValue(SliderShare(static_cast<double>(m_MyBettingMoney - m_LeastBetMoney),
                               static_cast<double>(m_MyExtraMoney - m_LeastBetMoney)));
  }
  SetText(m_MyBetMoneyText, TransformMoney::MoneyTransform(m_MyBettingMoney, false));
}

void HoldemPlayMgr::SetBettingClampText() {
  const std::uint64_t step = m_MyExtraMoney / kBettingClampSteps;
  // The labels show one to four times the step used by the plus and minus buttons, stopping early
  // if fewer text fields exist.
  for (size_t i = 0; i < m_BettingClampText.size() && i < 4; ++i) {
    SetText(m_BettingClampText[i], TransformMoney::MoneyTransform(static_cast<std::uint64_t>(i + 1) * step));
  }
}
