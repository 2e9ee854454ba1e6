// The hand record from scripted snapshot sequences: a server-side history of which each snapshot
// shows the last five entries, passed through the table's own history filter as the table does.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "table/HandLog.h"
#include "table/HandLogExport.h"
#include "table/HandLogFile.h"
#include "table/HandLogText.h"
#include "table/HistoryMgr.h"
#include "tests/table/TableTestSupport.h"

using namespace tabletest;
using table::HandEvent;
using table::HandLog;
using table::HandRecord;
using Kind = HandEvent::Kind;

namespace {

constexpr int kMe = TableFixture::kMe;
constexpr int kBold = 4;

// The server's side: the hand's history so far and the seats; every snapshot carries the last
// five entries, numbered from `base`.
struct ScriptedTable {
  // Tests change the seats and the board first and add the entry afterwards, then pass `snap` on.
  // Nothing reaches the record until then, so several entries can pile up between two snapshots.
  Snap snap;
  std::vector<std::string> history;
  int base = 0;

  ScriptedTable() {
    snap.seats = {Seat(kMe, "Toroo", "SA/SK"), Seat(kBold, "Bold", "")};
    // Bold posts the small blind and the local player the big one, in all the hands scripted here.
    snap.Set("sb", "50").Set("sbidx", std::to_string(kBold)).Set("bb", "100").Set("bbidx", std::to_string(kMe));
  }
  static TestSeat Seat(int idx, const std::string& nick, const std::string& hand) {
    TestSeat s;
    s.idx = idx;
    s.nick = nick;
    s.money = "10000";
    s.hand = hand;
    s.state = "None";
    return s;
  }
  // Returns a reference into the snapshot, so a change made through it is part of the next one
  // taken.
  TestSeat& At(int idx) {
    for (auto& s : snap.seats) {
      if (s && s->idx == idx) return *s;
    }
    throw std::logic_error("no such seat");
  }
  // A seat's chips after putting `total` into the pot in this hand.
  void Bet(int idx, int total) {
    At(idx).totbet = std::to_string(total);
    // All seats start with 10000, and `total` covers the whole hand, not the latest bet:
    // Bet(kBold, 300) after a total of 100 leaves 9700, not 9600.
    At(idx).money = std::to_string(10000 - total);
  }
  ScriptedTable& Add(std::string entry) {
    history.push_back(std::move(entry));
    // With six entries `first` is 1, so the snapshot shows entries 1 to 5 of the history and
    // numbers them from base + 1. Up to five entries are shown whole.
    const std::size_t first = history.size() > 5 ? history.size() - 5 : 0;
    snap.History(base + static_cast<int>(first),
                 std::vector<std::string>(history.begin() + static_cast<std::ptrdiff_t>(first), history.end()));
    // Returning the table allows Add(...).snap and several Adds in a row.
    return *this;
  }
  // A new hand, counted from `from` again as the server does.
  void NewHand(int from = 0) {
    // Clears the history, the board and the showdown only. Chips, bets, ranks and wins of the
    // seats carry over unless the test sets them again.
    history.clear();
    base = from;
    snap.Set("oncard", "");
    snap.showdown = false;
  }
};

// The table's side: its history filter in front of the record.
struct Feed {
  // The filter remembers what it has passed on and the record what it has written, so one Feed has
  // to see all the snapshots of a sequence, in order.
  table::HistoryMgr filter;
  HandLog log;
  std::vector<std::uint64_t> finished;

