// The peel preview: dealing into the panel, the peel cards' faces, which card a drag peels, and
// the cards' way home.
#include "table/HoldemPlayMgrPreview.h"

#include <algorithm>
#include <array>

#include "cards/CardFlip.h"
#include "cards/CardMgr.h"
#include "cards/CardObject.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/components/Graphic.h"
#include "engine/components/Selectable.h"
#include "table/GamePlayerInfo.h"
#include "table/HoldemPlayMgr.h"
#include "table/HoldemPlayerMgr.h"
#include "table/TableDisplay.h"
#include "table/TableSound.h"
#include "table/UserSeat.h"

using table::Blend;
using table::SetActive;
using table::SetObjectActive;

namespace {

// A peel card counts as on the panel only while its BookPanel object is active; a missing card or
// a missing panel counts as off, so the callers need no null checks.
bool IsOn(const engine::Ref<CardFlip>& card) { return card && card->BookPanel && card->BookPanel->activeSelf(); }
bool IsFlipped(const engine::Ref<CardFlip>& card) { return card && card->bFlipped; }
void Switch(const engine::Ref<CardFlip>& card, bool on) {
  if (CardFlip* c = card.get()) c->SetActive(on);
}

}  // namespace

void PeelPreview::Awake() {
  SetActive(m_MyHandCardPreviewPanel, false);
  SetObjectActive(m_MyHandCardPreviewObj1, false);
  SetObjectActive(m_MyHandCardPreviewObj2, false);
  ConnectPreviewCards();
}

GamePlayerInfo* PeelPreview::PlayerSelf() const { return m_Play ? m_Play->PlayerSelf() : nullptr; }

// The flag lives with the table flow, where the scene's drag area reads it.
bool PeelPreview::Done() const { return !m_Play || m_Play->isCardFlipDone; }

// Setting the value the flag already has does nothing, so closing a peel twice is harmless and the
// rank text is refreshed only when the state really changes.
void PeelPreview::SetDone(bool done) {
  HoldemPlayMgr* play = m_Play.get();
  if (!play || play->isCardFlipDone == done) return;
  play->isCardFlipDone = done;
  if (GamePlayerInfo* self = PlayerSelf()) self->SetCardRankText();  // hidden while the peel runs
}

// Decides whether this hand is dealt into the preview: the four peel cards must exist, the option
// toggle must be on, and the local seat must be known and not a ready user. The done flag is left
// alone here; PreparePreview clears it.
bool PeelPreview::StartHand(const GamePlayerInfo* self) {
  const engine::Toggle* flip = m_FlipHandCard.get();
  bNeededShowPreviewCard = PreviewAvailable() && flip && flip->isOn() && self && !self->m_IsReadyUser;
  if (!bNeededShowPreviewCard) SetActive(m_MyHandCardPreviewPanel, false);
  // Done whatever the answer, so no peel card from the previous hand stays on the panel.
  for (int number = 1; number <= 4; ++number) Switch(PreviewCard(number), false);
  return bNeededShowPreviewCard;
}

// The flight starts from wherever the dealing card stands, so PreparePreview has to place and
// shrink it first. Round 1 is the first hole card, any other value the second.
void PeelPreview::DealCard(int round) {
  StartRoutine(PreviewCardMoveRoutine(round == 1 ? m_MyHandCardPreviewObj1 : m_MyHandCardPreviewObj2));
}

// The flown card gives way to its upright peel card. Hiding the dealing card keeps its transform,
// which ReleasePreviewCard later reads as the starting point of the flight home.
void PeelPreview::RoundDealt(int round) {
  SetObjectActive(round == 1 ? m_MyHandCardPreviewObj1 : m_MyHandCardPreviewObj2, false);
  if (round == 2) SetActive(m_MyHandCardPreviewPanel, false);
  Switch(round == 1 ? m_PreviewCard1 : m_PreviewCard2, true);
}

bool PeelPreview::PreviewAvailable() const {
  return m_PreviewCard1 && m_PreviewCard2 && m_PreviewCard3 && m_PreviewCard4;
}

// Cards 1 and 2 are the upright cards of hand cards 1 and 2; 3 and 4 are the same two sideways.
// The arithmetic elsewhere rests on this numbering: for a hand card h, h + 2 is its sideways card,
// 3 - h the other upright and 5 - h the other sideways. Any number outside 1 to 3 gives card 4, so
// callers check the range first.
const engine::Ref<CardFlip>& PeelPreview::PreviewCard(int number) const {
  switch (number) {
    case 1:
      return m_PreviewCard1;
    case 2:
      return m_PreviewCard2;
    case 3:
      return m_PreviewCard3;
    default:
      return m_PreviewCard4;
  }
}

