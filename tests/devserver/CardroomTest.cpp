#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/holdem/Cardroom.h"
#include "engine/Log.h"

namespace devserver {
namespace {

using namespace std::chrono_literals;

CardroomConfig Config(std::uint64_t seed, int bots) {
  CardroomConfig config;
  config.seed = seed;
  config.jackpot = 50'000'000;
  config.bots.perTable = bots;
  config.bots.timeoutPermille = 30;
  config.bots.minHands = 5;
  config.bots.maxHands = 60;
  return config;
}

void AddClassTables(Cardroom& room, int count) {
  for (int i = 0; i < count; ++i) {
    // The remainder keeps the index in 0 to 4, where BlindClassOf has a value, so the dereference
    // holds for any count; table 5 would be class 0 again.
    const BlindClass blinds = *BlindClassOf(i % 5);
    TableConfig table;
    table.name = "room " + std::to_string(i);
    table.smallBlind = blinds.smallBlind;
    table.bigBlind = blinds.bigBlind;
    table.minWallet = blinds.minWallet;
    room.AddTable(table);
  }
}

std::vector<TableSnapshot> Everything(const Cardroom& room) {
  std::vector<TableSnapshot> all;
  for (int i = 0; i < room.TableCount(); ++i) all.push_back(room.GetTable(i).Snapshot(kNoUser));
  return all;
}

TEST(BlindClasses, MatchTheRoomList) {
  EXPECT_EQ(BlindClassOf(0)->smallBlind, 50'000);
  EXPECT_EQ(BlindClassOf(0)->bigBlind, 100'000);
  EXPECT_EQ(BlindClassOf(2)->bigBlind, 500'000);
  EXPECT_EQ(BlindClassOf(4)->minWallet, 100'000'000);
  EXPECT_FALSE(BlindClassOf(5));
  EXPECT_FALSE(BlindClassOf(-1));
}

TEST(Cardroom, BotsFillSeatsAndPlayTheSameWhateverTheStepSize) {
  Cardroom fine(Config(42, 4));
  Cardroom coarse(Config(42, 4));
  AddClassTables(fine, 2);
  AddClassTables(coarse, 2);
  // The seats are filled as soon as the table is added, before any time passes.
  EXPECT_EQ(fine.GetTable(0).SeatedCount(), 4);
  // Ten minutes in 100 ms steps against uneven steps of up to 7.3 s.
  for (int i = 0; i < 6000; ++i) fine.Advance(100ms);
  // The last step is cut to what is left: 82 steps of 7.3 s make 598.6 s, then one of 1.4 s. Both
  // rooms must stop at the same instant to be comparable.
  for (Duration left = 600s; left > Duration::zero();) {
    const Duration step = std::min<Duration>(left, 7300ms);
    coarse.Advance(step);
    left -= step;
  }
  // Without this, two rooms in which nothing happened would pass as equal.
  EXPECT_GT(fine.GetTable(0).HandsPlayed(), 5);
  EXPECT_EQ(Everything(fine), Everything(coarse));

  // Another seed must give another game, or the equality above would prove nothing about the seed.
  Cardroom other(Config(43, 4));
  AddClassTables(other, 2);
  other.Advance(600s);
  EXPECT_NE(Everything(fine), Everything(other));
}

// A room made after the server has run a while starts from that moment: its first hand comes
// after the start delay, not at once with the server's whole past played out by bots and the
// time-outs of a player who had just sat down.
TEST(Cardroom, ATableAddedLateStartsNowAndNotInThePast) {
  Cardroom room(Config(7, 3));
  AddClassTables(room, 1);
  room.Advance(600s);
  TableConfig late;
  late.name = "late";
  const int index = room.AddTable(late);
  Table& table = room.GetTable(index);
  Account player;
  player.user = 1;
  player.nick = "Player";
  player.wallet = 50'000'000;
  ASSERT_TRUE(room.GetAccounts().Open(player));
  ASSERT_EQ(table.Sit(1), TableError::None);

  room.Advance(100ms);
  EXPECT_EQ(table.HandsPlayed(), 0);
  EXPECT_EQ(table.Phase(), TablePhase::Pause);
  EXPECT_EQ(table.ChipsOf(1), 50'000'000);
  EXPECT_EQ(room.Now(), 600s + 100ms);
  room.Advance(3s);  // the start delay: the first hand, now
  EXPECT_EQ(table.Phase(), TablePhase::Hand);
  EXPECT_EQ(table.HandsPlayed(), 0);
  EXPECT_EQ(room.CheckInvariants(), "");
}

TEST(Cardroom, SoakOfTenThousandBotHandsKeepsEveryChip) {
  engine::LogCapture log;
  Cardroom room(Config(7, 6));
  AddClassTables(room, 5);
  // A few people who sit, leave and send whatever they like, mostly nonsense and out of turn.
  const std::vector<UserId> people = {1, 2, 3};
  for (UserId user : people)
    ASSERT_TRUE(room.GetAccounts().Open({user, "person" + std::to_string(user), 1, 400'000'000, 0}));
  const Money total = room.TotalMoney();
  // A generator of its own with a fixed seed: the nonsense repeats from run to run.
  Rng chaos(99);

  // After every hand: the books balance and the hand ended the way a hand ends.
  int hands = 0, events = 0, jackpots = 0;
  std::vector<Duration> lastHand(static_cast<size_t>(room.TableCount()), Duration::zero());
  // An ASSERT inside the listener would only leave the listener, so the first failure is kept here
  // and the main loop stops on it.
  std::string failure;
  room.SetHandEndListener([&](int t) {
    ++hands;
    lastHand[static_cast<size_t>(t)] = room.Now();
    if (!failure.empty()) return;
    failure = room.CheckInvariants();
    const TableSnapshot s = room.GetTable(t).Snapshot(kNoUser);
    events += s.event ? 1 : 0;
    jackpots += s.jackpotu.empty() ? 0 : 1;
    if (s.history.size() > 5 || s.history.empty() || s.history.back().rfind("result/", 0) != 0)
      failure = "history ends with " + (s.history.empty() ? std::string() : s.history.back());
    // The snapshot is the one for nobody in particular, so hole cards may appear in it only at a
    // showdown or at a seat with `scard` set.
    for (const SeatView& seat : s.seat)
      if (!seat.handcard.empty() && !s.showdown && !seat.scard) failure = "hole cards shown to everybody";
  });

  while (hands < 10'000) {
    room.Advance(20s);
    ASSERT_EQ(failure, "");
    ASSERT_EQ(room.CheckInvariants(), "");
    // A hand of nine slow players takes a few minutes at most; ten minutes means stuck.
    for (int t = 0; t < room.TableCount(); ++t)
      ASSERT_LT(room.Now() - lastHand[static_cast<size_t>(t)], Duration(600s)) << "table " << t << " stalled";

    // Between steps, someone does something at random (mostly refused).
    for (int k = 0; k < 3; ++k) {
      Table& table = room.GetTable(static_cast<int>(chaos.Below(static_cast<std::uint64_t>(room.TableCount()))));
      // The user is one of the three people or whoever UserAt reports for a seat from 0 to 8, so
      // calls are also made in the bots' names.
      const UserId user = chaos.Chance(500) ? people[chaos.Below(people.size())] : table.UserAt(static_cast<int>(chaos.Below(9)));
      // The range starts below zero to try negative bets; at class 0 it reaches 40 * 100,000 =
      // 4,000,000.
      const Money amount = chaos.Between(-10, table.Config().bigBlind * 40);
      // Values 4 to 7 fall to the default, so half of the tries are bets.
      switch (chaos.Below(8)) {
        case 0: (void)table.Sit(user, static_cast<int>(chaos.Between(-1, 9))); break;
        case 1: (void)table.Leave(user); break;
        case 2: (void)table.ExitReady(user, chaos.Chance(500)); break;
        case 3: (void)table.ShowCard(user, chaos.Chance(500)); break;
        default: (void)table.Act(user, static_cast<BetKind>(chaos.Below(5)), amount); break;
      }
      // Checked after each single call, so a loss points to the action that caused it.
      ASSERT_EQ(room.TotalMoney(), total);
    }
  }
  EXPECT_EQ(room.TotalMoney(), total);
  EXPECT_EQ(room.RefusedBotActions(), 0);
  // The run is expected to log nothing; each line that was logged is reported as a failure.
  for (const std::string& line : log.Texts()) ADD_FAILURE() << line;
  // These show that the run really reached events and jackpots, so the checks covered them.
  EXPECT_GT(events, 0);
  EXPECT_GT(jackpots, 0);
}

}  // namespace
}  // namespace devserver
