#pragma once
// The table manager: turns snapshots and hand-history entries into what happens on the table
// outside the seats: the pot, blinds and dealer mark, the dealing of the hole cards, the
// community row, the player's betting panel, and leaving the table. It never draws and knows no
// pixel positions; it sets state on the components the scene gives it.
//
// References the scene sets (objects named after the field without "m_"; each may be missing,
// and a missing one is skipped):
//   m_BettingSlider       BettingSlider of the slider panel (its change, shown and money hooks
//                         are connected here when the manager wakes)
//   m_MyBetMoneyText      Text: the amount chosen with the slider
//   m_PotMoneyText        Text: the pot
//   m_BettingBtns         BettingButtons: fold, check, call, bet, the call amount, the slider panel
//   m_ReadyBettingToggle  ReadyBettingToggle: the pre-selected actions (its object is shown and hidden)
//   m_CommunityCard       CommunityCard: the manager's own community row and the observer row
//   m_PotChipObj          PotChipObject: the pot pile
//   m_JackpotMoney        JackpotMoney: the jackpot counter
//   m_JackpotAni, m_MoneyEventAni                          Animators of the two banners
//   m_JackpotEventName, m_JackpotEventMoney, m_MoneyEventName  Texts of the banners
//   m_ResultMoneyObj      template of the pile that flies to a winner (hidden; holds a PotChipObject,
//                         and a CanvasGroup for the fade, which is added when missing)
//   m_ShowHandCard        Toggle: show my cards (bind its change to OnClick_ShowHandCard)
//   m_FlipHandCard        Toggle: deal my cards into the peel preview
//   m_MyHandCardPreviewPanel, m_MyHandCardPreviewObj1, m_MyHandCardPreviewObj2  the preview panel
//                         and its two dealing cards (CardObject)
//   m_PreviewCard1 .. m_PreviewCard4  the peel cards (CardFlip): 1, 2 upright, 3, 4 sideways; the
//                         preview is used only when all four are set
//   m_PreviewCardDragPanel  the area whose halves choose the card to peel (bind its begin drag,
//                         drag and end drag to onPreviewCardBeginDrag/onPreviewCardDrag/onPreviewCardEndDrag);
//                         the preview panel's click goes to OnClick_PreviewHandCardObj
//   m_BettingClampText    four Texts of the plus/minus step marks (SetBettingClampText)
// Buttons the scene binds: OnClick_RoomOut, OnClick_Fold, OnClick_Check, OnClick_Call,
// OnClick_Betting, OnClick_BettingConfirm, BettingAllin, OnClick_BettingSlidePlus,
// OnClick_BettingSlideMinus, OnClick_QuickBet(0.5) / (0.75) / (1.0).
// The manager registers itself in HoldemLogic::m_PlayMgr when that is empty.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameData.h"
#include "engine/Component.h"
#include "engine/EventSystem.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "cards/BettingType.h"
#include "table/TableSnapshot.h"
#include "table/TurnRules.h"

namespace engine {
class Animator;
class InputField;
class SceneObject;
class Text;
class Toggle;
}  // namespace engine
class BettingButtons;
class BettingSlider;
class CardFlip;
class CardObject;
class CommunityCard;
class GamePlayerInfo;
class HoldemLogic;
class HoldemPlayerMgr;
class JackpotMoney;
class PotChipObject;
class ReadyBettingToggle;

class HoldemPlayMgr : public engine::Behaviour {
 public:
  using GameData = WebSockClient::GameData;
  using Snapshot = table::TableSnapshot;