void PeelPreview::ConnectPreviewCards() {
  engine::Ref<PeelPreview> self(this);
  using Handler = void (PeelPreview::*)();
  auto connect = [&self](const engine::Ref<CardFlip>& card, Handler away, Handler flipped) {
    CardFlip* c = card.get();
    if (!c) return;
    // The listener keeps its own copy of the reference and asks it at each call, because the local
    // one ends with this function. Listeners add up, so connecting twice would run each handler
    // twice.
    c->OnAway.AddListener([self, away] {
      if (PeelPreview* peel = self.get()) (peel->*away)();
    });
    c->OnFlipped.AddListener([self, flipped] {
      if (PeelPreview* peel = self.get()) (peel->*flipped)();
    });
    c->SetActive(false);
  };
  connect(m_PreviewCard1, &PeelPreview::HidePreviewCard1, &PeelPreview::FlippedPreviewCard1);
  connect(m_PreviewCard2, &PeelPreview::HidePreviewCard2, &PeelPreview::FlippedPreviewCard2);
  // The sideways cards share the flipped handlers of their upright twins, but their away event
  // differs: an upright card is replaced by its sideways twin, while a sideways card goes home.
  connect(m_PreviewCard3, &PeelPreview::ReleasePreviewCard1, &PeelPreview::FlippedPreviewCard1);
  connect(m_PreviewCard4, &PeelPreview::ReleasePreviewCard2, &PeelPreview::FlippedPreviewCard2);
}

// At the start of a hand dealt into the preview: the seat's cards hide, the panel shows with its
// two dealing cards small at the deal start point, and the peel cards take the hole cards' faces.
void PeelPreview::PreparePreview() {
  GamePlayerInfo* self = PlayerSelf();
  if (!self) return;
  if (UserSeat* seat = self->m_UserSeat.get()) seat->SetHandCardActive(false);
  SetActive(m_MyHandCardPreviewPanel, true);
  SetPreviewCard(m_PreviewCard1, self->m_HandCard1);
  SetPreviewCard(m_PreviewCard2, self->m_HandCard2);
  for (const auto* ref : {&m_MyHandCardPreviewObj1, &m_MyHandCardPreviewObj2}) {
    if (CardObject* card = ref->get()) {
      card->object().SetActive(true);
      card->SetCardMovingStartPos(HoldemPlayMgr::kDealStartHeight);
      card->SetCardMovingStartScale(kPreviewStartScale, kPreviewStartScale);
    }
  }
  // From here on RefreshFaces and the drag handlers respond, since both return at once while the
  // peel is done.
  SetDone(false);
}

void PeelPreview::RefreshFaces() {
  // The server may send the hole cards a snapshot after the hand started: the faces follow the
  // seat's cards for as long as the preview is open.
  GamePlayerInfo* self = PlayerSelf();
  if (Done() || !self) return;
  SetPreviewCard(m_PreviewCard1, self->m_HandCard1);
  SetPreviewCard(m_PreviewCard2, self->m_HandCard2);
  SetPreviewCard90(m_PreviewCard3, self->m_HandCard1);
  SetPreviewCard90(m_PreviewCard4, self->m_HandCard2);
}

void PeelPreview::SetPreviewCard(const engine::Ref<CardFlip>& obj, std::uint8_t card) {
  CardFlip* flip = obj.get();
  const CardMgr* cards = CardMgr::Instance();
  if (!flip || !cards) return;
  // Page 1 carries the face. The card byte is split into its type and number for the upright
  // picture, while the sideways picture is looked up by the whole byte.
  flip->bookPages[1] = cards->GetPreviewSpriteByShapeType(static_cast<CardShapeType>(CardMgr::GetCardType(card)),
                                                          CardMgr::GetCardNum(card));
}

void PeelPreview::SetPreviewCard90(const engine::Ref<CardFlip>& obj, std::uint8_t card) {
  CardFlip* flip = obj.get();
  const CardMgr* cards = CardMgr::Instance();
  if (!flip || !cards) return;
  flip->bookPages[1] = cards->GetSidewaysPreviewImage(card);
}

