/*
 * Draws one seat by switching scene objects on and off and writing texts and sprites. InitData
 * brings the seat back to its empty look; the setters then change one element each during a hand.
 * The result methods reuse one mark: they show it, choose which of its animation, rank and money
 * parts are visible, and copy the hand cards' current sprites into it. Whether a seat is folded or
 * empty is read from m_Player at the moment of the call, so the player record must be up to date
 * first.
 */
#include "table/UserSeat.h"

#include "cards/BettingMoneyEff.h"
#include "cards/BettingTimer.h"
#include "cards/CardMgr.h"
#include "cards/CardObject.h"
#include "cards/UserBlindIcon.h"
#include "engine/SceneObject.h"
#include "engine/components/Animator.h"
#include "engine/components/Graphic.h"
#include "table/GamePlayerInfo.h"
#include "table/HoldemLogic.h"
#include "table/HoldemPlayerMgr.h"
#include "table/TableDisplay.h"
#include "ui/TransformMoney.h"

using table::SetActive;
using table::SetObjectActive;
using table::SetText;

namespace {

// The part that holds a result text: its parent, or the text's own object at the root.
void SetPartActive(const engine::Ref<engine::Text>& text, bool active) {
  if (engine::Text* t = text.get()) {
    engine::SceneObject* part = t->object().parent() ? t->object().parent() : &t->object();
    part->SetActive(active);
  }
}

void ShowSprite(const engine::Ref<CardObject>& card, const engine::Sprite& sprite) {
  if (CardObject* c = card.get(); c && c->m_Img) c->m_Img->sprite = sprite;
}

// A missing card or image yields an empty sprite, which a copy then writes over the target's old
// picture.
engine::Sprite ShownSprite(const engine::Ref<CardObject>& card) {
  const CardObject* c = card.get();
  return c && c->m_Img ? c->m_Img->sprite : engine::Sprite();
}

}  // namespace

void UserSeat::Start() {
  if (!m_ResultAni && m_ResultMarkObj) {
    if (auto* ani = m_ResultMarkObj->GetComponentInChildren<engine::Animator>(true)) m_ResultAni = &ani->object();
  }
}

void UserSeat::Update() {
  // The backing follows the avatar's own active flag every frame, so the methods that show or hide
  // the avatar leave it alone.
  if (engine::Image* avata = m_Avata.get()) SetActive(m_AvataBack, avata->object().activeSelf());
}

bool UserSeat::Folded() const { return m_Player && m_Player->m_IsFold; }
// A seat with no player record counts as empty, and by Folded as not folded.
bool UserSeat::Empty() const { return !m_Player || !m_Player->IsOccupied(); }

void UserSeat::InitData() {
  SetText(m_UserNameText, "");
  // Cleared directly rather than through SetMoney, since an amount of 0 there would switch the
  // all-in mark on.
  SetText(m_UserMoneyText, "");
  SetObjectActive(m_Avata, false);
  SetActive(m_AvataCover, false);
  m_AvataIdx = -1;
  SetHandCardActive(false);
  SetActive(m_ResultMarkObj, false);
  SetActive(m_ExitWaitingBar, false);
  if (UserBlindIcon* icon = m_UserBlindIcon.get()) icon->IconInit();
  if (BettingMoneyEff* eff = m_BettingMoneyEff.get()) eff->ResetBettingChips();
  SetAllinMark(false);
  SetText(m_RankOfCardText, "");
  SetActive(m_RankOfCardObj, false);
  ReadyBetting();
  SetBettingState(BettingType::None);
}

void UserSeat::SetUserName(const std::string& name) { SetText(m_UserNameText, name); }

void UserSeat::SetAvata(std::int32_t idx, bool isFold) {
  engine::Image* avata = m_Avata.get();
  // Without the cover nothing is done at all, not even hiding the avatar for a negative index.
  if (!avata || !m_AvataCover) return;
  if (idx < 0) {
    avata->object().SetActive(false);
    // An emptied seat must not keep a partly run turn ring.
    if (BettingTimer* timer = m_BettingTimer.get()) timer->SetTimerPer(0);
    return;
  }
  avata->object().SetActive(true);
  HoldemLogic* logic = HoldemLogic::Instance();
  HoldemPlayerMgr* players = logic ? logic->m_PlayerMgr.get() : nullptr;
  // With no player manager or no sprite source the avatar is still shown, but with an empty
  // sprite.
  avata->sprite = players && players->m_GetAvataSprite ? players->m_GetAvataSprite(idx) : engine::Sprite();
  m_AvataCover->SetActive(isFold);
}

