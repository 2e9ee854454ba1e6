/*
 * Copies one seat of a snapshot into plain fields and then onto the UserSeat that draws it.
 * SetData is the way in: an unoccupied seat goes to SetEmpty, any other to ApplySeat, which fills
 * the fields before it touches the screen. The two rank-text methods take no snapshot; they read
 * the cards stored here, so they have to run after SetData for the same snapshot. Table-wide state
 * such as the showdown flag comes from HoldemLogic, and each lookup copes with that instance or
 * its managers being absent.
 */
#include "table/GamePlayerInfo.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <vector>

#include "cards/BettingMoneyEff.h"
#include "cards/CardMgr.h"
#include "cards/CardObject.h"
#include "cards/CommunityCard.h"
#include "cards/UserBlindIcon.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/components/Graphic.h"
#include "table/HoldemLogic.h"
#include "table/HoldemPlayMgr.h"
#include "table/HoldemPlayerMgr.h"
#include "table/UserSeat.h"

namespace {

void ShowCode(const engine::Ref<CardObject>& card, std::uint8_t code) {
  if (CardObject* c = card.get()) {
    c->SetCardSprite(static_cast<CardShapeType>(CardMgr::GetCardType(code)), CardMgr::GetCardNum(code));
  }
}

// A Call with nothing bet in this round is shown as a check. States without a case, ReadyUser
// among them, give None, so an old mark is replaced.
BettingType StateMark(table::SeatState state, std::uint64_t nowBet) {
  switch (state) {
    case table::SeatState::Betting: return BettingType::Raise;
    case table::SeatState::Call: return nowBet != 0 ? BettingType::Call : BettingType::Check;
    case table::SeatState::Fold: return BettingType::Fold;
    case table::SeatState::AllIn: return BettingType::Allin;
    default: return BettingType::None;
  }
}

}  // namespace

// A seat assigned beforehand is kept. The back pointer lets the UserSeat reach this player.
void GamePlayerInfo::Awake() {
  if (!m_UserSeat) m_UserSeat = object().GetComponent<UserSeat>();
  if (UserSeat* seat = m_UserSeat.get()) seat->m_Player = this;
}

void GamePlayerInfo::SetData(const table::SnapshotSeat& data) {
  if (!data.IsOccupied()) {
    SetEmpty();
    return;
  }
  ApplySeat(data);
}

// Of the fields here only m_PlayerIdx is reset; money, cards and flags keep their last values, so
// ask IsOccupied before reading them.
void GamePlayerInfo::SetEmpty() {
  m_PlayerIdx = -1;
  UserSeat* seat = m_UserSeat.get();
  if (!seat) return;
  seat->SetUserName("");
  if (seat->m_UserMoneyText) seat->m_UserMoneyText->text.clear();
  seat->m_AvataIdx = -1;
  seat->SetAvata(-1, false);
  seat->SetHandCardActive(false);
  seat->SetAdminHandCardActive(false);
  seat->SetAllinMark(false);
  if (seat->m_RankOfCardObj) seat->m_RankOfCardObj->SetActive(false);
  if (seat->m_ResultMarkObj) seat->m_ResultMarkObj->SetActive(false);
  seat->SetExitWatingBar(false);
  seat->SetBettingState(BettingType::None);
  if (UserBlindIcon* icon = seat->m_UserBlindIcon.get()) icon->IconInit();
  if (BettingMoneyEff* eff = seat->m_BettingMoneyEff.get()) eff->ResetBettingChips();
  seat->ReadyBetting();
}

void GamePlayerInfo::ApplySeat(const table::SnapshotSeat& data) {
  UserSeat* seat = m_UserSeat.get();
  HoldemLogic* logic = HoldemLogic::Instance();
  const HoldemPlayMgr* play = logic ? logic->m_PlayMgr.get() : nullptr;
  const HoldemPlayerMgr* players = logic ? logic->m_PlayerMgr.get() : nullptr;

  // userIdx is dereferenced without a test, which relies on SetData having turned unoccupied seats
  // away.
  m_PlayerIdx = *data.userIdx;
  m_IsFold = data.IsFold();
  m_IsReadyUser = data.state == table::SeatState::ReadyUser;
  m_UserMoney = data.money;
  m_BettedMoney = data.nowBet;
  m_IsShowCard = data.showCard;
  m_HandCard1 = data.handCard[0];
  m_HandCard2 = data.handCard[1];
  // A missing result becomes five zeros, which SetResultRankData takes as no hand.
  m_ResultCard = data.resultCard.value_or(table::BoardCodes{});
  m_Rank = data.rank;
  m_WinMoney = data.winMoney.value_or(0);
  // The fields above are stored even when there is no seat to draw on.
  if (!seat) return;

  if (m_IsReadyUser) seat->SetHandCardActive(false);
  seat->SetUserName(data.nick);
  seat->SetMoney(m_UserMoney);
  seat->m_AvataIdx = data.avatar;
  seat->SetAvata(data.avatar, m_IsFold);
  seat->SetExitWatingBar(data.exitReady);
  ShowCode(seat->m_HandCardObj1, m_HandCard1);
  ShowCode(seat->m_HandCardObj2, m_HandCard2);
  SetAdminHandCard(0, m_HandCard1);
  SetAdminHandCard(1, m_HandCard2);
  // The admin cards get their sprites in any case; this alone decides whether they show, and
  // without a play manager they stay hidden.
  seat->SetAdminHandCardActive(play && play->m_IsAdmin);

  // The cards turn face up once the server says the hand goes to a showdown (as of the
  // previous snapshot: the flag follows after every seat).
  if (play && !play->m_IsResult && logic->m_IsGameStart && m_HandCard1 != 0 && m_HandCard2 != 0 && players &&
      players->m_IsShowDown) {
    // A play manager is found only through logic, so the condition can read m_IsGameStart without
    // testing logic again. Both codes must be nonzero, or there is nothing to turn up.
    seat->SetShowdown();
  }
  seat->SetBettingState(StateMark(data.state, m_BettedMoney));
}

