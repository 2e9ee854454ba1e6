// The table flow: start-up, snapshots, the course of a hand, dealing, the pot chips, the hand's
// end and leaving.
#include "table/HoldemPlayMgr.h"

#include <utility>
#include <span>
#include <algorithm>
#include <limits>

#include "cards/CardObject.h"
#include "cards/CommunityCard.h"
#include "cards/JackpotMoney.h"
#include "cards/PotChipObject.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/components/Animator.h"
#include "engine/components/Graphic.h"
#include "engine/components/Layout.h"
#include "engine/components/Selectable.h"
#include "table/GamePlayerInfo.h"
#include "table/HoldemLogic.h"
#include "table/HoldemPlayMgrBetting.h"
#include "table/HoldemPlayMgrPreview.h"
#include "table/HoldemPlayerMgr.h"
#include "table/TableDisplay.h"
#include "table/TableSound.h"
#include "table/UserSeat.h"
#include "ui/TransformMoney.h"

using HistoryType = WebSockClient::GameData::GameHistroyType;
using table::Blend;
using table::SetActive;
using table::SetText;

void HoldemPlayMgr::Awake() {
  // A logic that is already set is kept; the singleton is only the fallback. Registration likewise
  // fills an empty slot only, so a second manager does not push out the first.
  if (!m_Logic) m_Logic = HoldemLogic::Instance();
  if (HoldemLogic* logic = m_Logic.get(); logic && !logic->m_PlayMgr) logic->m_PlayMgr = this;
}

// The betting panel keeps itself; here only the countdown of a reserved leave after the result.
void HoldemPlayMgr::Update() {
  if (m_IsResultExit) ResultExitWork();
}

// Null while the logic, the seat manager or the local player is absent, so callers have to test
// the result.
GamePlayerInfo* HoldemPlayMgr::PlayerSelf() const {
  HoldemPlayerMgr* players = PlayerMgr();
  return players ? players->m_PlayerSelf.get() : nullptr;
}

HoldemPlayerMgr* HoldemPlayMgr::PlayerMgr() const {
  HoldemLogic* logic = m_Logic.get();
  return logic ? logic->m_PlayerMgr.get() : nullptr;
}

// --- the table logic's calls

void HoldemPlayMgr::Init() {
  if (CommunityCard* cc = m_CommunityCard.get()) cc->Init();
  if (BettingPanel* betting = m_Betting.get()) betting->Init();
  if (HoldemLogic* logic = m_Logic.get()) logic->requests().ShowCard(false);
  // The toggle is put back without its callback, because the request above has already told the
  // server.
  if (engine::Toggle* show = m_ShowHandCard.get()) show->SetIsOnWithoutNotify(false);
}

void HoldemPlayMgr::FirstDataSetting(const Snapshot& data) {
  engine::Log::Debug("first data setting");
  if (CommunityCard* cc = m_CommunityCard.get()) cc->Init();
  if (BettingPanel* betting = m_Betting.get()) betting->TakeSnapshot(data);
  ShowPot(data.pot);
  // A table entered in mid-hand already has a pot, so its chips are drawn at once instead of
  // waiting for the next street.
  if (m_PotMoney != 0) PotChipEff();
}

// Stores what NewHistory reads later: the blind and dealer indices, the blind amounts and the pot.
// A snapshot therefore has to be applied here before its history entries are played, or they would
// act on the previous one's values.
void HoldemPlayMgr::DataSetting(const Snapshot& data) {
  MoneyEventSetting(data);
  ShowPot(data.pot);

  m_DealerIdx = data.buttonIdx;
  m_SmallBlindIdx = data.smallBlindIdx;
  m_SmallBlindMoney = data.smallBlind;
  m_BigBlindIdx = data.bigBlindIdx;
  m_BigBlindMoney = data.bigBlind;

  CommunityCard* cc = m_CommunityCard.get();
  if (data.community) {
    // Known cards only accumulate: the row is cleared by Init alone.
    for (size_t i = 0; cc && i < 5 && (*data.community)[i] != 0; ++i) cc->m_ComCardProgArr[i] = (*data.community)[i];
  }
  m_IsAdmin = data.master.has_value();
  if (cc && data.master) cc->SetAdminCard(std::span<const std::uint8_t>(*data.master));

  if (BettingPanel* betting = m_Betting.get()) betting->TakeSnapshot(data);
  const HoldemPlayerMgr* players = PlayerMgr();
  if (PeelPreview* peel = m_Peel.get(); peel && players) peel->TimeOut(data, players->m_MyPlayerIdx);
}