void UserSeat::SetHandCardActive(bool isActive) {
  SetObjectActive(m_HandCardObj1, isActive);
  SetObjectActive(m_HandCardObj2, isActive);
}

// Any number other than 1 means the second card. This only shows a card; hiding goes through
// SetHandCardActive.
void UserSeat::SetHandCardActiveByNum(int num) { SetObjectActive(num == 1 ? m_HandCardObj1 : m_HandCardObj2, true); }

void UserSeat::SetAdminHandCardActive(bool isActive) {
  SetObjectActive(m_AdminHandCard1, isActive);
  SetObjectActive(m_AdminHandCard2, isActive);
}

void UserSeat::SetAllinMark(bool isAllin) {
  SetObjectActive(m_AllinMark, isAllin);
  // The flag is kept even when the scene has no mark to show.
  m_IsAllin = isAllin;
}

void UserSeat::SetRankOfCard(const std::string& text) {
  if (!m_RankOfCardObj || !m_RankOfCardText) return;
  HoldemLogic* logic = HoldemLogic::Instance();
  // Outside a running game the call is dropped, even one with an empty text meant to clear the
  // label. InitData writes the label directly and so clears it at any time.
  if (!logic || !logic->m_IsGameStart) return;
  m_RankOfCardObj->SetActive(!text.empty());
  m_RankOfCardText->text = text;
}

void UserSeat::SetBetMoney(const std::string& betMoneyString, bool isActive) {
  if (!m_BetMoneyBar || !m_BetMoneyText) return;
  m_BetMoneyBar->SetActive(isActive);
  m_BetMoneyText->text = betMoneyString;
}

void UserSeat::ReadyBetting() { SetBetMoney("", false); }

void UserSeat::SetBettingMoney(std::uint64_t betMoney) {
  // Nothing bet in this round (a check): no bar reading "0", which a player takes for a bet.
  if (betMoney == 0) {
    ReadyBetting();
    return;
  }
  if (m_BetMoneyText) SetBetMoney(TransformMoney::MoneyTransform(betMoney, false), true);
  // Without a player record the effect is told that 0 chips remain.
  if (BettingMoneyEff* eff = m_BettingMoneyEff.get()) eff->BettingEff(betMoney, m_Player ? m_Player->m_UserMoney : 0);
}

void UserSeat::SetMoney(std::uint64_t money) {
  // Shows the chips only: the game state that follows from them is the managers' (no chips left
  // marks an all-in pot in the seat manager).
  SetAllinMark(money == 0);
  SetText(m_UserMoneyText, TransformMoney::MoneyTransform(money, false));
}

void UserSeat::SetBettingState(BettingType type) {
  // All four marks go off first, so at most one is lit afterwards.
  SetActive(m_CallState, false);
  SetActive(m_CheckState, false);
  SetActive(m_RaiseState, false);
  SetActive(m_FoldState, false);
  switch (type) {
    case BettingType::Fold:
      SetActive(m_FoldState, true);
      // Only the label's object is hidden; its text stays, and a later SetRankOfCard with a name
      // would show it again.
      SetActive(m_RankOfCardObj, false);
      UnactiveBlindIcon();
      break;
    case BettingType::Check:
      SetActive(m_CheckState, true);
      break;
    case BettingType::Call:
      SetActive(m_CallState, true);
      break;
    case BettingType::Raise:
      SetActive(m_RaiseState, true);
      break;
    default:
      break;  // all in shows through the money; none and check/fold show no mark
  }
}

void UserSeat::SetActiveDLMark(bool isActive) {
  if (UserBlindIcon* icon = m_UserBlindIcon.get()) SetActive(icon->m_DL, isActive);
}

void UserSeat::SetBlindIcon(int type) {
  if (UserBlindIcon* icon = m_UserBlindIcon.get()) icon->SetActiveBlindIcon(type, true);
}