// Serves both the deal into the panel and the flight home. It runs in two legs, first the position
// and then the scale, each lasting about 1 / kPreviewFlightSpeed seconds, with the sound after
// both.
engine::Routine PeelPreview::PreviewCardMoveRoutine(engine::Ref<CardObject> card) {
  CardObject* c = card.get();
  if (!c) co_return;
  const engine::Vec3 from = c->object().localPosition();
  const engine::Vec3 fromScale = c->object().localScale();
  for (float t = 0; t < 1;) {
    t += kPreviewFlightSpeed * engine::Time::deltaTime();
    c->object().SetLocalPosition(Blend(from, c->m_Rest.local, t));
    co_await engine::NextFrame();
    // The card may have gone during the wait, so the pointer is fetched again after every frame
    // and the routine ends quietly when it is null.
    if (!(c = card.get())) co_return;
  }
  for (float t = 0; t < 1;) {
    t += kPreviewFlightSpeed * engine::Time::deltaTime();
    c->object().SetLocalScale(Blend(fromScale, c->m_InitScale, t));
    co_await engine::NextFrame();
    if (!(c = card.get())) co_return;
  }
  table::PlaySound(SoundFXType::DealCard);
}

// --- the drag area: its left half peels the first card, its right half the second

void PeelPreview::onPreviewCardBeginDrag(const engine::PointerEvent& e) {
  if (Done()) return;
  const engine::SceneObject* area = m_PreviewCardDragPanel.get();
  // The pointer is brought into the drag area's own space, where x = 0 is the dividing line.
  // Without an area x stays 0 and the drag counts as left.
  const float x = area ? area->worldToLocal().Apply(e.position).x : 0.0f;
  // The order of preference for each half: its own card upright, then sideways, then the other
  // hand card. With x = 40 and card 2 already turned sideways, 2 is off and 4 is taken; once the
  // second card has gone home, the same drag reaches card 1 or 3.
  static constexpr std::array<int, 4> kLeft{1, 3, 2, 4}, kRight{2, 4, 1, 3};
  for (int number : x <= 0 ? kLeft : kRight) {
    const engine::Ref<CardFlip>& card = PreviewCard(number);
    if (!IsOn(card)) continue;
    cardDragging = number;
    // Set before the drag starts, so the card does not begin with the point left by an earlier
    // drag.
    card->m_Pointer = e.position;
    card->OnMouseDragRightPage();
    return;
  }
}

void PeelPreview::onPreviewCardDrag(const engine::PointerEvent& e) {
  if (cardDragging < 1 || cardDragging > 4) return;
  if (CardFlip* card = PreviewCard(cardDragging).get()) card->m_Pointer = e.position;
}

void PeelPreview::onPreviewCardEndDrag() {
  if (cardDragging >= 1 && cardDragging <= 4) {
    if (CardFlip* card = PreviewCard(cardDragging).get(); card && card->interactable) card->ReleasePage();
  }
  // Cleared even when the card was not interactable and its page was not released; 0 means no card
  // is being dragged, and later drag events are then ignored.
  cardDragging = 0;
}

void PeelPreview::OnClick_PreviewHandCardObj() { SetActivePreviewPanel(false); }

// --- a tap turns an upright card sideways; a completed peel may send the cards home

void PeelPreview::HidePreviewCard1() {
  Switch(m_PreviewCard1, false);
  // The sideways card gets its face before it is switched on, so it never appears with an older
  // one.
  if (GamePlayerInfo* self = PlayerSelf()) SetPreviewCard90(m_PreviewCard3, self->m_HandCard1);
  Switch(m_PreviewCard3, true);
}

void PeelPreview::HidePreviewCard2() {
  Switch(m_PreviewCard2, false);
  if (GamePlayerInfo* self = PlayerSelf()) SetPreviewCard90(m_PreviewCard4, self->m_HandCard2);
  Switch(m_PreviewCard4, true);
}

void PeelPreview::FlippedPreviewCard1() { FlippedPreviewCard(1); }
void PeelPreview::FlippedPreviewCard2() { FlippedPreviewCard(2); }

// Hand card `hand` was opened (upright or sideways): alone on the panel it goes home; with the
// other card opened too, both go; otherwise it waits on the panel for the other one.
void PeelPreview::FlippedPreviewCard(int hand) {
  // For hand 1 these are cards 2 and 4, for hand 2 cards 1 and 3. When the other card is on but
  // not yet opened, neither branch below runs; this card's bFlipped stays set, and the other
  // card's handler finds it later.
  const engine::Ref<CardFlip>& otherUpright = PreviewCard(3 - hand);
  const engine::Ref<CardFlip>& otherSideways = PreviewCard(5 - hand);
  if (!IsOn(otherUpright) && !IsOn(otherSideways)) {
    ReleasePreviewCard(hand);
  } else if (IsFlipped(otherUpright) || IsFlipped(otherSideways)) {
    ReleasePreviewCard1();
    ReleasePreviewCard2();
  }
}