// The pot is held in the field, the label and the chip object; setting it through here keeps the
// three equal. No chips are drawn yet, that is left to PotChipEff.
void HoldemPlayMgr::ShowPot(std::uint64_t pot) {
  m_PotMoney = pot;
  SetText(m_PotMoneyText, TransformMoney::MoneyTransform(m_PotMoney));
  if (PotChipObject* chips = m_PotChipObj.get()) chips->m_PotMoney = m_PotMoney;
}

void HoldemPlayMgr::TurnWork(const Snapshot& data) {
  // The percentage becomes a fraction, 40 giving 0.4; the float divisor keeps it from being cut to
  // 0 by integer division.
  if (HoldemPlayerMgr* players = PlayerMgr()) players->SetBettingTimer(data.bettingUserIdx, data.leftPercent / 100.0f);
  if (PeelPreview* peel = m_Peel.get()) peel->RefreshFaces();
  if (BettingPanel* betting = m_Betting.get()) betting->TurnWork(data);
}

void HoldemPlayMgr::NewHistory(const GameData::GameHistoryData& data, const Snapshot& gameData) {
  engine::Log::Debug("NewHistory - " + std::string(WebSockClient::GameHistroyTypeName(data.type)));
  HoldemPlayerMgr* players = PlayerMgr();
  // Done for every entry, whatever its type, so a timer set by TurnWork has to come after the
  // entries of the same snapshot.
  if (players) players->SetBettingTimerInit();
  HoldemLogic* logic = m_Logic.get();
  switch (data.type) {
    case HistoryType::Start:
      // A Start that arrives while a hand is running is ignored; otherwise the cards would be
      // dealt a second time. The test for a logic also matters to StartHand, which uses it
      // unchecked.
      if (logic && !logic->m_IsGameStart) StartHand();
      break;
    case HistoryType::Blind:
      if (players) {
        // The entry itself is not consulted for the blinds: indices and amounts are those
        // DataSetting stored.
        players->SetBlindBet(m_SmallBlindIdx, m_SmallBlindMoney, m_BigBlindIdx, m_BigBlindMoney);
        players->SetDealerMarkActive(m_DealerIdx, true);
      }
      if (engine::Animator* ani = m_MoneyEventAni.get()) ani->SetBool("MoneyEvent", false);
      // The pot with the blinds in it is the baseline for the next street. If it stood at 150000
      // here and still does at the flop, PotChipCheck draws nothing; at 400000 it draws the chips
      // again.
      m_OldPotMoney = m_PotMoney;
      break;
    case HistoryType::Flob:
      ResetReadyBetting();
      // The blind and dealer marks belong to the first betting round only, so they go when the
      // flop comes.
      if (players) {
        players->UnactiveBlindIconAll();
        players->SetDealerMarkActive(m_DealerIdx, false);
      }
      PotChipCheck();
      break;
    case HistoryType::Turn:
    case HistoryType::River:
      ResetReadyBetting();
      PotChipCheck();
      break;
    case HistoryType::Result:
      ResultHand(gameData);
      break;
    default:
      break;  // the seats react to actions
  }
}

// Prepares everything the dealing routine relies on and starts that routine last. Needs a logic,
// which NewHistory has checked.
void HoldemPlayMgr::StartHand() {
  engine::Log::Debug("GameHistroyType.Star");
  HoldemLogic* logic = m_Logic.get();
  logic->m_IsGameStart = true;
  m_IsResult = false;
  m_IsExistAllinPlayer = false;
  ResetReadyBetting();
  if (CommunityCard* cc = m_CommunityCard.get()) cc->Init();

  GamePlayerInfo* self = PlayerSelf();
  PeelPreview* peel = m_Peel.get();
  // Decides where the local player's cards go, into the peel panel or to his seat. The steps below
  // and the dealing routine must all follow this one answer.
  const bool intoPeel = peel && peel->StartHand(self);
  if (HoldemPlayerMgr* players = PlayerMgr()) {
    for (size_t i = 0; i < players->m_Players.size(); ++i) {
      GamePlayerInfo* player = players->m_Players[i].get();
      if (!player) continue;
      // Index 0 is the local seat. When its cards are dealt into the panel they have no flight
      // from the start position, so they are not moved there.
      if (i > 0 || !intoPeel) player->SetHandCardMovingStartPos();
      if (UserSeat* seat = player->m_UserSeat.get()) seat->UnactiveBlindIcon();
    }
  }
  if (intoPeel) {
    peel->PreparePreview();
  } else if (self && self->m_UserSeat) {
    self->m_UserSeat->SetHandCardActive(true);
  }

  // Must follow the loop above: each flight begins wherever its card lies when the routine reaches
  // it, so the cards have to be at the start position by then.
  StartRoutine(HandCardSpreadWork(intoPeel), "HandCardSpreadWork");
  logic->requests().ShowCard(false);
  if (engine::Toggle* show = m_ShowHandCard.get()) show->SetIsOnWithoutNotify(false);

  if (m_IsMoneyEvent) {
    engine::Log::Debug("Money Event");
    SetText(m_MoneyEventName, std::to_string(m_MoneyEventMoney) + "%");
    if (engine::Animator* ani = m_MoneyEventAni.get()) ani->SetBool("MoneyEvent", true);
  }
}

