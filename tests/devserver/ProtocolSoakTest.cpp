// Thousands of bot hands with people who send whatever they like over the protocol: every chip
// stays accounted for, in memory after every step and in the store at the end.
#include <gtest/gtest.h>

#include "devserver/holdem/Rng.h"
#include "engine/Log.h"
#include "tests/devserver/ProtocolHarness.h"

namespace devserver {
namespace {

using namespace std::chrono_literals;
using testing::Harness;
using testing::Tags;
using testing::TempDatabase;
using testing::TestConfig;

// Sums over all tables, reading the table count afresh on each call so that a table added during
// the run is counted too.
int HandsPlayed(const Cardroom& room) {
  int hands = 0;
  for (int t = 0; t < room.TableCount(); ++t) hands += room.GetTable(t).HandsPlayed();
  return hands;
}

// Four of the twelve cases give an unusable or doubtful amount: empty, letters first, a minus
// sign, or twenty digits, which overflow 64 bits. The other eight draw from lo to hi, so most
// requests get past number parsing.
std::string Number(Rng& rng, std::int64_t lo, std::int64_t hi) {
  switch (rng.Below(12)) {
    case 0: return "";
    case 1: return "x" + std::to_string(rng.Below(100));
    case 2: return "-" + std::to_string(rng.Below(1000));
    case 3: return "99999999999999999999";
    default: return std::to_string(rng.Between(lo, hi));
  }
}

TEST(ProtocolSoak, ThousandsOfBotHandsWithUnrulyPeopleKeepEveryChip) {
  engine::LogCapture log;
  TempDatabase db;
  Store store(db.Path());
  ServiceConfig config = TestConfig();
  config.botsPerTable = 4;
  config.turnSeconds = 3;
  config.seed = 17;
  config.grantDelay = 5s;
  // Held by pointer so the service can be destroyed further down while the store stays open.
  auto h = std::make_unique<Harness>(store, config);

  const std::vector<std::string> ids = {"anna01", "bold02", "cara03", "dave04"};
  std::vector<UserId> people;
  // Connections are numbered from 1, so person i always talks on connection i + 1.
  for (size_t i = 0; i < ids.size(); ++i) people.push_back(h->Join(static_cast<ConnectionId>(i + 1), ids[i]));
  // Taken after everyone has joined, so money that comes with registration is already included.
  const Money total = h->Service().Room().TotalMoney();
  Rng rng(2024);

  while (HandsPlayed(h->Service().Room()) < 3000) {
    h->Advance(Duration(rng.Between(20'000, 2'500'000)));
    for (int k = 0; k < 3; ++k) {
      const size_t who = rng.Below(people.size());
      const ConnectionId conn = who + 1;
      const UserId user = people[who];
      // Looked up anew for each request, since earlier requests and time-outs can move people; -1
      // means not seated.
      const int table = [&] {
        for (int t = 0; t < h->Service().Room().TableCount(); ++t)
          if (h->Service().Room().GetTable(t).SeatOf(user)) return t;
        return -1;
      }();
      const bool myTurn = table >= 0 && h->Service().Room().GetTable(table).TurnUser() == user;
      // On turn the draw is 0 to 2, betting actions only; otherwise it is 3 to 16, which includes
      // bets out of turn.
      switch (myTurn ? rng.Below(3) : 3 + rng.Below(14)) {
        case 0: h->Send(conn, "betting", {{"type", "call"}}); break;
        case 1: h->Send(conn, "betting", {{"type", "fold"}}); break;
        case 2: h->Send(conn, "betting", {{"type", "bet"}, {"money", Number(rng, 0, 20'000'000)}}); break;
        case 3: h->Send(conn, "roomin", {{"idx", Number(rng, 0, 7)}}); break;
        case 4: h->Send(conn, "roomout"); break;
        case 5: h->Send(conn, "betting", {{"type", rng.Chance(500) ? "bet" : "allin"}, {"money", Number(rng, 0, 100'000'000)}}); break;
        case 6: h->Send(conn, "exitready", {{"exit", rng.Chance(500) ? "t" : "f"}}); break;
        case 7: h->Send(conn, "showcard", {{"show", rng.Chance(500) ? "t" : "x"}}); break;
        case 8: h->Send(conn, "gamedata", {{"idx", Number(rng, 0, 7)}}); break;
        case 9:
          h->Send(conn, "bankinout", {{"type", rng.Chance(500) ? "in" : "out"}, {"money", Number(rng, -5, 60'000'000)}});
          break;
        case 10:
          // The nick is the id plus "N", as Join names people by default, and may be the sender's
          // own.
          h->Send(conn, "withdraw", {{"money", Number(rng, 0, 60'000'000)}, {"nick", ids[rng.Below(ids.size())] + "N"}});
          break;
        case 11: h->Send(conn, "buycash", {{"cash", Number(rng, -2, 30)}, {"money", Number(rng, 0, 3'000'000)}}); break;
        case 12:
          h->Send(conn, "createroom", {{"roomname", "room" + std::to_string(rng.Below(8))}, {"blindtype", Number(rng, 0, 4)}});
          break;
        // Sent as raw text because the protocol tag is never closed, which the normal request
        // builder would not produce.
        case 13: h->SendText(conn, "<protocol>betting<type>bet</type><money>5</money>"); break;
        // The harness opens the connection before handling a request, so this login arrives on a
        // reopened connection with the same number.
        case 14: h->Service().Close(conn); h->Send(conn, "login", {{"id", ids[who]}, {"pass", "secret-" + ids[who]}}); break;
        case 15: h->Send(conn, "userinfo", {{"useridx", std::to_string(user)}}); break;
        default: h->Send(conn, "setmoney", {{"idx", std::to_string(user)}, {"money", "1"}, {"bank", "1"}}); break;
      }
      // Checked after each request, buycash and setmoney included, so a failure points at the
      // request or time step just before it.
      ASSERT_EQ(h->Service().Room().TotalMoney(), total);
    }
    // Replies are not read here; without this the inboxes would grow throughout the run.
    h->Drop(1), h->Drop(2), h->Drop(3), h->Drop(4);
    ASSERT_EQ(h->Service().CheckInvariants(), "");
  }
  EXPECT_EQ(h->Service().Room().RefusedBotActions(), 0);
  for (const engine::LogLine& line : log.Lines())
    if (line.level == engine::LogLevel::Error) ADD_FAILURE() << line.text;

  // What the store holds adds up with what memory holds, once everybody stands up.
  std::map<UserId, std::pair<Money, Money>> held;
  for (size_t i = 0; i < people.size(); ++i) {
    h->Send(i + 1, "roomout");
    const Account* account = h->Service().Room().GetAccounts().Find(people[i]);
    // Balances are copied by value, because the account objects go away with the service.
    held[people[i]] = {account->wallet, account->bank};
  }
  const Money jackpot = h->Service().Room().GetAccounts().Jackpot();
  h.reset();  // no SaveAll: the writes along the way must be enough
  Money stored = 0;
  for (const UserRow& row : store.LoadUsers()) {
    // A row for anyone but the four finds {0, 0} here, so it passes only with empty balances.
    EXPECT_EQ(std::make_pair(row.wallet, row.bank), held[row.idx]) << row.id;
    stored += row.wallet + row.bank;
  }
  EXPECT_EQ(store.Meta("jackpot"), jackpot);
  // Not an equality: the total may also count money that is in neither a user row nor the jackpot.
  EXPECT_LE(stored + jackpot, total);

  // A second service started on the same store must arrive at the same total as the first.
  Harness again(store, config);
  EXPECT_EQ(again.Service().Room().TotalMoney(), total);
  EXPECT_EQ(again.Service().CheckInvariants(), "");
}

}  // namespace
}  // namespace devserver
