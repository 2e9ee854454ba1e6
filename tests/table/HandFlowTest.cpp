// The table manager's hand flow: dealing, the community record, pot chips and leaving.

#include <cmath>
#include <gtest/gtest.h>

#include "tests/table/TableTestSupport.h"

using namespace tabletest;

namespace {

// On its resting place, to a rounding of the seat's transform.
bool AtRest(const CardObject& card) {
  // Compares x and y within 0.01 and leaves z out, so a card on its place at another depth still
  // counts.
  const engine::Vec3 at = card.object().position(), rest = card.RestPosition();
  return std::abs(at.x - rest.x) < 0.01f && std::abs(at.y - rest.y) < 0.01f;
}

TestSeat Player(int idx, std::string state = "Betting") {
  TestSeat s;
  s.idx = idx;
  s.nick = "p" + std::to_string(idx);
  s.state = std::move(state);
  return s;
}

}  // namespace

class HandFlow : public TableFixture {
 protected:
  void SetUp() override {
    Open();
    LogIn();
  }
  // A hand in progress with the local player and three others, the second one waiting.
  Snap Table() {
    Snap snap;
    // The order matters: the tests address seats by index, so seats 0, 2 and 3 play and seat 1
    // sits the hand out.
    snap.seats = {Player(kMe), Player(12, "ReadyUser"), Player(13), Player(14)};
    snap.seats[0]->hand = "SA/H10";
    return snap;
  }
};

TEST_F(HandFlow, DealsOneCardPerSeat0_2sApartAndSkipsTheWaitingSeat) {
  Snap snap = Table();
  // Applied once without history, so that the start entry below arrives as a new one at a table
  // already seated.
  Apply(snap);
  snap.History(0, {"start/0/0"});
  const double start = engine->time();
  Apply(snap);

  struct Watch {
    engine::Ref<CardObject> card;
    double expected;  // seconds after the start; < 0: never dealt
    engine::Vec3 startPos;
    // Stays negative until the card is first seen off its start point; a card that is never dealt
    // keeps -1.
    double departed = -1;
  };
  std::vector<Watch> watch;
  auto add = [&](int seat, int card, double expected) {
    const auto& ref = card == 1 ? seats[seat].seat->m_HandCardObj1 : seats[seat].seat->m_HandCardObj2;
    watch.push_back({ref, expected, CanvasMovingStartPos(nullptr, 1.2f, 0)});
  };
  // Two rounds over the three playing seats, 0.2 s a card: seat 3's second card is the sixth, so
  // it leaves at 5 * 0.2 = 1.0 s.
  add(0, 1, 0.0), add(2, 1, 0.2), add(3, 1, 0.4), add(0, 2, 0.6), add(2, 2, 0.8), add(3, 2, 1.0);
  add(1, 1, -1), add(1, 2, -1);
  auto look = [&] {
    for (auto& w : watch) {
      const engine::Vec3 p = w.card->object().position();
      if (w.departed < 0 && (p.x != w.startPos.x || p.y != w.startPos.y)) w.departed = engine->time() - start;
    }
  };
  // Looked at before the first frame as well, since the first card is due at 0.0 and would
  // otherwise be booked a frame late.
  look();
  for (int i = 0; i < 40; ++i) {
    Frame();
    look();
  }
  for (const auto& w : watch) {
    if (w.expected < 0) {
      EXPECT_LT(w.departed, 0) << "the waiting seat gets no card";
    } else {
      EXPECT_NEAR(w.departed, w.expected, 1e-6) << w.card->object().Path();
      EXPECT_TRUE(AtRest(*w.card)) << "landed";
    }
  }
  EXPECT_EQ(Played("DealCard"), 6u);

  // A second start within the running hand deals nothing.
  snap.History(0, {"start/0/0", "start/0/0"});
  Apply(snap);
  Frame();
  // Dealing again would have taken the card off its place.
  EXPECT_TRUE(AtRest(*seats[0].seat->m_HandCardObj1));
  EXPECT_TRUE(log.Contains("NewHistory - Start"));
}

