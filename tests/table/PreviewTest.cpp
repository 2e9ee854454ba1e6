// The own-card preview: dealing into the panel, which card a drag peels, what a tap or an opened
// card does, and when the cards go home by themselves.

#include <gtest/gtest.h>

#include "engine/components/Layout.h"
#include "scenes/TableLayout.h"
#include "tests/table/TableTestSupport.h"

using namespace tabletest;

class Preview : public TableFixture {
 protected:
  void SetUp() override {
    Open();
    LogIn();
    peel->m_FlipHandCard->SetIsOnWithoutNotify(true);
  }

  Snap Table(const std::string& myState = "Betting") {
    TestSeat me, other;
    me.idx = kMe;
    me.hand = "SA/H10";
    me.state = myState;
    other.idx = 12;
    Snap snap;
    snap.seats = {me, other};
    return snap;
  }
  // A hand dealt into the preview, both peel cards on the panel.
  void Dealt() {
    Snap snap = Table();
    Apply(snap);
    snap.History(0, {"start/0/0"});
    Apply(snap);
    Step(1.0);
    ASSERT_TRUE(On(1));
    ASSERT_TRUE(On(2));
  }
  CardFlip& Card(int n) const {
    const engine::Ref<CardFlip>* cards[] = {&peel->m_PreviewCard1, &peel->m_PreviewCard2, &peel->m_PreviewCard3,
                                            &peel->m_PreviewCard4};
    return **cards[n - 1];
  }
  bool On(int n) const { return Card(n).BookPanel->activeSelf(); }
  void Peel(int n) {  // a completed peel
    Card(n).bFlipped = true;
    Card(n).OnFlipped.Invoke();
  }
  bool SeatCardShown(int n) const {
    return Shown(n == 1 ? seats[0].seat->m_HandCardObj1 : seats[0].seat->m_HandCardObj2);
  }
  // A point of the drag area, dx across from its middle.
  engine::PointerEvent At(float dx) {
    const engine::Vec3 area = Find("Canvas/PreviewCards")->position();
    engine::PointerEvent e;
    e.position = {area.x + dx, area.y};
    return e;
  }
};

TEST_F(Preview, TheHoleCardsAreDealtIntoThePanelAndBecomePeelCardsRoundByRound) {
  Snap snap = Table();
  Apply(snap);
  snap.History(0, {"start/0/0"});
  Apply(snap);
  EXPECT_TRUE(peel->bNeededShowPreviewCard);
  EXPECT_FALSE(play->isCardFlipDone);
  EXPECT_FALSE(SeatCardShown(1));
  EXPECT_TRUE(Shown(peel->m_MyHandCardPreviewPanel.get()));
  EXPECT_FALSE(On(1));
  Step(0.4);  // the first round: the local seat and one other
  EXPECT_TRUE(On(1));
  EXPECT_FALSE(Shown(peel->m_MyHandCardPreviewObj1));
  EXPECT_FALSE(On(2));
  Step(0.4);
  EXPECT_TRUE(On(2));
  EXPECT_FALSE(Shown(peel->m_MyHandCardPreviewPanel.get()));
  EXPECT_FALSE(On(3));
  EXPECT_FALSE(On(4));
}

TEST_F(Preview, APlayerWaitingForTheNextHandGetsNoPreview) {
  Snap snap = Table("ReadyUser");
  Apply(snap);
  snap.History(0, {"start/0/0"});
  Apply(snap);
  EXPECT_FALSE(peel->bNeededShowPreviewCard);
  EXPECT_TRUE(play->isCardFlipDone);
}

TEST_F(Preview, AnOpenedCardWaitsForTheOtherThenBothGoHome) {
  Dealt();
  Peel(1);
  EXPECT_TRUE(On(1)) << "stays open on the panel";
  EXPECT_FALSE(play->isCardFlipDone);
  Peel(2);
  // The second opening is what sends both cards home, so the first must not close anything on its
  // own.
  EXPECT_FALSE(On(1));
  EXPECT_FALSE(On(2));
  EXPECT_TRUE(play->isCardFlipDone);
  EXPECT_TRUE(SeatCardShown(1));
  EXPECT_TRUE(SeatCardShown(2));
  // The opened mark is cleared on the way home, so the card can be peeled again.
  EXPECT_FALSE(Card(1).bFlipped);
}

TEST_F(Preview, ATapTurnsACardSidewaysAndItsPeelSendsItHomeWhenTheOtherIsGone) {
  Dealt();
  peel->ReleasePreviewCard2();  // the second card already home
  EXPECT_TRUE(SeatCardShown(2));
  Card(1).OnMouseClick();  // a tap: away
  EXPECT_FALSE(On(1));
  EXPECT_TRUE(On(3));
  Peel(3);
  EXPECT_FALSE(On(3));
  EXPECT_TRUE(SeatCardShown(1));
  EXPECT_TRUE(play->isCardFlipDone);
}