void PeelPreview::ReleasePreviewCard1() { ReleasePreviewCard(1); }
void PeelPreview::ReleasePreviewCard2() { ReleasePreviewCard(2); }

// Hand card `hand` (1 or 2) leaves the panel and flies home to the seat, face up.
void PeelPreview::ReleasePreviewCard(int hand) {
  const engine::Ref<CardFlip>& upright = PreviewCard(hand);
  const engine::Ref<CardFlip>& sideways = PreviewCard(hand + 2);
  const engine::Ref<CardFlip>& otherUpright = PreviewCard(3 - hand);
  const engine::Ref<CardFlip>& otherSideways = PreviewCard(5 - hand);
  // Both forms go off before the other hand card is looked at. That ends the recursion below: the
  // inner call for the other card finds this one off and takes the first branch.
  Switch(upright, false);
  Switch(sideways, false);
  // With nothing left on the panel the peel is over. If the other card is still on and unopened,
  // the flag stays false and the peel goes on for that card alone.
  if (!IsOn(otherUpright) && !IsOn(otherSideways)) {
    SetDone(true);
  } else if (IsFlipped(otherUpright) || IsFlipped(otherSideways)) {
    ReleasePreviewCard(3 - hand);
    SetDone(true);
  }
  // Cleared only after the decisions above, so the next hand does not take this card for an opened
  // one.
  if (CardFlip* c = upright.get()) c->bFlipped = false;
  if (CardFlip* c = sideways.get()) c->bFlipped = false;

  GamePlayerInfo* self = PlayerSelf();
  UserSeat* seat = self ? self->m_UserSeat.get() : nullptr;
  // Without a seat the panel state is already settled and only the flight is left out.
  if (!seat) return;
  const engine::Ref<CardObject>& home = hand == 1 ? seat->m_HandCardObj1 : seat->m_HandCardObj2;
  const engine::Ref<CardObject>& preview = hand == 1 ? m_MyHandCardPreviewObj1 : m_MyHandCardPreviewObj2;
  if (CardObject* card = home.get()) {
    if (const CardObject* from = preview.get()) {
      // The seat's card is put where the preview card stands, in world position, and then flies to
      // its own rest position and scale.
      card->object().SetPosition(from->object().position());
      card->object().SetLocalScale(from->object().localScale());
    }
    StartRoutine(PreviewCardMoveRoutine(home));
  }
  seat->SetHandCardActiveByNum(hand);
}

// --- closing

void PeelPreview::TimeOut(const Snapshot& data, std::int32_t me) {
  if (Done() || me == -1) return;
  if (data.bettingUserIdx != me) return;
  // The percentage becomes a share before the comparison, so 40 left is 0.4; while the share is at
  // or above the limit the peel may go on.
  if (data.leftPercent / 100.0f >= kPreviewTimeOut) return;
  if (IsOn(m_PreviewCard1) || IsOn(m_PreviewCard3)) ReleasePreviewCard1();
  // Looked at afresh after the first release, which may already have sent an opened second card
  // home.
  if (IsOn(m_PreviewCard2) || IsOn(m_PreviewCard4)) ReleasePreviewCard2();
  // Also ends a peel with no peel card on the panel yet, as when the cards are still being dealt.
  SetDone(true);
}

void PeelPreview::SetActivePreviewPanel(bool bActive) {
  if (!bActive) {
    SetDone(true);
    // A page still held is let go while its card is on, before the loop below switches the cards
    // off.
    if (cardDragging >= 1 && cardDragging <= 4) {
      if (CardFlip* card = PreviewCard(cardDragging).get(); card && card->interactable) card->ReleasePage();
    }
    cardDragging = 0;
  }
  // The seat's own cards and the peel cards are shown in turn, never both by this call. Closing
  // this way shows the seat's cards at once, without the flight home.
  if (GamePlayerInfo* self = PlayerSelf(); self && self->m_UserSeat) self->m_UserSeat->SetHandCardActive(!bActive);
  for (int number = 1; number <= 4; ++number) Switch(PreviewCard(number), bActive);
}
