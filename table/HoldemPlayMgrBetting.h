#pragma once
// The player's betting panel: the action buttons and their keys, the pre-selected actions, the
// bet slider with its plus and minus steps, the quick bets and a typed amount, the all-in
// question, and each action on its way to the server. It shows and sends only what
// table::OfferTurn returns for the latest snapshot, and one action per turn: from the moment an
// action goes out until the server's next turn for the player every control is inert.
//
// References the scene sets (objects named after the field without "m_"; each may be missing):
//   m_BettingSlider       BettingSlider of the slider panel (its hooks are connected on waking)
//   m_MyBetMoneyText      Text: the amount chosen with the slider
//   m_BettingBtns         BettingButtons: fold, check, call, bet, the call amount, the slider panel
//   m_ReadyBettingToggle  ReadyBettingToggle: the pre-selected actions (its object is shown and hidden)
//   m_BettingClampText    four Texts of the plus/minus step marks (SetBettingClampText)
//   m_AllinConfirmPanel   the question before an all in by its button or key
//   m_BetAmountField      InputField: an amount typed into the slider window
// Buttons the scene binds: OnClick_Fold, OnClick_Check, OnClick_Call, OnClick_Betting,
// OnClick_BettingConfirm, BettingAllin, OnClick_AllinConfirm, OnClick_AllinCancel,
// OnClick_BettingSlidePlus, OnClick_BettingSlideMinus, OnClick_QuickBet(0.5) / (0.75) / (1.0).

#include <cstdint>
#include <string_view>
#include <vector>

#include "cards/BettingType.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "table/TableSnapshot.h"
#include "table/TurnRules.h"

namespace engine {
class InputField;
class SceneObject;
class Text;
}  // namespace engine
class BettingButtons;
class BettingSlider;
class HoldemLogic;
class HoldemPlayMgr;
class PeelPreview;
class ReadyBettingToggle;

class BettingPanel : public engine::Behaviour {
 public:
  using Snapshot = table::TableSnapshot;

  // --- objects placed in the scene
  engine::Ref<BettingSlider> m_BettingSlider;
  engine::Ref<engine::Text> m_MyBetMoneyText;
  engine::Ref<BettingButtons> m_BettingBtns;
  engine::Ref<ReadyBettingToggle> m_ReadyBettingToggle;
  std::vector<engine::Ref<engine::Text>> m_BettingClampText;
  engine::Ref<engine::SceneObject> m_AllinConfirmPanel;
  engine::Ref<engine::InputField> m_BetAmountField;

  // --- the rest of the table
  engine::Ref<HoldemLogic> m_Logic;  // found when the object wakes, unless set
  engine::Ref<HoldemPlayMgr> m_Play;  // the table flow: the player's seat, the result, the options
  engine::Ref<PeelPreview> m_Peel;    // every action closes the peel

  // --- state
  // What the player's turn offers, from the latest snapshot: his chips live here alone.
  table::TurnOffer m_Offer;
  std::uint64_t m_PrevCallMoney = 0;  // CallMoney of the latest snapshot
  std::uint64_t m_LeastBetMoney = 0;  // MinBettingMoney of the latest snapshot
  std::uint64_t m_MyBettingMoney = 0;  // the amount chosen with the slider
  std::int32_t m_BettingClampIdx = 0;  // step of the plus and minus buttons, 0 to 5
  bool m_IsBettingDone = false;        // the player has acted in this turn
  bool m_ConfirmAllin = true;          // the options' "ask before an all in"
  std::int32_t m_LastHistoryNum = -1;  // the latest history entry any snapshot carried
  std::int32_t m_ActedAtHistory = -1;  // ... when the player acted

  static constexpr float kBetResendDelay = 0.2f;
  static constexpr float kSliderSoundQuiet = 0.5f;
  static constexpr int kBettingClampSteps = 5;

  void Awake() override;
  void Update() override;

  // --- called by the table flow
  void Init();
  // The call and the minimum bet of a snapshot.
  void TakeSnapshot(const Snapshot& data);
  // The turn decision, once the seats show the same snapshot.
  void TurnWork(const Snapshot& data);
  // The pre-selections are cleared at every street and shown or hidden.
  void ResetReadyBetting(bool show);

  // --- the controls
  void OnClick_Fold();
  void OnClick_Check();
  void OnClick_Call();
  void OnClick_Betting();  // opens the slider at the minimum bet
  void OnClick_BettingConfirm();
  void BettingAllin();  // asks first while the table's option says so and the question is there
  void OnClick_AllinConfirm();
  void OnClick_AllinCancel();
  void OnClick_BettingSlidePlus();
  void OnClick_BettingSlideMinus();
  // A quick bet: half, three quarters or a whole pot-sized raise (share 0.5, 0.75, 1).
  void OnClick_QuickBet(double share);
  // An amount typed into the slider window, rounded and kept within the bet's bounds.
  void OnTypedBet(std::string_view text);
  void OnBettingSliderValueChange();
  void SetBettingClampText();
  void CheckFold();

  // The player may act: it is his turn and he has not acted in it.
  bool CanAct() const;
  // What the player still has to put in to call: the round's bet less his own, never below 0.
  std::uint64_t AmountToCall() const;
  std::uint64_t GetMoneyFromSlide();

 private:
  void MyTurnBettingToggleWork();
  // Marks the turn as acted on at once and sends the action one frame later; nothing when the
  // player may not act.
  void StartBettingAction(BettingType type, std::uint64_t myBettingMoney);
  engine::Routine BettingActionDelay(BettingType type, std::uint64_t myBettingMoney);
  void Send(BettingType type, std::uint64_t money);
  engine::Routine Betting_DoubleSendWork(std::uint64_t money);
  bool TurnMovedOn(const Snapshot& data, std::int32_t me) const;
  void SetBettingButtons();
  void UnActiveBettingPanel();
  void HideReadyBetting();
  void BettingSlideWork();
  void ShowChosenBet();
  float SliderValue() const;
  void SetSliderValue(float value);
};