  // --- objects placed in the scene
  engine::Ref<JackpotMoney> m_JackpotMoney;
  engine::Ref<BettingSlider> m_BettingSlider;
  engine::Ref<engine::Text> m_MyBetMoneyText;
  engine::Ref<engine::Text> m_PotMoneyText;
  engine::Ref<BettingButtons> m_BettingBtns;
  engine::Ref<ReadyBettingToggle> m_ReadyBettingToggle;
  engine::Ref<CommunityCard> m_CommunityCard;
  engine::Ref<engine::SceneObject> m_ResultMoneyObj;
  engine::Ref<PotChipObject> m_PotChipObj;
  engine::Ref<engine::Animator> m_JackpotAni, m_MoneyEventAni;
  engine::Ref<engine::Text> m_JackpotEventName, m_JackpotEventMoney, m_MoneyEventName;
  engine::Ref<engine::Toggle> m_ShowHandCard;
  engine::Ref<engine::Toggle> m_FlipHandCard;
  engine::Ref<engine::SceneObject> m_MyHandCardPreviewPanel;
  engine::Ref<CardObject> m_MyHandCardPreviewObj1, m_MyHandCardPreviewObj2;
  engine::Ref<CardFlip> m_PreviewCard1, m_PreviewCard2, m_PreviewCard3, m_PreviewCard4;
  engine::Ref<engine::SceneObject> m_PreviewCardDragPanel;
  std::vector<engine::Ref<engine::Text>> m_BettingClampText;
  // Asks before an all in by the button or its key; the options can turn it off.
  engine::Ref<engine::SceneObject> m_AllinConfirmPanel;
  engine::Ref<engine::InputField> m_BetAmountField;  // an amount typed into the slider window
  bool m_ConfirmAllin = true;

  // --- state
  engine::Ref<HoldemLogic> m_Logic;  // found when the object wakes, unless set
  bool m_IsAdmin = false;            // the snapshot carries the observer's card list
  std::uint64_t m_PrevCallMoney = 0;  // CallMoney of the latest snapshot
  std::uint64_t m_LeastBetMoney = 0;  // MinBettingMoney of the latest snapshot
  // What the player's turn offers, from the latest snapshot: his chips live here alone.
  table::TurnOffer m_Offer;
  std::uint64_t m_MyBettingMoney = 0;  // the amount chosen with the slider
  std::int32_t m_BettingClampIdx = 0;  // step of the plus and minus buttons, 0 to 5
  bool m_IsBettingDone = false;        // the player has acted in this turn
  std::int32_t m_LastHistoryNum = -1;  // the latest history entry any snapshot carried
  std::int32_t m_ActedAtHistory = -1;  // ... when the player acted
  std::int32_t m_DealerIdx = 0, m_SmallBlindIdx = 0, m_BigBlindIdx = 0;
  std::uint64_t m_SmallBlindMoney = 0, m_BigBlindMoney = 0;
  std::uint64_t m_OldPotMoney = 0;  // the pot for which chips were last drawn
  bool m_IsExistAllinPlayer = false;
  bool m_IsExitWaiting = false;     // leaving is reserved for after the hand
  bool m_IsResult = false;          // the hand's result is being shown
  bool m_IsResultExit = false;
  float m_ResultTime = 0;           // countdown to leaving after a result
  bool m_IsMoneyEvent = false;
  std::uint64_t m_MoneyEventMoney = 0;
  bool m_IsJackpotEvent = false;
  bool bNeededShowPreviewCard = true;  // this hand is dealt into the preview panel
  bool isCardFlipDone = true;          // the preview is over or not in use
  std::int32_t cardDragging = 0;       // preview card being peeled: 0 none, 1 to 4

  static constexpr float kDealGap = 0.2f;         // between two dealt cards
  static constexpr float kCardFlightSpeed = 2.0f;  // flights per second of a dealt card
  static constexpr float kPreviewFlightSpeed = 4.0f;  // a preview card: place, then size, 0.25 s each
  static constexpr float kPreviewStartScale = 0.3f;
  static constexpr float kPreviewTimeOut = 0.25f;  // part of the turn left when the cards go home
  static constexpr float kDealStartHeight = 1.2f;  // the deal start point, above the screen
  static constexpr float kPotChipDelay = 0.8f;
  static constexpr float kBetResendDelay = 0.2f;
  static constexpr float kSliderSoundQuiet = 0.5f;
  static constexpr float kResultExitSeconds = 7.0f;
  static constexpr float kResultMoneyDelay = 2.0f;    // the winner's pile leaves after this
  static constexpr float kResultMoneySpeed = 4.0f;    // flights (and fades) per second: 0.25 s each
  static constexpr float kJackpotBannerSeconds = 4.0f;
  static constexpr float kMoneyEventBannerSeconds = 5.0f;
  static constexpr int kBettingClampSteps = 5;

  void Awake() override;
  void Update() override;

