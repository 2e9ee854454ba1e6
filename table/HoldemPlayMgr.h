#pragma once
// The table flow: turns snapshots and hand-history entries into what happens on the table
// outside the seats: the pot, blinds and dealer mark, the dealing of the hole cards, the
// community row, the hand's result and its banners, and leaving the table. The betting panel
// (BettingPanel) and the peel (PeelPreview) are its two parts, each with its own controls; the
// flow tells them when a snapshot, a street or a result comes. It never draws and knows no pixel
// positions; it sets state on the components the scene gives it.
//
// References the scene sets (objects named after the field without "m_"; each may be missing,
// and a missing one is skipped):
//   m_PotMoneyText        Text: the pot
//   m_CommunityCard       CommunityCard: the flow's own community row and the observer row
//   m_PotChipObj          PotChipObject: the pot pile
//   m_JackpotMoney        JackpotMoney: the jackpot counter
//   m_JackpotAni, m_MoneyEventAni                          Animators of the two banners
//   m_JackpotEventName, m_JackpotEventMoney, m_MoneyEventName  Texts of the banners
//   m_ResultMoneyObj      template of the pile that flies to a winner (hidden; holds a PotChipObject,
//                         and a CanvasGroup for the fade, which is added when missing)
//   m_ShowHandCard        Toggle: show my cards (bind its change to OnClick_ShowHandCard)
//   m_Betting, m_Peel     the two parts
// Buttons the scene binds: OnClick_RoomOut.
// The flow registers itself in HoldemLogic::m_PlayMgr when that is empty.

#include <cstdint>
#include <string>

#include "core/GameData.h"
#include "engine/Component.h"
#include "engine/EventSystem.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "table/TableSnapshot.h"

namespace engine {
class Animator;
class SceneObject;
class Text;
class Toggle;
}  // namespace engine
class BettingPanel;
class CardObject;
class CommunityCard;
class GamePlayerInfo;
class HoldemLogic;
class HoldemPlayerMgr;
class JackpotMoney;
class PeelPreview;
class PotChipObject;

class HoldemPlayMgr : public engine::Behaviour {
 public:
  using GameData = WebSockClient::GameData;
  using Snapshot = table::TableSnapshot;

  // --- objects placed in the scene
  engine::Ref<JackpotMoney> m_JackpotMoney;
  engine::Ref<engine::Text> m_PotMoneyText;
  engine::Ref<CommunityCard> m_CommunityCard;
  engine::Ref<engine::SceneObject> m_ResultMoneyObj;
  engine::Ref<PotChipObject> m_PotChipObj;
  engine::Ref<engine::Animator> m_JackpotAni, m_MoneyEventAni;
  engine::Ref<engine::Text> m_JackpotEventName, m_JackpotEventMoney, m_MoneyEventName;
  engine::Ref<engine::Toggle> m_ShowHandCard;
  engine::Ref<BettingPanel> m_Betting;
  engine::Ref<PeelPreview> m_Peel;

  // --- what the table's widgets (scenes/TableWidgets) read and set here
  bool isCardFlipDone = true;   // the peel is over or not in use; PeelPreview alone sets it

  // --- state
  engine::Ref<HoldemLogic> m_Logic;  // found when the object wakes, unless set
  bool m_IsAdmin = false;            // the snapshot carries the observer's card list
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

  static constexpr float kDealGap = 0.2f;         // between two dealt cards
  static constexpr float kCardFlightSpeed = 2.0f;  // flights per second of a dealt card
  static constexpr float kDealStartHeight = 1.2f;  // the deal start point, above the screen
  static constexpr float kPotChipDelay = 0.8f;
  static constexpr float kResultExitSeconds = 7.0f;
  static constexpr float kResultMoneyDelay = 2.0f;    // the winner's pile leaves after this
  static constexpr float kResultMoneySpeed = 4.0f;    // flights (and fades) per second: 0.25 s each
  static constexpr float kJackpotBannerSeconds = 4.0f;
  static constexpr float kMoneyEventBannerSeconds = 5.0f;

  void Awake() override;
  void Update() override;

  // --- called by the table logic
  void Init();
  void FirstDataSetting(const Snapshot& data);
  // Every later snapshot. A snapshot reaches here only once it has read whole.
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

  // --- the result
  void StartResultMoneyRoutine(engine::Ref<engine::SceneObject> target);
  engine::Routine JackpotEventAniDelay(float delay);
  engine::Routine MoneyEventAniDelay(float delay);
  void ResultExitWork();
  void OnClick_ShowHandCard();

  // The local seat (entry 0 of the seat manager), or null before the first snapshot.
  GamePlayerInfo* PlayerSelf() const;
  HoldemPlayerMgr* PlayerMgr() const;

 private:
  void ResetReadyBetting();
  void ShowPot(std::uint64_t pot);  // the pot of a snapshot: its amount and its pile
  void PotChipCheck();
  void MoneyEventSetting(const Snapshot& data);
  void StartHand();
  void ResultHand(const Snapshot& gameData);
  void MoneyEventResult(const Snapshot& gameData);
  engine::Routine ResultMoneyRoutine(engine::Ref<engine::SceneObject> target);

  std::uint64_t m_PotMoney = 0;  // the pot of the latest snapshot
};