  Feed() {
    log.m_RoomIdx = 3;
    // The callback holds this Feed's address, so the object has to stay where it was built.
    log.m_OnFinished = [this](const HandRecord& hand) { finished.push_back(hand.id); };
  }
  void Take(const Snap& snap) {
    // The snapshot is turned into its text and parsed back, so the tests cover the reading of game
    // data as well.
    const auto root = WebSockClient::TagParser::Parser(snap.Text());
    const auto data = GameClient::ReadGameData(*root->GetNode("gamedata"));
    const auto fresh = filter.CheckNewHistory(data->History);
    // The record is called even when the filter finds nothing new, then with an empty list. The
    // time is a fixed value, which the start time can be checked against.
    log.Take(*data, fresh.value_or(HandLog::Entries{}), 1'767'000'000, kMe);
  }
  // Index 0 is the newest hand; an index without a hand throws.
  const HandRecord& Hand(std::size_t i = 0) const { return log.Hands().at(i); }
};

std::vector<std::string> Course(const HandRecord& hand) {
  std::vector<std::string> out;
  for (const auto& line : table::CourseLines(hand)) out.push_back(table::Plain(line));
  return out;
}

std::vector<Kind> Kinds(const HandRecord& hand) {
  std::vector<Kind> out;
  for (const auto& e : hand.events) out.push_back(e.kind);
  return out;
}

// Plays the opening every hand of these tests shares: start, blinds, a call and a check.
void Opening(ScriptedTable& t, Feed& feed) {
  // Bets are set before the entry that reports them, as the record reads both from one snapshot.
  // The single blind entry gives two events, small and big, and a call of 0 counts as a check.
  // That makes five events out of four entries.
  feed.Take(t.Add("start/0/0").snap);
  t.Bet(kBold, 50);
  t.Bet(kMe, 100);
  feed.Take(t.Add("blind/" + std::to_string(kMe) + "/100").snap);
  t.Bet(kBold, 100);
  feed.Take(t.Add("call/4/50").snap);
  feed.Take(t.Add("call/9/0").snap);
}

// A hand played to the showdown: a bet on each street but the turn, the river bet called.
void PlayToTheShowdown(ScriptedTable& t, Feed& feed) {
  Opening(t, feed);
  t.snap.Set("oncard", "HK/D7/C2");
  feed.Take(t.Add("flob/0/0").snap);
  t.Bet(kBold, 300);
  feed.Take(t.Add("bet/4/200").snap);
  t.Bet(kMe, 300);
  feed.Take(t.Add("call/9/200").snap);
  // Two entries in one snapshot, the street's cards with them.
  t.snap.Set("oncard", "HK/D7/C2/S9");
  t.Add("turn/0/0").Add("call/4/0");
  feed.Take(t.snap);
  feed.Take(t.Add("call/9/0").snap);
  t.snap.Set("oncard", "HK/D7/C2/S9/H3");
  feed.Take(t.Add("river/0/0").snap);
  t.Bet(kMe, 700);
  feed.Take(t.Add("bet/9/400").snap);
  t.Bet(kBold, 700);
  t.snap.showdown = true;
  t.At(kBold).hand = "HQ/DJ";
  feed.Take(t.Add("call/4/400").snap);
  t.At(kMe).rank = "0";
  t.At(kMe).win = "1400";
  t.At(kMe).money = "10700";
  t.At(kMe).resultcard = "SK/HK/SA/S9/D7";
  t.At(kBold).resultcard = "HK/HQ/DJ/S9/D7";
  t.snap.Set("pot", "1400");
  feed.Take(t.Add("result/9/1400").snap);
  // Snapshots after the result change nothing.
  feed.Take(t.snap);
}

}  // namespace

TEST(HandLog, AHandToTheShowdownReadsAsItWasPlayed) {
  ScriptedTable t;
  Feed feed;
  PlayToTheShowdown(t, feed);

  ASSERT_EQ(feed.log.Hands().size(), 1u);
  const HandRecord& hand = feed.Hand();
  EXPECT_TRUE(hand.finished);
  EXPECT_EQ(feed.finished, std::vector<std::uint64_t>{1});
  EXPECT_EQ(hand.roomIdx, 3);
  EXPECT_EQ(hand.startTime, 1'767'000'000);
  EXPECT_EQ(hand.MyNet(), 700);
  EXPECT_TRUE(hand.IWon());
  EXPECT_EQ(Course(hand), (std::vector<std::string>{
                              "Хаалт 50/100",
                              "Суудал: Toroo (та) 10,000",
                              "Суудал: Bold 10,000",
                              "Таны гар: A♠ K♠",
                              "Гар эхэллээ",
                              "Bold бага блайнд 50",
                              "Toroo их блайнд 100",
                              "Bold дагав 50",
                              "Toroo шалгав",
                              "Флоп: K♥ 7♦ 2♣",
                              "Bold бооцоо тавив 200",
                              "Toroo дагав 200",
                              "Тёрн: 9♠",
                              "Bold шалгав",
                              "Toroo шалгав",
                              "Ривер: 3♥",
                              "Toroo бооцоо тавив 400",
                              "Bold дагав 400",
                              "Bold харуулав: Q♥ J♦ · K High Card",
                              "Toroo хожив 1,400 · K One Pair",
                              "Пот 1,400 · та +700",
                          }));
  const auto summary = table::SummaryLines(hand);
  ASSERT_EQ(summary.size(), 3u);
  EXPECT_EQ(table::Plain(summary[1]), "Ширээ: K♥ 7♦ 2♣ 9♠ 3♥   Таны гар: A♠ K♠");
  EXPECT_EQ(table::Plain(summary[2]), "Хожив: Toroo 1,400 · K One Pair   Та: +700");
  // The cards are pieces of their own, for the panel to colour.
  EXPECT_EQ(summary[1][1].card, 0x3d);  // K of hearts
}

TEST(HandLog, AHandWonByFoldsShowsNoCardsOfTheOthers) {
  ScriptedTable t;
  Feed feed;
  feed.Take(t.Add("start/0/0").snap);
  t.Bet(kBold, 50);
  t.Bet(kMe, 100);
  feed.Take(t.Add("blind/9/100").snap);
  t.Bet(kBold, 300);
  feed.Take(t.Add("bet/4/250").snap);
  feed.Take(t.Add("fold/9/0").snap);
  t.At(kBold).rank = "0";
  t.At(kBold).win = "400";
  t.snap.Set("pot", "400");
  feed.Take(t.Add("result/4/400").snap);

  const HandRecord& hand = feed.Hand();
  EXPECT_EQ(Kinds(hand), (std::vector<Kind>{Kind::Start, Kind::SmallBlind, Kind::BigBlind, Kind::Raise, Kind::Fold,
                                            Kind::Returned, Kind::Win}));
  EXPECT_EQ(hand.MyNet(), -100);
  EXPECT_FALSE(hand.IWon());
  // His raise beyond the big blind came back to him; he won the 200 in the middle.
  EXPECT_EQ(table::Plain(table::SummaryLines(hand)[0]).substr(5), " · хаалт 50/100 · пот 200");
  EXPECT_EQ(table::Plain(table::SummaryLines(hand)[2]), "Хожив: Bold 200   Та: -100");
}

// Six entries exist before the first snapshot is taken, so the start has already left the window
// of five.
TEST(HandLog, AHandJoinedInTheMiddleStartsWithWhatWasNotSeen) {
  ScriptedTable t;
  t.Add("start/0/0").Add("blind/9/100").Add("call/4/50");
  t.Bet(kBold, 100);
  t.Bet(kMe, 100);
  t.snap.Set("oncard", "HK/D7/C2");
  t.Add("call/9/0").Add("flob/0/0").Add("call/4/0");  // the window now begins at the blind
  Feed feed;
  feed.Take(t.snap);

  const HandRecord& hand = feed.Hand();
  EXPECT_EQ(Kinds(hand), (std::vector<Kind>{Kind::Missing, Kind::SmallBlind, Kind::BigBlind, Kind::Call, Kind::Check,
                                            Kind::Flop, Kind::Check}));
  // A count of 0 means that the number of unseen entries is not given, and the text then names
  // none.
  EXPECT_EQ(hand.events[0].count, 0);
  EXPECT_EQ(Course(hand)[4], "… өмнөх үйлдлүүд харагдаагүй");
  // Chips before the hand: what is left plus what went in.
  EXPECT_EQ(hand.FindSeat(kBold)->startChips, 10000u);
  EXPECT_FALSE(hand.finished);
  EXPECT_EQ(table::Plain(table::SummaryLines(hand)[2]), "Явагдаж байна…");
}

// Unlike a hand joined late, the start was seen here, so the gap can be counted: eight new entries
// less the five shown leaves 3. The blinds are among them and must not be made up from the seats.
TEST(HandLog, EntriesTheWindowSkippedAreCountedNotInvented) {
  ScriptedTable t;
  Feed feed;
  feed.Take(t.Add("start/0/0").snap);
  // Eight entries pass between two snapshots: the next one shows only the last five.
  t.Add("blind/9/100").Add("call/4/50").Add("call/9/0");
  // Replaced by the four-card board before any snapshot is taken, so the flop has to be recorded
  // from the later board.
  t.snap.Set("oncard", "HK/D7/C2");
  t.Add("flob/0/0").Add("call/4/0").Add("call/9/0");
  t.snap.Set("oncard", "HK/D7/C2/S9");
  t.Add("turn/0/0").Add("bet/4/300");
  feed.Take(t.snap);

  const HandRecord& hand = feed.Hand();
  EXPECT_EQ(Kinds(hand), (std::vector<Kind>{Kind::Start, Kind::Missing, Kind::Flop, Kind::Check, Kind::Check,
                                            Kind::Turn, Kind::Bet}));
  EXPECT_EQ(hand.events[1].count, 3);
  EXPECT_EQ(Course(hand)[5], "… 3 үйлдэл харагдаагүй");
}

// A hand may neither double its events nor split in two when the same entries arrive under other
// numbers. Equal entries must still count as new when they belong to another hand, which the last
// block checks.
TEST(HandLog, ARenumberedOrRepeatedHistoryIsTakenOnce) {
  const std::vector<Kind> opening = {Kind::Start, Kind::SmallBlind, Kind::BigBlind, Kind::Call, Kind::Check};
  {
    SCOPED_TRACE("the same hand counted afresh from 0");
    ScriptedTable t;
    t.base = 10;
    Feed feed;
    Opening(t, feed);
    // The four opening entries were numbered 10 to 13. With the flop added the window runs from 0
    // to 4, and of its five entries only the flop is new.
    t.base = 0;
    t.snap.Set("oncard", "HK/D7/C2");
    feed.Take(t.Add("flob/0/0").snap);
    ASSERT_EQ(feed.log.Hands().size(), 1u);
    auto kinds = opening;
    kinds.push_back(Kind::Flop);
    EXPECT_EQ(Kinds(feed.Hand()), kinds);
  }
  {
    SCOPED_TRACE("the window passed on again after an empty one");
    ScriptedTable t;
    Feed feed;
    Opening(t, feed);
    // Works on a copy, so the full window in `t.snap` can be taken again afterwards.
    Snap empty = t.snap;
    empty.History(-1, {});
    feed.Take(empty);
    feed.Take(t.snap);
    feed.Take(t.Add("fold/4/0").snap);
    auto kinds = opening;
    kinds.push_back(Kind::Fold);
    EXPECT_EQ(Kinds(feed.Hand()), kinds);
  }
  {
    SCOPED_TRACE("two hands alike, each counted from 0");
    ScriptedTable t;
    Feed feed;
    // Both hands use the same entries and the same numbers; the start that follows a result is
    // what sets the second apart.
    for (int hand = 0; hand < 2; ++hand) {
      t.NewHand();
      Opening(t, feed);
      feed.Take(t.Add("fold/4/0").snap);
      feed.Take(t.Add("result/9/200").snap);
    }
    ASSERT_EQ(feed.log.Hands().size(), 2u);
    EXPECT_EQ(Kinds(feed.Hand(0)), Kinds(feed.Hand(1)));
    EXPECT_EQ(feed.finished, (std::vector<std::uint64_t>{1, 2}));
  }
}

// 55 hands get the ids 1 to 55. With the current one and fifty before it, 51 remain, so the oldest
// kept is 55 - 50 = 5. Hands dropped from the list were still reported finished, hence 55 reports.
TEST(HandLog, KeepsTheCurrentHandAndFiftyBeforeIt) {
  ScriptedTable t;
  Feed feed;
  for (int hand = 0; hand < 55; ++hand) {
    t.NewHand();
    feed.Take(t.Add("start/0/0").snap);
    feed.Take(t.Add("blind/9/100").snap);
    feed.Take(t.Add("result/9/150").snap);
  }
  EXPECT_EQ(feed.log.Hands().size(), HandLog::kKeptHands + 1);
  EXPECT_EQ(feed.Hand().id, 55u);
  EXPECT_EQ(feed.log.Hands().back().id, 5u);
  EXPECT_EQ(feed.finished.size(), 55u);
}

TEST(HandLog, AHandWhoseResultWasNeverSeenIsNotReportedFinished) {
  ScriptedTable t;
  Feed feed;
  Opening(t, feed);
  // The opening has no result yet when the next start arrives, which closes the old hand as
  // abandoned. It moves to index 1, without a report to the callback.
  t.NewHand();
  feed.Take(t.Add("start/0/0").snap);

  ASSERT_EQ(feed.log.Hands().size(), 2u);
  EXPECT_TRUE(feed.Hand(1).abandoned);
  EXPECT_FALSE(feed.Hand(1).MyNet());
  EXPECT_TRUE(feed.finished.empty());
  EXPECT_EQ(Course(feed.Hand(1)).back(), "Дүн харагдаагүй");
  EXPECT_EQ(Kinds(feed.Hand(0)), std::vector<Kind>{Kind::Start});
}

// The start and 1000 checks make 1001 events. The first kMaxEvents - 1 are kept and the last slot
// turns into a gap that counts the rest: 1001 - (kMaxEvents - 1) = 1000 - kMaxEvents + 2. The win
// is still added behind it, one place beyond the limit.
TEST(HandLog, AHandThatNeverEndsStaysBoundedAndKeepsItsResult) {
  ScriptedTable t;
  Feed feed;
  feed.Take(t.Add("start/0/0").snap);
  // Snapshots go in one by one, so no entry is lost to the window and the gap comes from the limit
  // alone.
  for (int i = 0; i < 1000; ++i) feed.Take(t.Add(i % 2 ? "call/4/0" : "call/9/0").snap);
  t.At(kBold).rank = "0";
  t.At(kBold).win = "100";
  feed.Take(t.Add("result/4/100").snap);

  const HandRecord& hand = feed.Hand();
  EXPECT_EQ(hand.events.size(), HandLog::kMaxEvents + 1);
  EXPECT_EQ(hand.events[HandLog::kMaxEvents - 1].kind, Kind::Missing);
  EXPECT_EQ(hand.events[HandLog::kMaxEvents - 1].count, 1000 - static_cast<int>(HandLog::kMaxEvents) + 2);
  EXPECT_EQ(hand.events.back().kind, Kind::Win);
}

// Uses the real table instead of Feed, to show that the table itself passes its snapshots to the
// record.
class HandLogAtTheTable : public TableFixture {};

TEST_F(HandLogAtTheTable, TheTableFeedsItsRecordWithEveryNewEntry) {
  Open();
  LogIn();
  THGameInfo::m_RoomIdx = 7;
  ScriptedTable t;
  Apply(t.Add("start/0/0").snap);
  Apply(t.Add("blind/9/100").snap);
  Apply(t.snap);  // the same entries once more
  t.At(kMe).rank = "0";
  t.At(kMe).win = "150";
  Apply(t.Add("result/9/150").snap);

  const auto& hands = logic->m_HandLog.Hands();
  ASSERT_EQ(hands.size(), 1u);
  EXPECT_EQ(Kinds(hands.front()),
            (std::vector<Kind>{Kind::Start, Kind::SmallBlind, Kind::BigBlind, Kind::Returned, Kind::Win}));
  EXPECT_EQ(hands.front().roomIdx, 7);
  EXPECT_EQ(hands.front().myIdx, kMe);
}

// Each seat's share of a finished hand, worked out from what it put in, whether it folded and
// what the server paid. The first two rows are hands seen played through a slow link, whose
// results were once written as −173,970,032 and −513,550,000.
TEST(HandLogSettle, EachSeatsContributionReturnAndPotsAreADealers) {
  struct SeatRow {
    std::int32_t idx;
    std::uint64_t put;  // the most its bets showed
    bool folded;
    std::uint64_t won;  // the server's win money
    // expected:
    std::uint64_t contribution, returned, collected;
    std::int64_t net;
  };
  const struct {
    const char* name;
    std::uint64_t serverPot;
    std::vector<SeatRow> seats;
    std::vector<table::HandPot> pots;
  } cases[] = {
      {"a raise called all-in short and won",
       26'050'000,
       {{9, 200'020'032, false, 26'050'000, 12'950'000, 187'070'032, 26'050'000, 13'100'000},
        {4, 12'950'000, false, 0, 12'950'000, 0, 0, -12'950'000},
        {5, 150'000, true, 0, 150'000, 0, 0, -150'000}},
       {{26'050'000, {9, 4}}}},
      {"an all-in called by two shorter stacks and lost",
       68'950'000,
       {{9, 513'550'000, false, 0, 23'550'000, 490'000'000, 0, -23'550'000},
        {4, 23'550'000, false, 3'400'000, 23'550'000, 0, 3'400'000, -20'150'000},
        {5, 21'850'000, false, 65'550'000, 21'850'000, 0, 65'550'000, 43'700'000}},
       {{65'550'000, {9, 4, 5}}, {3'400'000, {9, 4}}}},
      {"two side pots and a bet nobody matched",
       14'000,
       {{1, 1'000, false, 4'000, 1'000, 0, 4'000, 3'000},
        {2, 3'000, false, 6'000, 3'000, 0, 6'000, 3'000},
        {3, 6'000, false, 0, 5'000, 1'000, 0, -5'000},
        {4, 5'000, false, 4'000, 5'000, 0, 4'000, -1'000}},
       {{4'000, {1, 2, 3, 4}}, {6'000, {2, 3, 4}}, {4'000, {3, 4}}}},
      {"a split pot with a folded blind in it",
       1'050,
       {{1, 50, true, 0, 50, 0, 0, -50},
        {2, 500, false, 525, 500, 0, 525, 25},
        {3, 500, false, 525, 500, 0, 525, 25}},
       {{1'050, {2, 3}}}},
      {"won by folds, the server paying the raise back inside the win",
       400,
       {{4, 300, false, 400, 100, 200, 200, 100}, {9, 100, true, 0, 100, 0, 0, -100}},
       {{200, {4}}}},
      {"a money event doubling the winner's gain",
       2'000,
       {{9, 1'000, false, 3'000, 1'000, 0, 3'000, 2'000}, {4, 1'000, false, 0, 1'000, 0, 0, -1'000}},
       {{2'000, {9, 4}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HandRecord hand;
    hand.pot = c.serverPot;
    for (const SeatRow& row : c.seats) {
      table::HandSeat seat;
      seat.userIdx = row.idx;
      seat.totalBet = row.put;
      seat.folded = row.folded;
      seat.won = row.won;
      hand.seats.push_back(seat);
    }
    table::SettleHand(hand);
    for (std::size_t i = 0; i < c.seats.size(); ++i) {
      SCOPED_TRACE("seat " + std::to_string(c.seats[i].idx));
      const table::HandSeat& seat = hand.seats[i];
      EXPECT_EQ(seat.contribution, c.seats[i].contribution);
      EXPECT_EQ(seat.returned, c.seats[i].returned);
      EXPECT_EQ(seat.collected, c.seats[i].collected);
      EXPECT_EQ(seat.Net(), c.seats[i].net);
    }
    EXPECT_EQ(hand.pots, c.pots);
  }
}

// The whole road: a raise that the server gives back in part before the result, seen at its
// height in one snapshot and reduced in the next, is not booked as lost.
TEST(HandLogSettle, AnUncalledRaiseGivenBackBeforeTheResultIsNotBookedAsLost) {
  ScriptedTable t;
  Feed feed;
  Opening(t, feed);
  t.snap.Set("oncard", "HK/D7/C2");
  feed.Take(t.Add("flob/0/0").snap);
  t.Bet(kMe, 9000);
  feed.Take(t.Add("bet/9/8900").snap);
  t.Bet(kBold, 2000);  // all he had left on a 2,000 stack, say
  t.At(kBold).money = "0";
  t.At(kBold).state = "AllIn";
  feed.Take(t.Add("call/4/1900").snap);
  t.Bet(kMe, 2000);  // the rest is back in front of him
  t.snap.showdown = true;
  t.snap.Set("oncard", "HK/D7/C2/S9/H3");
  t.Add("turn/0/0").Add("river/0/0");
  feed.Take(t.snap);
  t.At(kMe).rank = "0";
  t.At(kMe).win = "4000";
  t.At(kMe).money = "12000";
  t.snap.Set("pot", "4000");
  feed.Take(t.Add("result/9/4000").snap);

  const HandRecord& hand = feed.Hand();
  EXPECT_EQ(hand.MyNet(), 2000);
  EXPECT_EQ(hand.FindSeat(kMe)->returned, 7000u);
  const auto course = Course(hand);
  EXPECT_NE(std::find(course.begin(), course.end(), "Toroo: дагаагүй 7,000 буцав"), course.end());
  EXPECT_EQ(course.back(), "Пот 4,000 · та +2,000");
}

// The hand file read back gives the same hand, and the export writes it in the trackers' format.
TEST(HandLogExport, AHandFileBlockReadsBackAndExportsAsPlayed) {
  ScriptedTable t;
  t.snap.Set("button", std::to_string(kBold));  // heads-up the button posts the small blind
  Feed feed;
  PlayToTheShowdown(t, feed);
  const HandRecord& played = feed.Hand();

  std::istringstream file(table::HandBlock(played));
  const auto entries = table::ReadHandFile(file, [](int, const std::string& why) { FAIL() << why; });
  ASSERT_EQ(entries.size(), 1u);
  std::string why;
  const auto read = table::RecordOfEntry(entries[0], why);
  ASSERT_TRUE(read) << why;
  EXPECT_EQ(Course(*read), Course(played));
  EXPECT_EQ(read->MyNet(), played.MyNet());
  EXPECT_EQ(table::NotExportable(*read), std::nullopt);

  const std::string time = table::LocalTimeText(played.startTime);
  EXPECT_EQ(table::ExportHand(*read, 42), "Ignition Hand #42 TBL#3 HOLDEM No Limit - " + time + "\n" + R"(Seat 1: Big Blind [ME] (10000 in chips)
Seat 2: Dealer (10000 in chips)
Dealer : Set dealer [2]
Dealer : Small Blind 50
Big Blind [ME] : Big blind 100
*** HOLE CARDS ***
Big Blind [ME] : Card dealt to a spot [As Ks]
Dealer : Card dealt to a spot [Qh Jd]
Dealer : Calls 50
Big Blind [ME] : Checks
*** FLOP *** [Kh 7d 2c]
Dealer : Bets 200
Big Blind [ME] : Calls 200
*** TURN *** [Kh 7d 2c] [9s]
Dealer : Checks
Big Blind [ME] : Checks
*** RIVER *** [Kh 7d 2c 9s] [3h]
Big Blind [ME] : Bets 400
Dealer : Calls 400
Big Blind [ME] : Showdown [As Ks] (One pair)
Dealer : Showdown [Qh Jd] (High Card)
Big Blind [ME] : Hand Result 1400
*** SUMMARY ***
Total Pot(1400)
Board [Kh 7d 2c 9s 3h]
Seat+1: Big Blind 1400 with One pair [As Ks]
Seat+2: Dealer lose with High Card [Qh Jd]
)");
}

// Raises are written "to" the round's total, a whole stack as all-in, the uncalled part as
// returned, folds in the summary by the street they came on.
TEST(HandLogExport, RaisesAllInsReturnsAndFoldsAreWrittenAsTrackersReadThem) {
  HandRecord hand;
  hand.id = 7;
  hand.roomIdx = 2;
  hand.smallBlind = 50;
  hand.bigBlind = 100;
  hand.myIdx = 1;
  hand.buttonIdx = 3;
  for (int idx = 1; idx <= 3; ++idx) {
    table::HandSeat seat;
    seat.userIdx = idx;
    seat.nick = "p" + std::to_string(idx);
    seat.startChips = idx == 2 ? 600 : 5000;
    hand.seats.push_back(seat);
  }
  hand.seats[0].holeCards = {0x4e, 0x4d};
  hand.seats[1].holeCards = {0x22, 0x33};
  hand.events = {{Kind::Start},          {Kind::SmallBlind, 1, 50}, {Kind::BigBlind, 2, 100},
                 {Kind::Raise, 3, 300},  {Kind::Raise, 1, 950},     {Kind::Call, 2, 500},
                 {Kind::Fold, 3},        {Kind::Flop, -1, 0, {0x3d, 0x17, 0x12}}, {Kind::Turn, -1, 0, {0x49}},
                 {Kind::River, -1, 0, {0x24}}};
  hand.seats[0].won = 1500;  // 600 + 600 + 300
  hand.pot = 1500;
  table::SettleHand(hand);
  hand.events.push_back({Kind::Returned, 1, hand.seats[0].returned});
  hand.events.push_back({Kind::Win, 1, hand.seats[0].collected});
  hand.finished = true;
  ASSERT_EQ(hand.seats[0].returned, 400u);

  const std::string text = table::ExportHand(hand, 9);
  for (const char* line : {
           "Seat 1: Small Blind [ME] (5000 in chips)\n",
           "Seat 3: Dealer (5000 in chips)\nDealer : Set dealer [3]\n",
           "Dealer : Raises 300 to 300\n",
           "Small Blind [ME] : Raises 950 to 1000\n",
           "Big Blind : All-in 500\n",
           "*** RIVER *** [Kh 7c 2c 9s] [4d]\n",
           "Small Blind [ME] : Return uncalled portion of bet 400\n",
           "Big Blind : Showdown [2d 3h] (One pair)\n",
           "Small Blind [ME] : Hand Result 1500\n",
           "Total Pot(1500)\n",
           "Seat+3: Dealer Folded before the FLOP\n",
       }) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
  }
}

// A jackpot paid at the result is a line of the course, counts in the player's result, comes
// back from the day file as it went in and leaves the export as it was (the pots hold no jackpot).
TEST(HandLogExport, AJackpotPaidAtTheResultIsInTheCourseTheFileAndTheResult) {
  ScriptedTable t;
  t.snap.Set("button", std::to_string(kBold));
  t.snap.Set("jackpotcou", "1").Set("jackpotu0", "<idx>" + std::to_string(kMe) + "</idx><money>250000</money>");
  Feed feed;
  PlayToTheShowdown(t, feed);
  const HandRecord& played = feed.Hand();
  const auto course = Course(played);
  ASSERT_GE(course.size(), 2u);
  EXPECT_EQ(course[course.size() - 2], "Toroo JACKPOT хожив 250,000");
  EXPECT_EQ(played.MyNet(), 700 + 250000);
  EXPECT_EQ(Kinds(played).back(), Kind::Jackpot);

  std::istringstream file(table::HandBlock(played));
  const auto entries = table::ReadHandFile(file, [](int, const std::string& why) { FAIL() << why; });
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].net, 700 + 250000);
  std::string why;
  const auto read = table::RecordOfEntry(entries[0], why);
  ASSERT_TRUE(read) << why;
  EXPECT_EQ(Course(*read), course);
  EXPECT_EQ(read->MyNet(), played.MyNet());
  ASSERT_EQ(table::NotExportable(*read), std::nullopt);

  // The export is the hand without a jackpot, line for line.
  ScriptedTable plain;
  plain.snap.Set("button", std::to_string(kBold));
  Feed plainFeed;
  PlayToTheShowdown(plain, plainFeed);
  EXPECT_EQ(table::ExportHand(*read, 42), table::ExportHand(plainFeed.Hand(), 42));
}