// The jackpot and money-event fields of a snapshot.
void HoldemPlayMgr::MoneyEventSetting(const Snapshot& data) {
  m_IsMoneyEvent = data.eventStage;
  // Clamped before the cast, since a negative value would wrap to a huge unsigned one: -5 becomes
  // 0 instead of 18446744073709551611.
  m_MoneyEventMoney = static_cast<std::uint64_t>(std::max(data.eventValue, 0));
  if (data.jackpotUsers.empty()) {
    SetText(m_JackpotEventName, "");
    SetText(m_JackpotEventMoney, "");
    // Set anew from each snapshot; ResultHand reads it to choose between the jackpot and the
    // money-event banner.
    m_IsJackpotEvent = false;
  } else {
    std::string names;
    HoldemPlayerMgr* players = PlayerMgr();
    for (const auto& winner : data.jackpotUsers) {
      // A winner without an index, or one met while there is no seat manager, adds only the two
      // blanks.
      names += (players && winner.userIdx ? players->GetPlayerName(*winner.userIdx) : std::string()) + "  ";
    }
    SetText(m_JackpotEventName, names);
    SetText(m_JackpotEventMoney, data.jackpotUsers.back().money);
    m_IsJackpotEvent = true;
  }
  if (JackpotMoney* counter = m_JackpotMoney.get()) counter->SetJackpotMoney(data.jackpot);
}

void HoldemPlayMgr::ResetReadyBetting() {
  if (BettingPanel* betting = m_Betting.get()) betting->ResetReadyBetting(true);
}

// After a street: chips are drawn again only when the pot changed.
void HoldemPlayMgr::PotChipCheck() {
  if (m_OldPotMoney != m_PotMoney) PotChipEff();
  // Remembering the pot even when nothing was drawn makes the next street compare with this one.
  m_OldPotMoney = m_PotMoney;
}

// --- dealing and the pot

void HoldemPlayMgr::PotChipEff() { StartRoutine(PotChipDelay(), "PotChipDelay"); }

engine::Routine HoldemPlayMgr::PotChipDelay() {
  co_await engine::WaitSeconds(kPotChipDelay);
  table::PlaySound(SoundFXType::ChargeChip);
  if (PotChipObject* pot = m_PotChipObj.get()) {
    // Read after the wait, so an all-in noted during the delay still chooses the all-in pile.
    if (m_IsExistAllinPlayer) {
      pot->CreatePotChipAllin();
    } else {
      pot->CreatePotChipNormal();
    }
  }
}

engine::Routine HoldemPlayMgr::HandCardSpreadWork(bool bPreview) {
  // Two rounds, one card per dealt-to seat and round, kDealGap apart; seats not dealt to take
  // no time. With the preview, the local seat's cards are dealt into the panel and each becomes
  // its peel card once its round is over.
  for (int round = 1; round <= 2; ++round) {
    HoldemPlayerMgr* players = PlayerMgr();
    const size_t count = players ? players->m_Players.size() : 0;
    for (size_t i = 0; i < count; ++i) {
      // Looked up again because the manager or its list may have changed during the wait; count
      // dates from the start of the round, hence the second size test.
      players = PlayerMgr();
      if (!players || i >= players->m_Players.size()) break;
      GamePlayerInfo* player = players->m_Players[i].get();
      if (!player || !player->IsDealtTo()) continue;
      if (i == 0 && bPreview) {
        if (PeelPreview* peel = m_Peel.get()) peel->DealCard(round);
      } else if (UserSeat* seat = player->m_UserSeat.get()) {
        // The flight runs as its own routine, so the next card leaves after kDealGap whether or
        // not this one has landed.
        StartRoutine(CardMoveRoutine(round == 1 ? seat->m_HandCardObj1 : seat->m_HandCardObj2));
      }
      // Reached only for seats dealt to: six of them take twelve gaps over the two rounds.
      co_await engine::WaitSeconds(kDealGap);
    }
    if (PeelPreview* peel = m_Peel.get(); peel && bPreview) peel->RoundDealt(round);
  }
  co_await engine::NextFrame();
}