void GamePlayerInfo::SetHandCard1(std::uint8_t card) {
  m_HandCard1 = card;
  if (UserSeat* seat = m_UserSeat.get()) ShowCode(seat->m_HandCardObj1, card);
}

void GamePlayerInfo::SetHandCard2(std::uint8_t card) {
  m_HandCard2 = card;
  if (UserSeat* seat = m_UserSeat.get()) ShowCode(seat->m_HandCardObj2, card);
}

// Changes the sprite alone and stores nothing; an index other than 0 means the second card.
void GamePlayerInfo::SetAdminHandCard(int idx, std::uint8_t card) {
  UserSeat* seat = m_UserSeat.get();
  if (!seat) return;
  ShowCode(idx == 0 ? seat->m_AdminHandCard1 : seat->m_AdminHandCard2, card);
}

void GamePlayerInfo::SetHandCardMovingStartPos() {
  UserSeat* seat = m_UserSeat.get();
  if (!seat) return;
  if (CardObject* c = seat->m_HandCardObj1.get()) c->SetCardMovingStartPos(HoldemPlayMgr::kDealStartHeight);
  if (CardObject* c = seat->m_HandCardObj2.get()) c->SetCardMovingStartPos(HoldemPlayMgr::kDealStartHeight);
}

void GamePlayerInfo::SetCardRankText() {
  UserSeat* seat = m_UserSeat.get();
  if (!seat || !seat->m_RankOfCardText) return;
  std::string text;
  HoldemLogic* logic = HoldemLogic::Instance();
  const HoldemPlayMgr* play = logic ? logic->m_PlayMgr.get() : nullptr;
  const HoldemPlayerMgr* players = logic ? logic->m_PlayerMgr.get() : nullptr;
  // A folded player skips this block, and the empty text still goes to the seat, wiping an earlier
  // name.
  if (!m_IsFold) {
    // The known community cards, then the hole cards; cards not dealt yet are left out.
    std::vector<std::uint8_t> cards;
    if (const CommunityCard* cc = play ? play->m_CommunityCard.get() : nullptr) {
      for (std::uint8_t c : cc->m_ComCardProgArr) {
        if (c != 0) cards.push_back(c);
      }
    }
    for (std::uint8_t c : {m_HandCard1, m_HandCard2}) {
      if (c != 0) cards.push_back(c);
    }
    // One entry per card but at least five: two hole cards alone give five entries, a full seven
    // give seven.
    std::vector<std::uint8_t> used(std::max<size_t>(cards.size(), 5));
    text = std::string(CardData::GetScoreString(cards, used));
    // At a showdown this label is blanked; SetResultRankData writes the final name.
    if (players && players->m_IsShowDown) text.clear();
    // The squeeze reveals the cards slowly: their hand's name waits until it is over.
    if (play && !play->isCardFlipDone) text.clear();
  }
  seat->SetRankOfCard(text);
}

void GamePlayerInfo::SetResultRankData() {
  // A seat without a result hand (none sent, or cut short) has no name to show.
  std::string text;
  // One zero among the five is enough to leave the text empty.
  if (std::find(m_ResultCard.begin(), m_ResultCard.end(), 0) == m_ResultCard.end()) {
    // A copy goes in as the second argument, so nothing written through it reaches m_ResultCard.
    std::array<std::uint8_t, 5> used = m_ResultCard;
    text = CardData::GetResultScoreString(m_ResultCard, used);
  }
  // Both labels are written even when the text is empty, so the previous hand's name does not
  // linger.
  if (UserSeat* seat = m_UserSeat.get()) {
    if (seat->m_RankOfCardText) seat->m_RankOfCardText->text = text;
    if (seat->m_ResultRank) seat->m_ResultRank->text = text;
  }
}