TEST_F(HandFlow, CommunityRecordTakesTheLeadingCardsAndKeepsTheRest) {
  Snap snap = Table();
  Apply(snap);
  community->m_ComCardProgArr = {1, 2, 3, 4, 5};
  snap.Set("oncard", "SA/H10");
  Apply(snap);
  // SA becomes 78 = 4 * 16 + 14 and H10 becomes 58 = 3 * 16 + 10; the record holds two cards, so
  // the last three slots keep 3, 4 and 5.
  EXPECT_EQ(community->m_ComCardProgArr, (std::array<std::uint8_t, 5>{78, 58, 3, 4, 5}));
}

TEST_F(HandFlow, PotChipsAreDrawnAfterAStreetOnlyWhenThePotChanged) {
  Snap snap = Table();
  Apply(snap);
  snap.Set("pot", "150").History(0, {"start/0/0", "blind/0/0"});
  Apply(snap);
  snap.History(0, {"start/0/0", "blind/0/0", "flob/0/0"});
  Apply(snap);
  Step(1.0);
  EXPECT_EQ(Played("ChargeChip"), 0u) << "the pot is what was drawn at the blinds";

  snap.Set("pot", "350").History(0, {"start/0/0", "blind/0/0", "flob/0/0", "turn/0/0"});
  Apply(snap);
  // With the pot up from 150 to 350 the sound is due between 0.75 and 0.85 s after the snapshot;
  // the two steps bracket it.
  Step(0.75);
  EXPECT_EQ(Played("ChargeChip"), 0u);
  Step(0.1);
  EXPECT_EQ(Played("ChargeChip"), 1u);
  EXPECT_EQ(pot->m_ChipCount1, 1);
}

struct LeaveCase {
  const char* name;
  bool handRunning;
  bool iWait;     // the local player waits for the next hand
  int presses;
  // Expected requests in order, "gamedata" left out; a second press during a hand takes the
  // reservation back with {"exitready", 0}.
  std::vector<Sent> sent;
  bool leavesAtOnce;
};

class Leave : public HandFlow, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(Leave, TheButtonReservesDuringAHandAndLeavesOtherwise) {
  const LeaveCase& c = GetParam();
  Snap snap = Table();
  if (c.iWait) snap.seats[0]->state = "ReadyUser";
  Apply(snap);
  if (c.handRunning) {
    snap.History(0, {"start/0/0"});
    Apply(snap);
  }
  // Drops what was sent before the presses, so that the list holds what the button caused.
  requests->sent.clear();
  for (int i = 0; i < c.presses; ++i) play->OnClick_RoomOut();
  std::vector<Sent> sent;
  for (const auto& s : requests->sent) {
    if (s.what != "gamedata") sent.push_back(s);
  }
  EXPECT_EQ(sent, c.sent);
  Frame();
  EXPECT_EQ(Scene(), c.leavesAtOnce ? "3_LobbyHoldem" : "4_HoldemPlay");
}

INSTANTIATE_TEST_SUITE_P(
    Table, Leave,
    ::testing::Values(LeaveCase{"TwiceDuringAHand", true, false, 2, {{"exitready", 1}, {"exitready", 0}}, false},
                      LeaveCase{"NoHand", false, false, 1, {{"roomout", 0}}, true},
                      LeaveCase{"WaitingForTheNextHand", true, true, 1, {{"roomout", 0}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandFlow, AReservedLeaveTakesThePlayerOut7sAfterTheResult) {
  Snap snap = Table();
  Apply(snap);
  snap.History(0, {"start/0/0"});
  Apply(snap);
  play->OnClick_RoomOut();
  snap.History(0, {"start/0/0", "result/0/0"});
  Apply(snap);
  // The wait counts from the result, not from the press: nothing at 6.9 s, one "roomout" by 7.1 s.
  Step(6.9);
  EXPECT_TRUE(requests->Of("roomout").empty());
  Step(0.2);
  EXPECT_EQ(requests->Of("roomout").size(), 1u);
  Frame();
  EXPECT_EQ(Scene(), "3_LobbyHoldem");
}
