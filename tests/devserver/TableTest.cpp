#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "devserver/holdem/Table.h"

namespace devserver {
namespace {

using namespace std::chrono_literals;

constexpr UserId A = 11, B = 22, C = 33, D = 44;

std::array<Card, 2> Hole(const std::string& text) {
  std::istringstream in(text);
  std::string a, b;
  in >> a >> b;
  return {*ParseCard(a), *ParseCard(b)};
}

Table::Deal MakeDeal(const std::map<int, std::string>& holes, const std::string& board) {
  Table::Deal deal;
  for (const auto& [seat, text] : holes) deal.hole[static_cast<size_t>(seat)] = Hole(text);
  std::istringstream in(board);
  std::string card;
  for (size_t i = 0; in >> card; ++i) deal.board[i] = *ParseCard(card);
  return deal;
}

class TableTest : public ::testing::Test {
 protected:
  static TableConfig SmallTable() {
    TableConfig c;
    c.name = "test room";
    c.smallBlind = 50;
    c.bigBlind = 100;
    c.minWallet = 100;
    c.eventPermille = 0;
    c.jackpotFeedBasisPoints = 0;
    c.times.turn = 10s;
    c.times.pause = 5s;
    c.times.start = 1s;
    c.times.dealPerPlayer = 0us;
    c.times.street = 0us;
    return c;
  }

  void Open(TableConfig config = SmallTable()) {
    table = std::make_unique<Table>(std::move(config), accounts);
    total = Total();
  }
  void Seat(UserId user, Money wallet, int seat) {
    ASSERT_TRUE(accounts.Open({user, "p" + std::to_string(user), 0, wallet, 0}));
    ASSERT_EQ(table->Sit(user, seat), TableError::None);
  }
  Money Total() const { return accounts.Total() + table->ChipsOnTable(); }
  Money Wallet(UserId user) const { return accounts.Find(user)->wallet; }

  // Runs the clock through waits until someone has to act or the hand is over.
  void Settle() {
    while (table->Phase() == TablePhase::Hand && table->TurnUser() == kNoUser)
      table->Advance(table->TimeToNextEvent());
  }
  // From the pause before a hand to its first turn.
  void StartHand() {
    ASSERT_EQ(table->Phase(), TablePhase::Pause);
    table->Advance(table->TimeToNextEvent());
    ASSERT_EQ(table->Phase(), TablePhase::Hand);
    Settle();
  }
  void Do(UserId user, BetKind kind, Money amount = 0) {
    ASSERT_EQ(table->TurnUser(), user);
    ASSERT_EQ(table->Act(user, kind, amount), TableError::None);
    Settle();
    ASSERT_EQ(table->CheckInvariants(), "");
    ASSERT_EQ(Total(), total);
  }
  // Checks (or calls) around the table until the hand ends.
  void CheckDown() {
    for (int i = 0; i < 40 && table->Phase() == TablePhase::Hand; ++i) Do(table->TurnUser(), BetKind::Call);
    ASSERT_EQ(table->Phase(), TablePhase::Pause);
  }
  TableSnapshot Snap(UserId viewer = kNoUser) const { return table->Snapshot(viewer); }
  static const SeatView& At(const TableSnapshot& s, int seat) { return s.seat[static_cast<size_t>(seat)]; }