// The window crosses the line between the layouts while the player drags a card's corner, both
// ways: the drag goes on or ends cleanly (no card left halfway, none still "dragging"), and once
// both are peeled the cards go home to the seat's place of the layout now in force.
class PreviewSwitch : public Preview, public ::testing::WithParamInterface<engine::LayoutKind> {};

TEST_P(PreviewSwitch, ALayoutSwitchMidDragLeavesNoCardHalfwayAndTheCardsGoHomeInTheNewLayout) {
  const engine::LayoutKind to = GetParam();
  if (to == engine::LayoutKind::Tall) engine::SwitchLayout(*engine, engine::LayoutKind::Wide);
  Dealt();
  peel->onPreviewCardBeginDrag(At(100));
  ASSERT_TRUE(Card(2).pageDragging);
  engine::PointerEvent e = At(100);
  e.position.y += 60;
  peel->onPreviewCardDrag(e);
  ASSERT_TRUE(engine::SwitchLayout(*engine, to));
  Step(0.1);
  e = At(100);
  e.position.y += 120;  // the drag goes on over the panel where it now stands
  peel->onPreviewCardDrag(e);
  peel->onPreviewCardEndDrag();
  Step(1.0);
  EXPECT_EQ(peel->cardDragging, 0);
  EXPECT_FALSE(Card(2).pageDragging);

  Peel(1);
  Peel(2);
  Step(1.0);
  EXPECT_TRUE(play->isCardFlipDone);
  namespace L = scenes::table_layout;
  const L::SeatPlaces places = L::PlacesOf(to == engine::LayoutKind::Wide ? L::kWideSeats[0] : L::kSeats[0]);
  for (int n : {1, 2}) {
    EXPECT_TRUE(SeatCardShown(n));
    const CardObject& card = *(n == 1 ? seats[0].seat->m_HandCardObj1 : seats[0].seat->m_HandCardObj2);
    EXPECT_NEAR(card.object().anchoredPosition().x, places.hand[n - 1].x, 0.01f) << n;
    EXPECT_NEAR(card.object().anchoredPosition().y, places.hand[n - 1].y, 0.01f) << n;
  }
}
INSTANTIATE_TEST_SUITE_P(Layouts, PreviewSwitch, ::testing::Values(engine::LayoutKind::Wide, engine::LayoutKind::Tall),
                         [](const auto& info) { return info.param == engine::LayoutKind::Wide ? "ToWide" : "ToTall"; });

TEST_F(Preview, TheDragAreasHalvesChooseTheCard) {
  Dealt();
  peel->onPreviewCardBeginDrag(At(-100));
  EXPECT_EQ(peel->cardDragging, 1);
  peel->onPreviewCardEndDrag();
  EXPECT_EQ(peel->cardDragging, 0);
  peel->onPreviewCardBeginDrag(At(100));
  EXPECT_EQ(peel->cardDragging, 2);
  peel->onPreviewCardEndDrag();
  peel->ReleasePreviewCard1();
  peel->onPreviewCardBeginDrag(At(-100));
  EXPECT_EQ(peel->cardDragging, 2) << "the left half takes the second card once the first is home";
}

TEST_F(Preview, AnActionEndsTheSqueezeAndShowsTheSeatsCards) {
  Dealt();
  Apply(Table().Set("bettinguseridx", "9").History(0, {"start/0/0"}));
  peel->onPreviewCardBeginDrag(At(100));
  ASSERT_TRUE(Card(2).pageDragging);
  betting->OnClick_Fold();
  Frame();  // the action goes out a frame later, and closes the preview
  EXPECT_EQ(peel->cardDragging, 0);
  EXPECT_FALSE(Card(2).pageDragging);
  EXPECT_TRUE(play->isCardFlipDone);
  EXPECT_TRUE(SeatCardShown(1));
  EXPECT_FALSE(On(2));
}

TEST_F(Preview, TheCardsGoHomeWhenLessThanAQuarterOfTheTurnIsLeft) {
  Dealt();
  Snap snap = Table();
  // The entry keeps number 0 and is therefore not handled again; only the turn data differ from
  // the dealt hand.
  snap.History(0, {"start/0/0"});
  // The values 30 and 24 lie on either side of the limit: the first leaves the cards on the panel,
  // the second sends them home unopened.
  snap.Set("bettinguseridx", "9").Set("bettinglefttime", "30");
  Apply(snap);
  EXPECT_FALSE(play->isCardFlipDone);
  EXPECT_TRUE(On(1));
  snap.Set("bettinglefttime", "24");
  Apply(snap);
  EXPECT_TRUE(play->isCardFlipDone);
  EXPECT_FALSE(On(1));
  EXPECT_FALSE(On(2));
  EXPECT_TRUE(SeatCardShown(1));
  EXPECT_TRUE(SeatCardShown(2));
}
