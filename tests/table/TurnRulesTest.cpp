// What a turn offers, from a snapshot and the local user index, without a scene.

#include <gtest/gtest.h>

#include "table/TurnRules.h"

namespace {

using table::OfferTurn;
using table::SnapshotSeat;
using table::TableSnapshot;

// Checks the pure rules behind a turn: what may be checked, called or raised, the quick bets, the
// rounding of an amount, and what a pre-selection turns into. A small two-seat snapshot goes into
// OfferTurn, and the resulting offer is either compared directly or passed on to ShapeBet and
// PreselectedAction. No state is shared between the tests.
constexpr std::int32_t kMe = 9;

// The call is the level to match and myBet is what already lies in front of the player, so a call
// of 200 with 50 in leaves 150 to pay. The small blind of 50 is also the step that bets are
// rounded to.
TableSnapshot Table(std::uint64_t pot, std::uint64_t call, std::uint64_t myBet, std::uint64_t chips,
                    std::uint64_t minBet = 100, std::int32_t turn = kMe) {
  TableSnapshot t;
  t.smallBlind = 50;
  t.bigBlind = 100;
  t.pot = pot;
  t.call = call;
  t.minBet = minBet;
  t.bettingUserIdx = turn;
  SnapshotSeat me;
  me.userIdx = kMe;
  me.money = chips;
  me.nowBet = myBet;
  SnapshotSeat other;
  other.userIdx = 12;
  other.money = 5000;
  // The local player sits second, so the rules have to find him by user index and not take the
  // first seat.
  t.seats = {other, me};
  return t;
}

TEST(TurnRules, WhatATurnOffers) {
  const struct {
    const char* name;
    TableSnapshot table;
    std::int32_t me;
    // The two all-in flags are independent. With 200 chips and 200 to call, calling is all in, yet
    // the chips exceed the minimum bet of 100, so onlyAllIn is false. With exactly 100 chips and
    // nothing to call it is the other way round.
    bool myTurn, canCheck, canRaise, callIsAllIn, onlyAllIn;
    std::uint64_t toCall, minBet, maxBet;
  } cases[] = {
      {"nothing to call", Table(300, 0, 0, 1000), kMe, true, true, true, false, false, 0, 100, 1000},
      {"a bet to call", Table(300, 200, 50, 1000), kMe, true, false, true, false, false, 150, 100, 1000},
      {"the call takes every chip", Table(300, 200, 50, 100), kMe, true, false, false, true, true, 100, 100, 100},
      {"the call leaves exactly nothing", Table(300, 200, 0, 200), kMe, true, false, false, true, false, 200, 100, 200},
      {"chips below the minimum bet", Table(300, 0, 0, 80), kMe, true, true, true, false, true, 0, 80, 80},
      {"chips exactly the minimum", Table(300, 0, 0, 100), kMe, true, true, true, false, true, 0, 100, 100},
      {"someone else's turn", Table(300, 0, 0, 1000, 100, 12), kMe, false, true, true, false, false, 0, 100, 1000},
      {"not seated", Table(300, 0, 0, 1000, 100, 7), 7, false, false, false, false, false, 0, 0, 0},
      {"not known yet", Table(300, 0, 0, 1000, 100, -1), -1, false, false, false, false, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const table::TurnOffer o = OfferTurn(c.table, c.me);
    EXPECT_EQ(o.myTurn, c.myTurn);
    EXPECT_EQ(o.canCheck, c.canCheck);
    EXPECT_EQ(o.canRaise, c.canRaise);
    EXPECT_EQ(o.callIsAllIn, c.callIsAllIn);
    EXPECT_EQ(o.onlyAllIn, c.onlyAllIn);
    EXPECT_EQ(o.toCall, c.toCall);
    EXPECT_EQ(o.minBet, c.minBet);
    EXPECT_EQ(o.maxBet, c.maxBet);
  }
}

TEST(TurnRules, QuickBetsAreTheCallPlusAShareOfThePotAfterTheCall) {
  const struct {
    const char* name;
    TableSnapshot table;
    // Each is the call plus a share of the pot after the call. With 200 of 400 already in and a
    // pot of 1000, 200 remain to call and the pot becomes 1200, which gives 800, 1100 and 1400.
    // The result is then rounded and kept between the minimum bet and the player's chips.
    std::array<std::uint64_t, 3> quick;  // half, three quarters, pot
  } cases[] = {
      {"unopened pot", Table(1000, 0, 0, 10000), {500, 750, 1000}},
      // 400 to call; 1400 in the pot after it: a pot-sized raise puts in 1800.
      {"raised pot", Table(1000, 400, 0, 10000, 400), {1100, 1450, 1800}},
      {"part already in", Table(1000, 400, 200, 10000, 400), {800, 1100, 1400}},
      {"rounded to the small blind", Table(1010, 0, 0, 10000), {500, 750, 1000}},
      {"past the chips is all of them", Table(1000, 400, 0, 1500, 400), {1100, 1450, 1500}},
      {"below the minimum bet is the minimum", Table(100, 0, 0, 10000, 400), {400, 400, 400}},
      {"short stack: every quick bet is all in", Table(1000, 0, 0, 90), {90, 90, 90}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OfferTurn(c.table, kMe).quickBets, c.quick);
  }
}

TEST(TurnRules, ATypedOrChosenAmountIsRoundedAndKeptInBounds) {
  // The chips are deliberately no multiple of 50. An amount of 9,230,226 rounds up to 9,230,250,
  // which is more than he has, so all 9,230,230 are sent unrounded.
  const table::TurnOffer o = OfferTurn(Table(1000, 0, 0, 9'230'230, 100), kMe);
  const struct {
    // A double, so negative and huge amounts can be tried. 1e30 does not fit the integer type, so
    // it has to be limited before it is converted.
    double wanted;
    std::uint64_t sent;
  } cases[] = {
      {130, 150}, {124, 100}, {0, 100}, {-5, 100}, {9'230'208, 9'230'200},
      {9'230'226, 9'230'230},  // rounding up past the chips: all of them, exactly
      {9'230'230, 9'230'230}, {1e30, 9'230'230},
  };
  for (const auto& c : cases) EXPECT_EQ(table::ShapeBet(o, c.wanted), c.sent) << c.wanted;
}

TEST(TurnRules, PreSelectionsThatActWhenTheTurnComes) {
  // Here the player has matched the bet and owes nothing; in the next offer he still owes 150.
  // That difference alone turns CheckFold into a check or a fold.
  const table::TurnOffer even = OfferTurn(Table(300, 200, 200, 1000), kMe);
  const table::TurnOffer behind = OfferTurn(Table(300, 200, 50, 1000), kMe);
  const struct {
    BettingType ready;
    const table::TurnOffer& offer;
    // A pre-selected Check goes out as a Call when nothing is owed. Raise gives None, so it does
    // not act by itself when the turn comes.
    BettingType action;
  } cases[] = {
      {BettingType::CheckFold, even, BettingType::Check}, {BettingType::CheckFold, behind, BettingType::Fold},
      {BettingType::Check, even, BettingType::Call},      {BettingType::Call, behind, BettingType::Call},
      {BettingType::Fold, even, BettingType::Fold},       {BettingType::Allin, behind, BettingType::Allin},
      {BettingType::None, even, BettingType::None},       {BettingType::Raise, even, BettingType::None},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(table::PreselectedAction(c.ready, c.offer), c.action) << static_cast<int>(c.ready);
  }
}

}  // namespace