// Takes a Ref and fetches the card again after each frame, since it may be destroyed while the
// routine waits; a card that is gone ends the flight without a sound.
engine::Routine HoldemPlayMgr::CardMoveRoutine(engine::Ref<CardObject> card) {
  CardObject* c = card.get();
  if (!c) co_return;
  // In the seat's terms: a seat laid out again mid-flight takes its card along.
  const engine::Vec3 from = c->object().localPosition();
  float t = 0;
  while (t < 1) {
    // Scaled by the frame time, so a flight lasts about 1 / kCardFlightSpeed seconds at any frame
    // rate.
    t += kCardFlightSpeed * engine::Time::deltaTime();
    // The rest position is read each frame, so a change to it in mid-flight is followed.
    c->object().SetLocalPosition(Blend(from, c->m_Rest.local, t));
    co_await engine::NextFrame();
    c = card.get();
    if (!c) co_return;
  }
  table::PlaySound(SoundFXType::DealCard);
}

// --- the hand's end

void HoldemPlayMgr::ResultHand(const Snapshot& gameData) {
  if (PeelPreview* peel = m_Peel.get()) peel->SetActivePreviewPanel(false);
  engine::Log::Debug("GameHistroyType.Result");
  m_IsResult = true;
  // From here a new Start deals again, and a click on leave goes out at once instead of being
  // reserved.
  if (HoldemLogic* logic = m_Logic.get()) logic->m_IsGameStart = false;
  // The bets of the last round have had no street entry to draw them, so the comparison is made
  // once more before the baseline is cleared.
  if (m_OldPotMoney != m_PotMoney) PotChipEff();
  m_OldPotMoney = 0;
  // Turns a leave reserved during the hand into the countdown that Update runs; without one the
  // time set below has no effect.
  m_IsResultExit = m_IsExitWaiting;
  m_ResultTime = kResultExitSeconds;

  // A jackpot hand shows the jackpot banner alone.
  if (m_IsJackpotEvent) {
    table::PlaySound(SoundFXType::Spark);
    if (engine::Animator* ani = m_JackpotAni.get()) ani->SetTrigger("JackpotPlay");
    StartRoutine(JackpotEventAniDelay(kJackpotBannerSeconds), "JackpotEventAniDelay");
    return;
  }
  if (m_IsMoneyEvent) MoneyEventResult(gameData);
}

void HoldemPlayMgr::MoneyEventResult(const Snapshot& gameData) {
  const table::SnapshotSeat* winner = gameData.RankZero();
  // The banner needs the rank-zero seat with both its win and its stake; if either is absent the
  // hand ends without one.
  if (!winner || !winner->winMoney || !winner->totalBet) return;
  const auto text = MoneyEventExplanation(*winner->winMoney, *winner->totalBet, m_MoneyEventMoney);
  if (!text) {
    engine::Log::Debug("Money Event - no explanation for a win of " + std::to_string(*winner->winMoney) + " on a stake of " +
                       std::to_string(*winner->totalBet) + " at " + std::to_string(m_MoneyEventMoney) + "%");
    return;
  }
  // Replaces the percentage StartHand wrote to the same label; the next hand with a money event
  // writes it back.
  SetText(m_MoneyEventName, *text);
  table::PlaySound(SoundFXType::EventSound);
  if (engine::Animator* ani = m_MoneyEventAni.get()) ani->SetBool("MoneyEvent", true);
  StartRoutine(MoneyEventAniDelay(kMoneyEventBannerSeconds), "MoneyEventAniDelay");
}

engine::Routine HoldemPlayMgr::JackpotEventAniDelay(float delay) {
  co_await engine::WaitSeconds(delay);
  if (engine::Animator* ani = m_JackpotAni.get()) ani->SetTrigger("JackpotIdle");
}

engine::Routine HoldemPlayMgr::MoneyEventAniDelay(float delay) {
  co_await engine::WaitSeconds(delay);
  // The same switch that StartHand raises and the Blind entry lowers, so the opening and the
  // result banner share one animation.
  if (engine::Animator* ani = m_MoneyEventAni.get()) ani->SetBool("MoneyEvent", false);
}