  // --- called by the table logic
  void Init();
  void FirstDataSetting(const Snapshot& data);
  // Every later snapshot. A missing or malformed number stops it at that step (the failure
  // reaches the caller) and takes the betting panel away, so that no button acts on old values.
  void DataSetting(const Snapshot& data);
  // The turn timer and the turn decision, once the seats show the same snapshot.
  void TurnWork(const Snapshot& data);
  void NewHistory(const GameData::GameHistoryData& data, const Snapshot& gameData);

  // --- leaving
  void OnClick_RoomOut();
  void SetExitWaiting();
  void ExitToLobby();

  // --- dealing and the pot
  void PotChipEff();
  engine::Routine HandCardSpreadWork(bool bPreview);
  engine::Routine CardMoveRoutine(engine::Ref<CardObject> card);
  engine::Routine PotChipDelay();

  // --- betting
  void OnClick_Fold();
  void OnClick_Check();
  void OnClick_Call();
  void OnClick_Betting();  // opens the slider at the minimum bet
  void OnClick_BettingConfirm();
  void BettingAllin();  // asks first while m_ConfirmAllin and the panel is there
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

  void MyTurnBettingToggleWork();
  void CheckFold();
  // The player may act: it is his turn and he has not acted in it.
  bool CanAct() const;
  // Marks the turn as acted on at once and sends the action one frame later; nothing when the
  // player may not act.
  void StartBettingAction(BettingType type, std::uint64_t myBettingMoney);
  engine::Routine BettingActionDelay(BettingType type, std::uint64_t myBettingMoney);
  void Fold();
  void Check();
  void Call();
  void Betting(std::uint64_t money);
  engine::Routine Betting_DoubleSendWork(std::uint64_t money);
  void SetBettingButtons();
  void UnActiveBettingPanel();
  void BettingSlideWork();
  std::uint64_t GetMoneyFromSlide();
  // What the player still has to put in to call: the round's bet less his own, never below 0.
  std::uint64_t AmountToCall() const;

  // --- the result
  void StartResultMoneyRoutine(engine::Vec3 targetPos);
  engine::Routine JackpotEventAniDelay(float delay);
  engine::Routine MoneyEventAniDelay(float delay);
  void ResultExitWork();
  void OnClick_ShowHandCard();

  // --- the own-card preview: the hole cards dealt face down into a panel and peeled open
  void SetActivePreviewPanel(bool bActive);
  void OnClick_PreviewHandCardObj();
  void onPreviewCardBeginDrag(const engine::PointerEvent& e);
  void onPreviewCardDrag(const engine::PointerEvent& e);
  void onPreviewCardEndDrag();
  void SetPreviewCard(const engine::Ref<CardFlip>& obj, std::uint8_t card);
  void SetPreviewCard90(const engine::Ref<CardFlip>& obj, std::uint8_t card);
  engine::Routine PreviewCardMoveRoutine(engine::Ref<CardObject> card);
  void HidePreviewCard1();
  void HidePreviewCard2();
  void FlippedPreviewCard1();
  void FlippedPreviewCard2();
  void ReleasePreviewCard1();
  void ReleasePreviewCard2();
  // The scene provides every peel card.
  bool PreviewAvailable() const;

  // The local seat (entry 0 of the seat manager), or null before the first snapshot.
  GamePlayerInfo* PlayerSelf() const;
  HoldemPlayerMgr* PlayerMgr() const;

 private:
  void ResetReadyBetting(bool show);
  void HideReadyBetting();
  void PotChipCheck();
  void MoneyEventSetting(const Snapshot& data);
  bool TurnMovedOn(const Snapshot& data, std::int32_t me) const;
  void RefreshPreviewFaces();
  void StartHand();
  void ResultHand(const Snapshot& gameData);
  void MoneyEventResult(const Snapshot& gameData);
  void SetSliderValue(float value);
  void ShowChosenBet();
  void ConnectPreviewCards();
  void PreparePreview();
  void PreviewTimeOut(const Snapshot& data);
  const engine::Ref<CardFlip>& PreviewCard(int number) const;
  void ReleasePreviewCard(int hand);
  void FlippedPreviewCard(int hand);
  float SliderValue() const;
  engine::Routine ResultMoneyRoutine(engine::Vec3 targetPos);

  std::uint64_t m_PotMoney = 0;  // the pot of the latest snapshot (for the quick bets)
};