  Accounts accounts{1'000'000'000};
  std::unique_ptr<Table> table;
  Money total = 0;
};

TEST_F(TableTest, HeadsUpHandFromBlindsToShowdown) {
  Open();
  Seat(A, 1000, 0);
  Seat(B, 1000, 1);
  EXPECT_EQ(Wallet(A), 0);  // the chips are at the table now
  ASSERT_TRUE(table->SetNextDeal(MakeDeal({{0, "SA SK"}, {1, "H2 D7"}}, "C3 D9 HJ S4 C8")));
  StartHand();

  TableSnapshot s = Snap(A);
  EXPECT_EQ(s.roomname, "test room");
  EXPECT_EQ(s.button, A);  // heads-up the button posts the small blind and acts first
  EXPECT_EQ(s.sbidx, A);
  EXPECT_EQ(s.bbidx, B);
  EXPECT_EQ(s.sb, 50);
  EXPECT_EQ(s.bb, 100);
  EXPECT_EQ(s.pot, 150);
  EXPECT_EQ(s.call, 100);
  EXPECT_EQ(s.bettinguseridx, A);
  EXPECT_DOUBLE_EQ(s.bettinglefttime, 100.0);
  EXPECT_EQ(s.minbettingmoney, 150);
  EXPECT_EQ(s.delaytime, 0);
  EXPECT_EQ(s.oncard, "");
  ASSERT_EQ(s.seat.size(), 9u);
  EXPECT_EQ(At(s, 0).money, 950);
  EXPECT_EQ(At(s, 0).nowbet, 50);
  EXPECT_EQ(At(s, 1).nowbet, 100);
  EXPECT_EQ(At(s, 0).handcard, "SA/SK");
  EXPECT_EQ(At(s, 1).handcard, "");
  EXPECT_EQ(At(s, 0).state, "None");
  EXPECT_EQ(At(s, 0).rank, -1);
  EXPECT_FALSE(At(s, 2).idx.has_value());
  EXPECT_EQ(s.srchistory, 0);
  EXPECT_EQ(s.history, (std::vector<std::string>{"start/0/0", "blind/22/100"}));

  Do(A, BetKind::Call);
  EXPECT_EQ(At(Snap(), 0).state, "Call");
  Do(B, BetKind::Call);  // the big blind checks
  s = Snap(B);
  EXPECT_EQ(s.oncard, "C3/D9/HJ");
  EXPECT_EQ(s.call, 0);
  EXPECT_EQ(s.pot, 200);
  EXPECT_EQ(s.bettinguseridx, B);  // after the flop the big blind acts first
  EXPECT_EQ(At(s, 0).nowbet, 0);
  EXPECT_EQ(At(s, 0).totbet, 100);

  Do(B, BetKind::Bet, 200);
  s = Snap(A);
  EXPECT_EQ(At(s, 1).state, "Betting");
  EXPECT_EQ(s.call, 200);
  EXPECT_EQ(s.minbettingmoney, 400);
  EXPECT_EQ(table->Act(A, BetKind::Bet, 399), TableError::BadAmount);
  Do(A, BetKind::Bet, 400);
  Do(B, BetKind::Call);
  CheckDown();

  s = Snap(B);
  EXPECT_TRUE(s.showdown);
  EXPECT_EQ(At(s, 0).handcard, "SA/SK");
  EXPECT_EQ(At(s, 0).rank, 0);
  EXPECT_EQ(At(s, 0).winmoney, 1000);
  EXPECT_EQ(At(s, 0).resultname, "High Card");
  EXPECT_EQ(At(s, 0).resultcard, "SA/SK/HJ/D9/C8");
  EXPECT_EQ(At(s, 0).money, 1500);
  EXPECT_EQ(At(s, 1).rank, 1);
  EXPECT_EQ(At(s, 1).winmoney, -1);
  EXPECT_EQ(At(s, 1).resultcard, "HJ/D9/C8/D7/S4");
  EXPECT_EQ(At(s, 1).money, 500);
  EXPECT_EQ(s.pot, 1000);
  EXPECT_EQ(s.bettinguseridx, kNoUser);
  EXPECT_EQ(s.delaytime, 5000);
  EXPECT_EQ(s.srchistory, 10);
  EXPECT_EQ(s.history, (std::vector<std::string>{"call/11/0", "river/0/0", "call/22/0", "call/11/0",
                                                 "result/11/1000"}));
  EXPECT_EQ(table->HandsPlayed(), 1);

  table->Advance(2500ms);
  EXPECT_EQ(Snap().delaytime, 2500);
  table->Advance(2500ms);  // the pause ends: the next hand, numbered from 0 again, button moved
  s = Snap();
  EXPECT_EQ(s.delaytime, 0);
  EXPECT_EQ(s.button, B);
  EXPECT_EQ(s.srchistory, 0);
  // The start stands alone while the cards are dealt (a client shows a money event's banner
  // then); the blinds' entry follows with the first turn.
  EXPECT_EQ(s.history, (std::vector<std::string>{"start/0/0"}));
  Settle();
  EXPECT_EQ(Snap().history, (std::vector<std::string>{"start/0/0", "blind/11/100"}));
  EXPECT_EQ(At(s, 0).rank, -1);
  EXPECT_EQ(At(s, 0).resultcard, "");
  EXPECT_FALSE(s.showdown);
  EXPECT_EQ(Total(), total);
}

TEST_F(TableTest, MinimumRaisesAndAWinWithoutShowdown) {
  Open();
  Seat(1, 10000, 0);
  Seat(2, 10000, 1);
  Seat(3, 10000, 2);
  StartHand();
  EXPECT_EQ(Snap().minbettingmoney, 200);  // the call plus one big blind
  Do(1, BetKind::Bet, 300);
  EXPECT_EQ(Snap().minbettingmoney, 450);  // small blind: 250 to call, then the raise of 200
  EXPECT_EQ(table->Act(2, BetKind::Bet, 449), TableError::BadAmount);
  Do(2, BetKind::Call);
  Do(3, BetKind::Bet, 800);  // to 900
  Do(1, BetKind::Fold);
  Do(2, BetKind::Fold);

  const TableSnapshot s = Snap(1);
  EXPECT_FALSE(s.showdown);
  EXPECT_EQ(s.pot, 1500);
  EXPECT_EQ(At(s, 2).winmoney, 1500);  // the raise nobody called comes back with the pot
  EXPECT_EQ(At(s, 2).totbet, 900);
  EXPECT_EQ(At(s, 2).money, 10600);
  EXPECT_EQ(At(s, 2).rank, 0);
  EXPECT_EQ(At(s, 2).handcard, "");  // no showdown: the winner's cards stay hidden
  EXPECT_EQ(At(s, 0).money, 9700);
  EXPECT_EQ(At(s, 0).rank, 1);
  EXPECT_EQ(At(s, 1).money, 9700);
  EXPECT_EQ(s.history.back(), "result/3/1500");
  EXPECT_EQ(s.history[s.history.size() - 2], "fold/2/0");
}

TEST_F(TableTest, AShortAllInDoesNotReopenTheBetting) {
  Open();
  Seat(1, 10000, 0);
  Seat(2, 10000, 1);
  Seat(3, 250, 2);
  StartHand();
  Do(1, BetKind::Bet, 200);
  Do(2, BetKind::Call);
  Do(3, BetKind::AllIn);  // to 250: a raise of 50, less than a full one
  EXPECT_FALSE(table->Turn(1).canRaise);
  EXPECT_EQ(table->Act(1, BetKind::Bet, 1000), TableError::RaiseClosed);
  EXPECT_EQ(table->Act(1, BetKind::AllIn), TableError::RaiseClosed);
  Do(1, BetKind::Call);
  EXPECT_EQ(table->Act(2, BetKind::Bet, 500), TableError::RaiseClosed);
  Do(2, BetKind::Call);
  const TableSnapshot s = Snap();
  EXPECT_EQ(std::count(s.oncard.begin(), s.oncard.end(), '/'), 2);  // the flop is out
  EXPECT_EQ(s.pot, 750);
  EXPECT_EQ(s.minbettingmoney, 100);
  EXPECT_TRUE(table->Turn(table->TurnUser()).canRaise);
}

TEST_F(TableTest, SidePotsForAllInsOfDifferentSizes) {
  struct Case {
    const char* name;
    std::array<const char*, 4> holes;
    std::array<Money, 4> chips;
    std::array<int, 4> ranks;
  };
  // Stacks 1000, 2500, 5000, 5000: a main pot of 4000, side pots of 4500 and 5000.
  const Case cases[] = {
      {"shortest best", {"SA HA", "SK HK", "SQ HQ", "S10 H10"}, {4000, 4500, 5000, 0}, {0, 1, 2, 3}},
      {"biggest best", {"SK HK", "SQ HQ", "S10 H10", "SA HA"}, {0, 0, 0, 13500}, {1, 2, 3, 0}},
      {"middle best", {"S10 H10", "SA HA", "SK HK", "SQ HQ"}, {0, 8500, 5000, 0}, {3, 0, 1, 2}},
      {"two tie on top", {"S10 H10", "SQ HQ", "DK CK", "SK HK"}, {0, 0, 6750, 6750}, {2, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    accounts = Accounts(1'000'000'000);
    Open();
    Seat(1, 1000, 0);
    Seat(2, 2500, 1);
    Seat(3, 5000, 2);
    Seat(4, 5000, 3);
    std::map<int, std::string> holes;
    for (int i = 0; i < 4; ++i) holes[i] = c.holes[static_cast<size_t>(i)];
    ASSERT_TRUE(table->SetNextDeal(MakeDeal(holes, "C2 D7 H9 SJ C4")));
    StartHand();
    Do(4, BetKind::AllIn);
    Do(1, BetKind::Call);
    Do(2, BetKind::Call);
    Do(3, BetKind::Call);
    ASSERT_EQ(table->Phase(), TablePhase::Pause);  // nobody could bet: the board ran out
    const TableSnapshot s = Snap(1);
    EXPECT_TRUE(s.showdown);
    EXPECT_EQ(s.pot, 13500);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(At(s, i).money, c.chips[static_cast<size_t>(i)]) << "seat " << i;
      EXPECT_EQ(At(s, i).rank, c.ranks[static_cast<size_t>(i)]) << "seat " << i;
      EXPECT_EQ(At(s, i).winmoney, c.chips[static_cast<size_t>(i)] == 0 ? -1 : c.chips[static_cast<size_t>(i)]);
      EXPECT_NE(At(s, i).handcard, "");  // all in: everyone's cards are up
    }
  }
}

TEST_F(TableTest, FoldedChipsStayInThePotsTheyWentInto) {
  struct Case {
    const char* name;
    const char* holeA;
    const char* holeB;
    std::array<Money, 3> chips;
  };
  // A is all in for 1000; B and C put in 3000 each, then C folds to B's flop bet, which comes
  // back uncalled. Main pot 3000 (A, B, C), side pot 4000 (B, C; only B still in).
  const Case cases[] = {
      {"short stack best", "SA HA", "SK HK", {3000, 11000, 7000}},
      {"big stack best", "SK HK", "SA HA", {0, 14000, 7000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    accounts = Accounts(1'000'000'000);
    Open();
    Seat(A, 1000, 0);
    Seat(B, 10000, 1);
    Seat(C, 10000, 2);
    ASSERT_TRUE(table->SetNextDeal(MakeDeal({{0, c.holeA}, {1, c.holeB}, {2, "SQ HQ"}}, "C2 D7 H9 SJ C4")));
    StartHand();
    Do(A, BetKind::AllIn);
    Do(B, BetKind::Bet, 2950);
    Do(C, BetKind::Call);
    Do(B, BetKind::Bet, 1000);
    Do(C, BetKind::Fold);
    ASSERT_EQ(table->Phase(), TablePhase::Pause);
    const TableSnapshot s = Snap();
    EXPECT_EQ(s.pot, 7000);
    EXPECT_EQ(At(s, 1).totbet, 3000);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(At(s, i).money, c.chips[static_cast<size_t>(i)]) << "seat " << i;
    EXPECT_EQ(At(s, 2).rank, 2);  // folded: after both hands still in
    EXPECT_EQ(At(s, 2).handcard, "");
  }
}

TEST_F(TableTest, SplitPotGivesTheOddChipLeftOfTheButton) {
  TableConfig config = SmallTable();
  config.smallBlind = 25;
  config.bigBlind = 50;
  Open(config);
  Seat(1, 1000, 0);
  Seat(2, 1000, 1);
  Seat(3, 1000, 2);
  // The board is a straight that both remaining players play.
  ASSERT_TRUE(table->SetNextDeal(MakeDeal({{0, "C2 D3"}, {1, "D4 C5"}, {2, "H2 S3"}}, "H10 SJ DQ HK CA")));
  StartHand();
  Do(1, BetKind::Call);
  Do(2, BetKind::Fold);
  CheckDown();
  const TableSnapshot s = Snap();
  EXPECT_EQ(s.pot, 125);
  EXPECT_EQ(At(s, 2).winmoney, 63);  // seat 2 is nearer the button's left than seat 0
  EXPECT_EQ(At(s, 0).winmoney, 62);
  EXPECT_EQ(At(s, 0).rank, 0);
  EXPECT_EQ(At(s, 2).rank, 0);
  EXPECT_EQ(At(s, 1).rank, 1);
  EXPECT_EQ(At(s, 0).resultname, "Straight");
  EXPECT_EQ(At(s, 0).money + At(s, 1).money + At(s, 2).money, 3000);
}

TEST_F(TableTest, TimeoutChecksWhenPossibleElseFolds) {
  Open();
  Seat(A, 1000, 0);
  Seat(B, 1000, 1);
  StartHand();
  table->Advance(5s);
  EXPECT_DOUBLE_EQ(Snap().bettinglefttime, 50.0);
  table->Advance(4999ms);
  EXPECT_EQ(table->TurnUser(), A);
  table->Advance(1ms);  // facing the big blind: fold
  EXPECT_EQ(table->Phase(), TablePhase::Pause);
  EXPECT_EQ(Snap().history.back(), "result/22/150");
  EXPECT_EQ(Snap().history[Snap().history.size() - 2], "fold/11/0");

  StartHand();  // the button moved: B posts the small blind and acts first
  Do(B, BetKind::Call);
  table->Advance(10s);  // nothing to call: check
  const TableSnapshot s = Snap();
  EXPECT_EQ(s.history[s.history.size() - 2], "call/11/0");
  EXPECT_EQ(s.history.back(), "flob/0/0");
  EXPECT_EQ(Total(), total);
}

TEST_F(TableTest, SpeedFactorShortensEveryTimer) {
  TableConfig config = SmallTable();
  config.speed = 4;
  Open(config);
  Seat(A, 1000, 0);
  Seat(B, 1000, 1);
  EXPECT_EQ(table->TimeToNextEvent(), 250ms);
  StartHand();
  table->Advance(2499ms);
  EXPECT_EQ(table->TurnUser(), A);
  table->Advance(1ms);
  EXPECT_EQ(table->Phase(), TablePhase::Pause);
  EXPECT_EQ(Snap().delaytime, 1250);
}

TEST_F(TableTest, LateComersWaitAsReadyUserUntilTheNextHand) {
  Open();
  Seat(A, 1000, 0);
  Seat(B, 1000, 1);
  StartHand();
  Seat(C, 2000, 4);
  TableSnapshot s = Snap(C);
  EXPECT_EQ(At(s, 4).idx, C);
  EXPECT_EQ(At(s, 4).state, "ReadyUser");
  EXPECT_EQ(At(s, 4).money, 2000);
  EXPECT_EQ(At(s, 4).handcard, "");
  EXPECT_EQ(table->Act(C, BetKind::Call), TableError::NotYourTurn);
  Do(A, BetKind::Fold);
  EXPECT_EQ(At(Snap(), 4).state, "ReadyUser");
  EXPECT_EQ(At(Snap(), 4).rank, -1);

  StartHand();
  s = Snap(C);
  EXPECT_EQ(At(s, 4).state, "None");
  EXPECT_NE(At(s, 4).handcard, "");
  EXPECT_EQ(s.button, B);
  EXPECT_EQ(s.sbidx, C);
  EXPECT_EQ(s.bbidx, A);
}

TEST_F(TableTest, LeavingMidHandFoldsAndReturnsTheRestAtOnce) {
  Open();
  Seat(A, 1000, 0);
  Seat(B, 1000, 1);
  Seat(C, 1000, 2);
  StartHand();  // button A, small blind B, big blind C; A to act
  ASSERT_EQ(table->Leave(B), TableError::None);
  EXPECT_EQ(Wallet(B), 950);  // the small blind stays in the pot
  TableSnapshot s = Snap();
  EXPECT_FALSE(At(s, 1).idx.has_value());
  EXPECT_EQ(s.pot, 150);
  EXPECT_EQ(s.history.back(), "fold/22/0");
  EXPECT_EQ(Total(), total);

  Seat(D, 500, 1);  // takes the free seat, waits for the next hand
  Do(A, BetKind::Call);
  Do(C, BetKind::Call);
  ASSERT_EQ(table->TurnUser(), C);
  ASSERT_EQ(table->Leave(C), TableError::None);  // on his turn: the last player wins
  EXPECT_EQ(Wallet(C), 900);
  s = Snap();
  EXPECT_EQ(table->Phase(), TablePhase::Pause);
  EXPECT_EQ(At(s, 0).winmoney, 250);
  EXPECT_EQ(At(s, 0).money, 1150);
  EXPECT_EQ(At(s, 1).state, "ReadyUser");
  EXPECT_EQ(Total(), total);
  EXPECT_EQ(table->CheckInvariants(), "");
}

TEST_F(TableTest, ExitReadyLeavesWhenTheNextHandStarts) {
  Open();
  Seat(A, 1000, 0);
  Seat(B, 1000, 1);
  Seat(C, 1000, 2);
  StartHand();
  ASSERT_EQ(table->ExitReady(C, true), TableError::None);
  ASSERT_EQ(table->ExitReady(B, true), TableError::None);
  ASSERT_EQ(table->ExitReady(B, false), TableError::None);  // changed his mind
  EXPECT_TRUE(At(Snap(), 2).exit);
  Do(A, BetKind::Fold);
  Do(B, BetKind::Fold);
  EXPECT_EQ(table->SeatOf(C), 2);  // still there for the result and the pause
  EXPECT_EQ(Wallet(C), 0);
  StartHand();
  EXPECT_FALSE(table->SeatOf(C).has_value());
  EXPECT_EQ(Wallet(C), 1050);
  EXPECT_EQ(table->SeatOf(B), 1);
  EXPECT_EQ(Total(), total);
}

TEST_F(TableTest, PlayersShortOfTheBigBlindAreNotDealtIn) {
  Open();
  Seat(A, 1000, 0);
  Seat(B, 1000, 1);
  Seat(C, 150, 2);
  ASSERT_TRUE(table->SetNextDeal(MakeDeal({{0, "SA HA"}, {1, "C2 D3"}, {2, "C7 D8"}}, "S2 H5 DJ CQ S9")));
  StartHand();
  Do(A, BetKind::Call);
  Do(B, BetKind::Fold);
  CheckDown();
  EXPECT_EQ(table->ChipsOf(C), 50);
  StartHand();
  const TableSnapshot s = Snap(C);
  EXPECT_EQ(At(s, 2).state, "ReadyUser");
  EXPECT_EQ(At(s, 2).handcard, "");
  EXPECT_EQ(s.button, B);  // heads-up between the two who can pay
  EXPECT_EQ(s.bbidx, A);
}

TEST_F(TableTest, RefusedInputChangesNothing) {
  Open();
  Seat(A, 1000, 0);
  Seat(B, 1000, 1);
  ASSERT_TRUE(accounts.Open({C, "pc", 0, 1000, 0}));  // not seated
  StartHand();  // A to act: 50 to call, a raise puts in at least 150, 950 chips

  struct Case {
    const char* name;
    UserId user;
    BetKind kind;
    Money amount;
    TableError error;
  };
  const Case cases[] = {
      {"out of turn", B, BetKind::Call, 0, TableError::NotYourTurn},
      {"out of turn raise", B, BetKind::Bet, 500, TableError::NotYourTurn},
      {"not seated", C, BetKind::Call, 0, TableError::NotSeated},
      {"unknown user", 999, BetKind::Fold, 0, TableError::NotSeated},
      {"no user", kNoUser, BetKind::Fold, 0, TableError::NotSeated},
      {"zero bet", A, BetKind::Bet, 0, TableError::BadAmount},
      {"negative bet", A, BetKind::Bet, -5, TableError::BadAmount},
      {"more than the stack", A, BetKind::Bet, 951, TableError::BadAmount},
      {"huge", A, BetKind::Bet, INT64_MAX, TableError::BadAmount},
      {"below a full raise", A, BetKind::Bet, 149, TableError::BadAmount},
      {"only the call", A, BetKind::Bet, 50, TableError::BadAmount},
      {"unknown kind", A, static_cast<BetKind>(99), 0, TableError::UnknownAction},
  };
  const TableSnapshot beforeA = Snap(A), beforeB = Snap(B), beforeAll = Snap();
  const std::uint64_t serial = table->TurnSerial();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(table->Act(c.user, c.kind, c.amount), c.error);
    EXPECT_EQ(Snap(A), beforeA);
    EXPECT_EQ(Snap(B), beforeB);
    EXPECT_EQ(Snap(), beforeAll);
    EXPECT_EQ(table->TurnSerial(), serial);
    EXPECT_EQ(Total(), total);
    EXPECT_EQ(Wallet(C), 1000);
  }
  EXPECT_EQ(table->ExitReady(C, true), TableError::NotSeated);
  EXPECT_EQ(table->ShowCard(C, true), TableError::NotSeated);
  EXPECT_EQ(table->Leave(C), TableError::NotSeated);
  EXPECT_EQ(Snap(), beforeAll);

  Do(A, BetKind::Fold);  // the pause: nobody's turn
  const TableSnapshot paused = Snap();
  EXPECT_EQ(table->Act(B, BetKind::Call), TableError::NotYourTurn);
  EXPECT_EQ(table->Act(A, BetKind::AllIn), TableError::NotYourTurn);
  EXPECT_EQ(Snap(), paused);
  EXPECT_EQ(Total(), total);
}

TEST_F(TableTest, SitRefusals) {
  Open();
  Seat(A, 1000, 0);
  ASSERT_TRUE(accounts.Open({B, "pb", 0, 99, 0}));    // below the room's 100
  ASSERT_TRUE(accounts.Open({C, "pc", 0, 5000, 0}));
  EXPECT_EQ(table->Sit(999), TableError::UnknownUser);
  EXPECT_EQ(table->Sit(A), TableError::AlreadySeated);
  EXPECT_EQ(table->Sit(C, 0), TableError::SeatTaken);
  EXPECT_EQ(table->Sit(C, 9), TableError::BadSeat);
  EXPECT_EQ(table->Sit(C, -1), TableError::BadSeat);
  EXPECT_EQ(table->Sit(B), TableError::NotEnoughMoney);
  EXPECT_EQ(Wallet(B), 99);
  EXPECT_EQ(Wallet(C), 5000);
  for (UserId u = 100; u < 108; ++u) Seat(u, 1000, static_cast<int>(u - 99));
  EXPECT_EQ(table->Sit(C), TableError::TableFull);
  EXPECT_EQ(table->SeatedCount(), 9);
}

TEST_F(TableTest, HoleCardsOnlyForTheirOwnerUntilShowdownOrShown) {
  Open();
  Seat(A, 1000, 0);
  Seat(B, 1000, 1);
  Seat(C, 3000, 2);
  ASSERT_TRUE(table->SetNextDeal(MakeDeal({{0, "SA HA"}, {1, "SK HK"}, {2, "S7 H2"}}, "C3 D9 HJ S4 C8")));
  StartHand();
  for (UserId viewer : {A, B, C}) {
    const TableSnapshot s = Snap(viewer);
    for (int seat = 0; seat < 3; ++seat)
      EXPECT_EQ(At(s, seat).handcard.empty(), At(s, seat).idx != viewer) << viewer << " " << seat;
  }
  for (const SeatView& seat : Snap().seat) EXPECT_EQ(seat.handcard, "");

  Do(A, BetKind::AllIn);
  Do(B, BetKind::Call);
  Do(C, BetKind::Fold);  // two all in: the cards of the two are turned up
  TableSnapshot s = Snap();
  EXPECT_TRUE(s.showdown);
  EXPECT_EQ(At(s, 0).handcard, "SA/HA");
  EXPECT_EQ(At(s, 1).handcard, "SK/HK");
  EXPECT_EQ(At(s, 2).handcard, "");  // folded
  EXPECT_EQ(At(Snap(C), 2).handcard, "S7/H2");
  ASSERT_EQ(table->ShowCard(C, true), TableError::None);  // shows after the result
  s = Snap(A);
  EXPECT_TRUE(At(s, 2).scard);
  EXPECT_EQ(At(s, 2).handcard, "S7/H2");

  // Next hand: a win without showdown shows nothing until the winner asks.
  StartHand();
  const UserId first = table->TurnUser();
  const auto winnerSeat = table->SeatOf(table->Snapshot(kNoUser).bbidx);
  ASSERT_TRUE(winnerSeat);
  const UserId winner = table->UserAt(*winnerSeat);
  ASSERT_EQ(table->ShowCard(winner, true), TableError::None);  // during the hand: not yet
  EXPECT_EQ(At(Snap(first), *winnerSeat).handcard, "");
  Do(first, BetKind::Fold);
  ASSERT_EQ(table->Phase(), TablePhase::Pause);
  EXPECT_FALSE(Snap().showdown);
  EXPECT_NE(At(Snap(), *winnerSeat).handcard, "");
}

// The jackpot-hand setting deals trips on the flop and the fourth card to one player: checked
// down, the hand pays him the jackpot pool, and the books still balance.
TEST_F(TableTest, AJackpotHandIsDealtForAJackpotWhenAsked) {
  accounts = Accounts(1'000'000'000, 100000);
  TableConfig config = SmallTable();
  config.jackpotHandPermille = 1000;
  Open(config);
  Seat(A, 1000, 0);
  Seat(B, 1000, 1);
  Seat(C, 1000, 2);
  StartHand();
  CheckDown();
  const TableSnapshot s = Snap();
  ASSERT_EQ(s.jackpotu.size(), 1u);
  EXPECT_EQ(s.jackpotu[0].money, 100000);  // the whole pool, to the one player holding four of a kind
  EXPECT_EQ(s.jackpot, 0);
  EXPECT_EQ(table->CheckInvariants(), "");
  EXPECT_EQ(Total(), total);

  // Off (the default): nothing is arranged.
  EXPECT_EQ(TableConfig{}.jackpotHandPermille, 0);
}

TEST_F(TableTest, JackpotForFourOfAKindThatTheBoardDoesNotMake) {
  struct Case {
    const char* name;
    const char* holeA;
    const char* board;
    Money jackpotWon;
  };
  const Case cases[] = {
      {"quads with a pocket pair", "SA HA", "DA CA S2 H7 D9", 10000},
      {"quads on the board", "SK D2", "SA HA DA CA S3", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    accounts = Accounts(1'000'000'000, 10000);
    TableConfig config = SmallTable();
    config.jackpotFeedBasisPoints = 100;
    Open(config);
    Seat(A, 1000, 0);
    Seat(B, 1000, 1);
    ASSERT_TRUE(table->SetNextDeal(MakeDeal({{0, c.holeA}, {1, "SQ HQ"}}, c.board)));
    StartHand();
    EXPECT_EQ(Snap().jackpot, 10000);
    CheckDown();
    const TableSnapshot s = Snap();
    if (c.jackpotWon > 0) {
      ASSERT_EQ(s.jackpotu.size(), 1u);
      EXPECT_EQ(s.jackpotu[0], (JackpotWinnerView{A, c.jackpotWon}));
    } else {
      EXPECT_TRUE(s.jackpotu.empty());
    }
    EXPECT_EQ(s.jackpot, 10000 - c.jackpotWon + 2);  // the house adds 1% of the pot of 200
    EXPECT_EQ(At(s, 0).winmoney, 200);               // the pot; the jackpot is reported apart
    EXPECT_EQ(At(s, 0).money, 1100 + c.jackpotWon);
    EXPECT_EQ(Total(), total);
    StartHand();
    EXPECT_TRUE(Snap().jackpotu.empty());
  }
}

TEST_F(TableTest, MoneyEventMultipliesTheGainAtTheHousesCost) {
  TableConfig config = SmallTable();
  config.eventPermille = 1000;
  Open(config);
  Seat(A, 1000, 0);
  Seat(B, 1000, 1);
  StartHand();
  const TableSnapshot start = Snap();
  ASSERT_TRUE(start.event);
  const int percent = start.evtv;
  EXPECT_TRUE(percent == 150 || percent == 200 || percent == 300) << percent;
  const Money house = accounts.House();
  Do(A, BetKind::Fold);
  const TableSnapshot after = Snap();
  const SeatView& winner = At(after, 1);
  const Money bonus = 50 * (percent - 100) / 100;  // the gain of 50 times the extra percent
  EXPECT_EQ(winner.winmoney, 150 + bonus);
  EXPECT_EQ(winner.money, 1050 + bonus);
  EXPECT_EQ(accounts.House(), house - bonus);
  // The client's banner reads stake + gain / factor = the pot before the event.
  EXPECT_EQ(winner.totbet + (winner.winmoney - winner.totbet) * 100 / percent, 150);
  EXPECT_EQ(Total(), total);
}

}  // namespace
}  // namespace devserver