void UserSeat::UnactiveBlindIcon() {
  if (UserBlindIcon* icon = m_UserBlindIcon.get()) icon->UnactiveBlindIcon();
}

void UserSeat::SetExitWatingBar(bool isActive) { SetActive(m_ExitWaitingBar, isActive); }

// Copies pictures, not card codes: the hand cards must already show their faces, and a card still
// face down is copied face down.
void UserSeat::CopyCardsToResultMark() {
  ShowSprite(m_ResultHandCard1, ShownSprite(m_HandCardObj1));
  ShowSprite(m_ResultHandCard2, ShownSprite(m_HandCardObj2));
}

void UserSeat::ShowResultRank() {
  if (m_Player) m_Player->SetResultRankData();
  // The text is tested after SetResultRankData, so what that call leaves in it decides whether the
  // part is visible.
  if (m_ResultRank) SetPartActive(m_ResultRank, !m_ResultRank->text.empty());
}

void UserSeat::SetResultParts(bool ani, bool rank, bool money) {
  SetActive(m_ResultAni, ani);
  SetPartActive(m_ResultRank, rank);
  SetPartActive(m_ResultMoney, money);
}

void UserSeat::SetActiveResultMarkObj(const std::string& resultMoney) {
  if (!m_ResultMarkObj) return;
  m_ResultMarkObj->SetActive(true);
  SetResultParts(true, true, true);
  SetText(m_ResultMoney, resultMoney);

  // Counts the players still holding cards. With six seated and five folded it is 1 and the hand
  // was won without a showdown; with two or more the cards are shown. A missing logic or player
  // manager leaves 0, which is treated like a win by folds.
  int inHand = 0;
  HoldemLogic* logic = HoldemLogic::Instance();
  if (HoldemPlayerMgr* players = logic ? logic->m_PlayerMgr.get() : nullptr) {
    for (const auto& ref : players->m_Players) {
      if (const GamePlayerInfo* p = ref.get(); p && p->IsOccupied() && !p->m_IsFold) ++inHand;
    }
  }
  if (inHand > 1) {
    CopyCardsToResultMark();
    ShowResultRank();
    return;
  }
  // Everyone else folded: the winner's cards stay his own.
  if (m_IsMySeat) {
    CopyCardsToResultMark();
  } else {
    const CardMgr* cards = CardMgr::Instance();
    const engine::Sprite back = cards ? cards->m_BackSprite : engine::Sprite();
    ShowSprite(m_ResultHandCard1, back);
    ShowSprite(m_ResultHandCard2, back);
  }
  // No hand was shown: no hand name, and no placeholder behind the hidden label.
  SetText(m_ResultRank, "");
  SetPartActive(m_ResultRank, false);
}

void UserSeat::SetActiveResultMarkNotWinner() {
  // A folded or empty seat gets no loser's mark, so its cards are not revealed by the result.
  if (Folded() || Empty() || !m_ResultMarkObj) return;
  m_ResultMarkObj->SetActive(true);
  // The rank part is switched on here only provisionally; ShowResultRank below hides it again if
  // there is no name.
  SetResultParts(false, true, false);
  CopyCardsToResultMark();
  ShowResultRank();
}

void UserSeat::SetShowdown() {
  if (Folded() || Empty() || !m_ResultMarkObj) return;
  m_ResultMarkObj->SetActive(true);
  SetResultParts(false, false, false);
  // The mark takes over from the hand cards, which are hidden once their sprites have been copied.
  CopyCardsToResultMark();
  SetHandCardActive(false);
}

void UserSeat::SetShowResultMarkNotWinner() {
  // Folded seats are let through here, unlike in the other two methods for non-winners, so a
  // player who folded can still show his cards.
  if (Empty() || !m_ResultMarkObj) return;
  m_ResultMarkObj->SetActive(true);
  // For a seat that did not fold, the animation, rank and money parts keep the state an earlier
  // result call gave them.
  if (Folded()) {
    SetActive(m_ResultAni, false);
    SetPartActive(m_ResultMoney, false);
    SetText(m_ResultRank, "");
    SetPartActive(m_ResultRank, false);  // a folded hand has no name to read
  }
  CopyCardsToResultMark();
}