void HoldemPlayMgr::StartResultMoneyRoutine(engine::Ref<engine::SceneObject> target) {
  StartRoutine(ResultMoneyRoutine(std::move(target)), "ResultMoneyRoutine");
}

// The winner's pile flies to the winner's picture, wherever the layout has it by then.
engine::Routine HoldemPlayMgr::ResultMoneyRoutine(engine::Ref<engine::SceneObject> target) {
  co_await engine::WaitSeconds(kResultMoneyDelay);
  // A copy of the winner's pile, full at once, in the middle; the pot empties as it leaves.
  engine::Ref<engine::SceneObject> copy;
  if (engine::SceneObject* pile = m_ResultMoneyObj.get()) {
    // Only the copy travels and is destroyed at the end; the original pile stays as the pattern
    // for the next win. Offsets and scale are reset first and the position is set last, so the
    // pile's place is what stands.
    engine::SceneObject& made = engine::Instantiate(*pile, pile->parent());
    made.SetActive(true);
    made.SetOffsetMin({0, 0});
    made.SetOffsetMax({0, 0});
    made.SetLocalScale({1, 1, 1});
    made.SetPosition(pile->position());
    if (PotChipObject* chips = made.GetComponent<PotChipObject>()) chips->PotChipNoMoving();
    copy = &made;
  }
  if (PotChipObject* pot = m_PotChipObj.get()) pot->ResetPotChip();
  table::PlaySound(SoundFXType::WinChip);
  // Without a pile to copy the pot is still emptied and the sound played; only the flight is left
  // out.
  if (!copy) co_return;

  const engine::Vec3 from = copy->position();
  for (float t = 0; t < 1;) {
    t += kResultMoneySpeed * engine::Time::deltaTime();
    // The target is read each frame, so a seat that moves is followed. If it is gone, both ends
    // are the starting point and the copy is shown there.
    copy->SetPosition(Blend(from, target ? target->position() : from, t));
    co_await engine::NextFrame();
    if (!copy) co_return;
  }
  engine::CanvasGroup* fade = copy->GetComponent<engine::CanvasGroup>();
  // The fade needs a CanvasGroup to act on the copy as a whole, so one is added when the pile has
  // none.
  if (!fade) fade = &copy->AddComponent<engine::CanvasGroup>();
  for (float t = 0; t < 1;) {
    t += kResultMoneySpeed * engine::Time::deltaTime();
    // The last step can carry t past 1; at 1.03 the alpha would be -0.03, so it is held at 0.
    fade->alpha = std::max(0.0f, 1.0f - t);
    co_await engine::NextFrame();
    // fade points into the copy, so the copy must be tested after each wait before fade is used
    // again.
    if (!copy) co_return;
  }
  engine::Destroy(*copy);
}

void HoldemPlayMgr::ResultExitWork() {
  m_ResultTime -= engine::Time::deltaTime();
  // Leaves once the time has run below zero; clearing the flag then stops Update from asking to
  // leave again every frame.
  if (m_ResultTime < 0) {
    ExitToLobby();
    m_IsResultExit = false;
  }
}

void HoldemPlayMgr::OnClick_ShowHandCard() {
  engine::Toggle* show = m_ShowHandCard.get();
  HoldemLogic* logic = m_Logic.get();
  if (!show || !logic) return;
  if (m_IsResult && show->isOn()) logic->requests().ShowCard(true);
  logic->requests().ShowCard(show->isOn());
}

// --- leaving

void HoldemPlayMgr::OnClick_RoomOut() { SetExitWaiting(); }

void HoldemPlayMgr::SetExitWaiting() {
  HoldemLogic* logic = m_Logic.get();
  if (!logic) return;
  GamePlayerInfo* self = PlayerSelf();
  // With no hand running, or with m_IsReadyUser set on the local player, there is nothing to wait
  // for and he leaves at once.
  if (!logic->m_IsGameStart || (self && self->m_IsReadyUser)) {
    ExitToLobby();
    return;
  }
  // During a hand a first click reserves the leave and a second cancels it. The server is told
  // each time, and ResultHand acts on the state it finds at the end.
  m_IsExitWaiting = !m_IsExitWaiting;
  logic->requests().ExitReady(m_IsExitWaiting);
}

void HoldemPlayMgr::ExitToLobby() {
  if (HoldemLogic* logic = m_Logic.get()) logic->ExitToLobby();
}

