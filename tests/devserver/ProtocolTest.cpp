/*
 * Exercises the game service through its wire protocol, from registration to restart. The protocol
 * tests build a Harness over a temporary database, send requests as tagged texts, and compare the
 * replies with the accounts, the table state and the rows in the store. Time moves only when a
 * test calls Advance, so turns, pauses, grants and holds are reached by exact steps. Harness::Take
 * removes the reply it returns, so a pending count of zero means no further answer came. Tests of
 * a restart run a second Harness on the same store.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/MessageList.h"

#include "devserver/protocol/Wire.h"
#include "engine/Log.h"
#include "tests/devserver/ProtocolHarness.h"

namespace devserver {
namespace {

using namespace std::chrono_literals;
using testing::Harness;
using testing::TempDatabase;
using testing::Tags;
using testing::TestConfig;
using testing::Value;

// Gives each test its own store on its own file. The service is left to the test body, because
// most tests change the configuration before building it, and some need two services in turn on
// one store.
class ProtocolTest : public ::testing::Test {
 protected:
  // Must stay above the store: members are built in order and destroyed in reverse, so the path
  // exists before the store uses it, and the store is gone before the destructor removes the file
  // with its -wal and -shm companions.
  TempDatabase db;
  Store store{db.Path()};
};

// The client's message list and the server's routes name the same messages, and agree on which
// of them are answered: a reply the client matches to its request must always come, and one it
// does not expect must never.
TEST(MessageList, EveryMessageIsARouteAndAnsweredExactlyWhenTheServerReplies) {
  // The comparison runs both ways. The loop finds a route for each client message and compares the
  // reply flags, and the last line looks up each route in the client's list. Without that second
  // pass, a route the client does not know would go unnoticed.
  const auto routes = GameService::RouteTable();
  for (const WebSockClient::MessageDef& m : WebSockClient::Messages()) {
    SCOPED_TRACE(std::string(m.protocol));
    const auto route = std::find_if(routes.begin(), routes.end(), [&](const auto& r) { return r.protocol == m.protocol; });
    // Has to be fatal: the next line dereferences the iterator, which is the end of the table when
    // no route matches.
    ASSERT_NE(route, routes.end());
    EXPECT_EQ(route->replies, m.reply != WebSockClient::ReplyKind::None);
  }
  for (const auto& r : routes) EXPECT_NE(WebSockClient::FindMessage(r.protocol), nullptr) << r.protocol;
}

TEST_F(ProtocolTest, RegistrationRefusesBadAndTakenNamesAndKeepsOnlyHashes) {
  // Starts before the harness so that Join, which sends alice's password in clear text, already
  // runs under the capture. Started later, the check of the log at the end would miss the
  // registration and login lines.
  engine::LogCapture log;
  Harness h(store);
  h.Join(1, "alice1", "AliceNick");
  struct Case {
    const char* id;
    const char* pass;
    const char* nick;
    const char* result;
  };
  // Each row should be refused, so bobby1 stays free from row to row and the order does not
  // matter. The two nicks with a "<" differ in how they parse: "Bob<x" is still one text and fails
  // as a nick, while "Bob<i>x</i>" becomes a nested element and the whole request is refused.
  const Case cases[] = {
      {"ALICE1", "password", "Other1", "overlap id"},  // ids are case-blind
      {"bobby1", "password", "alicenick", "overlap nick"},
      {"bobby1", "password", "Bot12", "overlap nick"},  // reads like a bot's name
      {"bob", "password", "BobNick", "bad id"},
      {"bob<b>", "password", "BobNick", "bad id"},
      {"bobby1", "pw", "BobNick", "bad password"},
      {"bobby1", "password", "Bob<x", "bad nick"},
      {"bobby1", "password", "Bob<i>x</i>", "bad request"},  // an element inside a value
      {"bobby1", "password", "Bob", "bad nick"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(h.Ask(2, "userregister", {{"id", c.id}, {"pass", c.pass}, {"nick", c.nick}, {"name", "B"}, {"phone", "1"}}),
              c.result)
        << c.id << " / " << c.nick;

  const auto users = store.LoadUsers();
  // One row, alice's, shows that none of the refused registrations left anything in the database.
  // It is fatal because the lines below read users[0].
  ASSERT_EQ(users.size(), 1u);
  // rfind with position 0 can match only at the start, so this is a prefix test: the stored text
  // must begin with the Argon2id marker. The next line makes sure that the password is not
  // contained in it either.
  EXPECT_EQ(users[0].passHash.rfind("$argon2id$", 0), 0u);
  EXPECT_EQ(users[0].passHash.find("secret-alice1"), std::string::npos);
  EXPECT_EQ(users[0].wallet, 50'000'000);
  EXPECT_EQ(users[0].cash, 1'000);
  // Join builds a password as "secret-" plus the id, so searching for that prefix finds alice's
  // password in a captured line whatever surrounds it.
  for (const std::string& line : log.Texts()) EXPECT_EQ(line.find("secret-"), std::string::npos) << line;
}

TEST_F(ProtocolTest, LoginChecksThePasswordAndRefusesASecondConnection) {
  Harness h(store);
  const UserId alice = h.Join(1, "alice1");
  EXPECT_GT(alice, 0);
  // Alice is logged in on connection 1 at this point, yet a wrong password gets the general
  // refusal and not "overlap". An unknown id gets the same text on the next line, so neither
  // answer tells whether an account exists or is in use.
  EXPECT_EQ(h.Ask(2, "login", {{"id", "alice1"}, {"pass", "wrong"}}), "wrong id or password");
  EXPECT_EQ(h.Ask(2, "login", {{"id", "nobody1"}, {"pass", "secret-alice1"}}), "wrong id or password");
  EXPECT_EQ(h.Ask(2, "login", {{"id", "alice1"}}), "bad request");
  // The right password, with the id in another case, gets as far as the check for a second
  // connection. The refused login must leave connection 2 without a user, which the next line
  // confirms.
  EXPECT_EQ(h.Ask(2, "login", {{"id", "Alice1"}, {"pass", "secret-alice1"}}), "overlap");
  EXPECT_EQ(h.Service().UserOf(2), kNoUser);
  // Closing the first connection frees the account, so the same request that was just refused now
  // succeeds and returns the same user index as before.
  h.Service().Close(1);
  auto reply = h.Reply(2, "login", {{"id", "Alice1"}, {"pass", "secret-alice1"}});
  EXPECT_EQ(Value(reply, "result"), "success");
  EXPECT_EQ(Value(reply, "useridx"), std::to_string(alice));
  EXPECT_EQ(h.Ask(3, "userinfo", {{"useridx", std::to_string(alice)}}), "not logged in");
}

TEST_F(ProtocolTest, PasswordWorkFinishingLateFindsTheWorldAsItIsThen) {
  // The password work is held back, as a busy worker would, and finished by hand.
  std::vector<std::pair<std::function<void()>, std::function<void()>>> held;
  // Replaces the offload function: each call only stores its pair, the slow hashing and the step
  // that completes the request. The lambda refers to held, which is therefore declared before the
  // harness and outlives it.
  Harness h(store, TestConfig(), [&](std::function<void()> slow, std::function<void()> finish) {
    held.emplace_back(std::move(slow), std::move(finish));
  });
  // Runs each pair in the order of the requests, the slow part before its completion. The loop
  // walks held itself, so a completion run here must not start new password work, which would
  // append to the vector during the walk.
  auto finishAll = [&] {
    for (auto& [slow, finish] : held) slow(), finish();
    held.clear();
  };
  const Tags signup = {{"id", "alice1"}, {"pass", "secret-alice1"}, {"nick", "AliceNick"}};
  // Both registrations are sent before either completes, and their ids differ only in case. When
  // the first completes it takes the id, so the second completion has to look again and not rely
  // on the check made when the request arrived.
  h.Send(1, "userregister", signup);
  h.Send(2, "userregister", {{"id", "ALICE1"}, {"pass", "other-pass"}, {"nick", "Someone"}});
  finishAll();
  EXPECT_EQ(h.Result(1, "userregister"), "success");
  EXPECT_EQ(h.Result(2, "userregister"), "overlap id");  // both passed the first check

  h.Send(1, "login", {{"id", "alice1"}, {"pass", "secret-alice1"}});
  h.Service().Close(1);  // gone before the check came back
  // Sent while the login of the closed connection 1 is still held. If that late completion logged
  // the user in anyway, this one would be refused as "overlap".
  h.Send(2, "login", {{"id", "alice1"}, {"pass", "secret-alice1"}});
  finishAll();
  // The registration reply was already taken out of this inbox, so zero means that the finished
  // check sent nothing to the closed connection.
  EXPECT_EQ(h.Pending(1), 0u);
  EXPECT_EQ(h.Result(2, "login"), "success");
  EXPECT_EQ(h.Service().UserOf(2), store.LoadUsers()[0].idx);
}

// The same request is asked for the player's own index and for another's. The private tags must be
// absent from the second reply, not merely empty, which is why it is tested with GetNode and not
// by value.
TEST_F(ProtocolTest, UserInfoGivesThePlayerHisWholeRecordAndOthersThePublicPart) {
  Harness h(store);
  const UserId alice = h.Join(1, "alice1");
  const UserId bob = h.Join(2, "bobby1");
  auto own = h.Reply(1, "userinfo", {{"useridx", std::to_string(alice)}});
  EXPECT_EQ(Value(own, "result"), "success");
  EXPECT_EQ(Value(own, "id"), "alice1");
  EXPECT_EQ(Value(own, "nick"), "alice1N");
  EXPECT_EQ(Value(own, "money"), "50000000");
  EXPECT_EQ(Value(own, "bank"), "0");
  EXPECT_EQ(Value(own, "avatar"), "0");
  EXPECT_EQ(Value(own, "bankinfo"), "");
  EXPECT_EQ(Value(own, "cash"), "1000");
  EXPECT_EQ(Value(own, "mescou"), "0");
  EXPECT_EQ(Value(own, "withdraw"), "f");  // the bank holds less than a gift
  EXPECT_EQ(Value(own, "deposit"), "t");

  auto other = h.Reply(1, "userinfo", {{"useridx", std::to_string(bob)}});
  EXPECT_EQ(Value(other, "nick"), "bobby1N");
  EXPECT_EQ(Value(other, "money"), "50000000");
  EXPECT_FALSE(other->GetNode("id"));
  EXPECT_FALSE(other->GetNode("bank"));
  EXPECT_FALSE(other->GetNode("cash"));

  EXPECT_EQ(h.Ask(1, "userinfo", {{"useridx", "999"}}), "no user");
  // A leading space is enough to refuse the number: the text has to be a plain number as a whole,
  // and is not trimmed first.
  EXPECT_EQ(h.Ask(1, "userinfo", {{"useridx", " 1"}}), "bad useridx");
  // A client may not set balances, even its own. The moneydata request that follows reads the
  // account back and must still show 50,000,000.
  EXPECT_EQ(h.Ask(1, "setmoney", {{"idx", std::to_string(alice)}, {"money", "1"}, {"bank", "999999999"}}),
            "not allowed");
  auto money = h.Reply(1, "moneydata", {{"idx", std::to_string(alice)}});
  EXPECT_EQ(Value(money, "money"), "50000000");
  EXPECT_EQ(h.Ask(1, "moneydata", {{"idx", std::to_string(bob)}}), "not allowed");

  auto pay = h.Reply(1, "dpacc");
  EXPECT_EQ(Value(pay, "acc"), "TEST-ACC");
  EXPECT_EQ(Value(pay, "bank"), "Test Bank 1");
  EXPECT_EQ(Value(pay, "paypal-key"), "pp-secret");
  EXPECT_EQ(Value(pay, "stripe"), "st-public");
}

TEST_F(ProtocolTest, PaymentProvidersAreOfferedOnlyWithBothAccountAndKey) {
  ServiceConfig config = TestConfig();
  // Only the key is removed and the public value stays set. Both stripe tags must then vanish from
  // the reply, while the paypal ones, whose pair is complete, are still sent.
  config.payment.stripeKey.clear();
  Harness h(store, config);
  h.Join(1, "alice1");
  auto pay = h.Reply(1, "dpacc");
  EXPECT_EQ(Value(pay, "paypal"), "pp-client");
  EXPECT_FALSE(pay->GetNode("stripe"));
  EXPECT_FALSE(pay->GetNode("stripe-key"));
}

TEST_F(ProtocolTest, RoomsAreListedCreatedEnteredAndLeft) {
  Harness h(store);
  const UserId alice = h.Join(1, "alice1");
  // In this request type 0 lists rooms of all types, here the five configured ones, while type 4
  // selects only room 5. In a room's own record, blind 0 is a type of its own, as room 1 shows
  // below. Room numbers start at 1, so 0 is "no room", but the tags of a list count from room0.
  auto list = h.Reply(1, "roomidxlist", {{"blindtype", "0"}});
  EXPECT_EQ(Value(list, "cou"), "5");
  EXPECT_EQ(Value(list, "room0"), "1");
  EXPECT_EQ(Value(list, "room4"), "5");
  auto classFour = h.Reply(1, "roomidxlist", {{"blindtype", "4"}});
  EXPECT_EQ(Value(classFour, "cou"), "1");
  EXPECT_EQ(Value(classFour, "room0"), "5");
  EXPECT_EQ(h.Ask(1, "roomidxlist", {{"blindtype", "7"}}), "bad blindtype");

  auto info = h.Reply(1, "roominfo", {{"idx", "1"}});
  const auto room = info->GetNode("roominfo");
  ASSERT_TRUE(room);
  EXPECT_EQ(Value(room, "name"), "Holdem 50K");
  EXPECT_EQ(Value(room, "blind"), "0");
  EXPECT_EQ(Value(room, "usercou"), "0");
  EXPECT_EQ(Value(room, "seatcou"), "9");
  // The nine seats are tagged user0 to user8, and an unoccupied one is still sent, marked "empty".
  EXPECT_EQ(Value(room->GetNode("user8"), "seat"), "empty");
  EXPECT_EQ(h.Ask(1, "roominfo", {{"idx", "0"}}), "no room");

  struct Case {
    const char* name;
    const char* blind;
    const char* result;
  };
  const Case refused[] = {
      {"holdem 50k", "1", "overlap name"},  // names are case-blind
      {"", "1", "bad name"},
      {"a<b>c", "1", "bad name"},
      {"Big room", "4", "not enough money"},  // 100,000,000 needed, 50,000,000 held
      {"Odd room", "5", "bad blindtype"},
      {"Odd room", "x", "bad blindtype"},
  };
  for (const Case& c : refused)
    EXPECT_EQ(h.Ask(1, "createroom", {{"roomname", c.name}, {"blindtype", c.blind}}), c.result) << c.name;

  // The number is 6, directly after the five configured rooms, so the refused attempts above used
  // up none. Creating a room also seats its creator, hence the user count of 1 and his record
  // under user0.
  auto created = h.Reply(1, "createroom", {{"roomname", "alice1_Room_20240131-120000"}, {"blindtype", "2"}});
  EXPECT_EQ(Value(created, "result"), "success");
  EXPECT_EQ(Value(created, "idx"), "6");
  auto mine = h.Reply(1, "roominfo", {{"idx", "6"}})->GetNode("roominfo");
  EXPECT_EQ(Value(mine, "usercou"), "1");
  EXPECT_EQ(Value(mine->GetNode("user0"), "idx"), std::to_string(alice));
  EXPECT_EQ(Value(mine->GetNode("user0"), "nick"), "alice1N");
  EXPECT_EQ(Value(mine->GetNode("user0"), "money"), "50000000");

  // Entering another room moves the player; the table holds his wallet meanwhile.
  auto in = h.Reply(1, "roomin", {{"idx", "2"}});
  EXPECT_EQ(Value(in, "idx"), "2");
  // The room he created stays in place when its last player leaves; only its user count falls to
  // 0.
  EXPECT_EQ(Value(h.Reply(1, "roominfo", {{"idx", "6"}})->GetNode("roominfo"), "usercou"), "0");
  EXPECT_EQ(h.Service().Room().GetAccounts().Find(alice)->wallet, 0);
  // A failed move must not cost him his seat in room 2. The roomout that follows carries no room
  // number and succeeds because he is still seated there; the second one finds no seat.
  EXPECT_EQ(h.Ask(1, "roomin", {{"idx", "77"}}), "no room");
  EXPECT_EQ(h.Ask(1, "roomout"), "success");
  EXPECT_EQ(h.Ask(1, "roomout"), "not seated");
  // Leaving returns the chips: the wallet was 0 while he sat, and is back at the full 50,000,000
  // because he played no hand.
  EXPECT_EQ(h.Service().Room().GetAccounts().Find(alice)->wallet, 50'000'000);
}

TEST_F(ProtocolTest, AFullRoomAnswersMinusThree) {
  ServiceConfig config = TestConfig();
  // Eight bots leave one of the nine seats free. Alice takes it, so bob meets a full table.
  config.botsPerTable = 8;
  Harness h(store, config);
  h.Join(1, "alice1");
  h.Join(2, "bobby1");
  EXPECT_EQ(Value(h.Reply(1, "roomin", {{"idx", "1"}}), "idx"), "1");
  auto full = h.Reply(2, "roomin", {{"idx", "1"}});
  // A full room is not an error on the wire: the result stays "success" and the refusal is carried
  // by the negative index.
  EXPECT_EQ(Value(full, "result"), "success");
  EXPECT_EQ(Value(full, "idx"), "-3");
  // Already seated there: entering again is not an error.
  EXPECT_EQ(Value(h.Reply(1, "roomin", {{"idx", "1"}}), "idx"), "1");
}

// Two players heads-up at room 1 (50,000/100,000), dealt by a fixed seed.
class TableProtocolTest : public ProtocolTest {
 protected:
  // Alice is on connection 1 and bob on connection 2, both having entered the room and asked for a
  // snapshot, so the next hand deals them in. No time passes here, so a test starts before the
  // first hand and calls UntilTurn to reach it.
  void SetUp() override {
    ServiceConfig config = TestConfig();
    config.rooms = {{"Heads up", 0}};
    config.speed = 20;  // turns of 0.75 s, 50 ms between streets: the client's 0.2 s repeat matters
    h = std::make_unique<Harness>(store, config);
    alice = h->Join(1, "alice1");
    bob = h->Join(2, "bobby1");
    h->Sit(1, 1);
    h->Sit(2, 1);
    table = h->Service().MutableTableOfRoom(1);
    ASSERT_NE(table, nullptr);
  }
  // Returns the inner gamedata node, which is null if the reply has none. The request is more than
  // a read: a player's snapshot request also tells the service that his client has shown the
  // table.
  std::shared_ptr<WebSockClient::TagNode> Snapshot(ConnectionId conn) {
    auto reply = h->Reply(conn, "gamedata", {{"idx", "1"}});
    return reply->GetNode("gamedata");
  }
  // Steps 10 ms at a time, for at most 5 s of manual time, so it stops soon after a turn of 0.75 s
  // begins and leaves most of it to the test. It returns at once if somebody is already to act.
  // The assertion is fatal only to this helper; the calling test goes on.
  void UntilTurn() {
    for (int i = 0; i < 500 && table->TurnUser() == kNoUser; ++i) h->Advance(10ms);
    ASSERT_NE(table->TurnUser(), kNoUser);
  }
  // Relies on the connections given out in SetUp. It no longer holds once a player has logged in
  // again on another connection, and it returns 2 for anyone who is not alice, including kNoUser.
  ConnectionId ConnOf(UserId user) const { return user == alice ? 1 : 2; }

  // As a member of the derived fixture it is destroyed before the base's store, which the service
  // was given by reference.
  std::unique_ptr<Harness> h;
  UserId alice = kNoUser, bob = kNoUser;
  Table* table = nullptr;
};

TEST_F(TableProtocolTest, SnapshotShowsHoleCardsOnlyToTheirOwner) {
  UntilTurn();
  auto a = Snapshot(1);
  auto b = Snapshot(2);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(Value(a, "roomname"), "Heads up");
  EXPECT_EQ(Value(a, "sb"), "50000");
  EXPECT_EQ(Value(a, "bb"), "100000");
  EXPECT_EQ(Value(a, "seatcou"), "9");
  EXPECT_EQ(Value(a, "bettinguseridx"), std::to_string(table->TurnUser()));
  EXPECT_EQ(Value(a, "showdown"), "f");
  EXPECT_EQ(Value(a, "jackpotcou"), "0");
  // The two blinds, 50,000 and 100,000, before anybody has acted.
  EXPECT_EQ(Value(a, "pot"), "150000");

  const int aliceSeat = *table->SeatOf(alice), bobSeat = *table->SeatOf(bob);
  const auto hand = [](const std::shared_ptr<WebSockClient::TagNode>& g, int seat) {
    return Value(g, "handcard" + std::to_string(seat));
  };
  EXPECT_EQ(hand(a, aliceSeat).size(), hand(b, bobSeat).size());
  // A card is its suit followed by its rank, so two cards and the slash take at least 2 + 1 + 2 =
  // 5 characters, and a ten adds one more.
  EXPECT_GE(hand(a, aliceSeat).size(), 5u);  // "SA/H10"
  // Value returns "(none)" for a missing tag, so comparing with an empty text checks two things:
  // the opponent's tag is sent, and it holds no cards.
  EXPECT_EQ(hand(a, bobSeat), "");
  EXPECT_EQ(hand(b, aliceSeat), "");
  EXPECT_EQ(hand(a, 8), "");  // every seat carries its handcard tag, empty or not

  const auto seat = a->GetNode("seat" + std::to_string(aliceSeat));
  EXPECT_EQ(Value(seat, "idx"), std::to_string(alice));
  EXPECT_EQ(Value(seat, "nick"), "alice1N");
  for (const char* tag : {"money", "avatar", "totbet", "nowbet", "state", "rank", "resultcard", "winmoney", "exit",
                          "resultname", "scard"})
    EXPECT_TRUE(seat->GetNode(tag)) << tag;
  // An empty seat is sent as a node too, so a reader recognises it by the missing idx and not by a
  // missing seat.
  EXPECT_FALSE(a->GetNode("seat8")->GetNode("idx"));

  const auto history = a->GetNode("history");
  ASSERT_TRUE(history);
  EXPECT_EQ(Value(history, "srchistory"), "0");
  EXPECT_EQ(Value(history, "history0"), "start/0/0");
  EXPECT_EQ(Value(history, "history1"), "blind/" + std::to_string(table->Snapshot(kNoUser).bbidx) + "/100000");
}

TEST_F(TableProtocolTest, TheRepeatedCopyOfABetIsDroppedButALaterEqualBetCounts) {
  UntilTurn();
  const UserId first = table->TurnUser();  // the button: small blind, acts first heads-up
  const UserId second = first == alice ? bob : alice;
  h->Send(ConnOf(first), "betting", {{"type", "bet"}, {"money", "250000"}});
  ASSERT_EQ(table->TurnUser(), second);
  // The call closes the betting before the flop, so nobody has the turn until the next street is
  // dealt. That is why UntilTurn has to run again before the flop can be played.
  h->Send(ConnOf(second), "betting", {{"type", "call"}});
  UntilTurn();  // the flop; the big blind acts first after it
  ASSERT_EQ(table->TurnUser(), second);
  h->Send(ConnOf(second), "betting", {{"type", "call"}});  // check
  ASSERT_EQ(table->TurnUser(), first);
  // Taken after the check and before the repeated bet, so that both the dropped copy and the later
  // accepted bet are measured against the same pot.
  const Money pot = table->Snapshot(kNoUser).pot;

  // The client's second send, 0.2 s after the first: the same bet, now on the player's turn.
  h->Advance(100ms);
  h->Send(ConnOf(first), "betting", {{"type", "bet"}, {"money", "250000"}});
  EXPECT_EQ(table->TurnUser(), first);
  EXPECT_EQ(table->Snapshot(kNoUser).pot, pot);

  // The accepted bet must come after the repeat window and before the turn runs out. The flop took
  // about 50 ms to deal and 100 ms have passed since, so this makes about 650 ms after the first
  // bet, but only 600 ms of a turn of 750 ms.
  h->Advance(500ms);
  h->Send(ConnOf(first), "betting", {{"type", "bet"}, {"money", "250000"}});
  EXPECT_EQ(table->TurnUser(), second);
  EXPECT_EQ(table->Snapshot(kNoUser).pot, pot + 250'000);
}

TEST_F(TableProtocolTest, OutOfTurnAndMalformedActionsChangeNothing) {
  UntilTurn();
  const UserId first = table->TurnUser();
  const UserId other = first == alice ? bob : alice;
  // No time is advanced between this snapshot and the comparison, so any difference would come
  // from one of the messages and not from a turn running out.
  const TableSnapshot before = table->Snapshot(kNoUser);
  // A valid bet from the player who is not to act. The ones after it come from the right player
  // but carry a negative amount, an exponent, an unknown type and a number of twenty digits, which
  // does not fit in 64 bits. None may be rounded or cut to something playable.
  h->Send(ConnOf(other), "betting", {{"type", "bet"}, {"money", "300000"}});
  h->Send(ConnOf(first), "betting", {{"type", "bet"}, {"money", "-5"}});
  h->Send(ConnOf(first), "betting", {{"type", "bet"}, {"money", "1e6"}});
  h->Send(ConnOf(first), "betting", {{"type", "raise"}, {"money", "300000"}});
  h->Send(ConnOf(first), "betting", {{"type", "bet"}, {"money", "99999999999999999999"}});
  h->Send(ConnOf(first), "exitready", {{"exit", "yes"}});
  h->Send(ConnOf(first), "showcard", {{"show", ""}});
  EXPECT_EQ(table->Snapshot(kNoUser), before);
  EXPECT_EQ(h->Pending(1) + h->Pending(2), 0u);  // none of these has a reply the client reads
  EXPECT_EQ(h->Service().CheckInvariants(), "");
}

TEST_F(TableProtocolTest, BankTransfersWaitUntilThePlayerLeavesTheTable) {
  // While he is seated his money is on the table, so both requests that change the wallet are
  // refused, whatever their amounts.
  EXPECT_EQ(h->Ask(1, "bankinout", {{"type", "in"}, {"money", "1000000"}}), "seated at a table");
  EXPECT_EQ(h->Ask(1, "buycash", {{"cash", "1"}, {"money", "1"}}), "seated at a table");
  EXPECT_EQ(h->Ask(1, "roomout"), "success");
  auto in = h->Reply(1, "bankinout", {{"type", "in"}, {"money", "40000000"}});
  EXPECT_EQ(Value(in, "result"), "success");
  EXPECT_EQ(Value(in, "money"), "10000000");
  EXPECT_EQ(Value(in, "bank"), "40000000");
  EXPECT_EQ(Value(h->Reply(1, "userinfo", {{"useridx", std::to_string(alice)}}), "withdraw"), "t");

  struct Case {
    const char* type;
    const char* money;
    const char* result;
  };
  // The first two amounts are one more than he holds: the wallet has 10,000,000 and the bank
  // 40,000,000. None of the rows may move money, or the sums after the next transfer would not
  // come out.
  const Case refused[] = {
      {"in", "10000001", "not enough money"}, {"out", "40000001", "not enough money"}, {"in", "0", "bad amount"},
      {"in", "-5", "bad amount"},             {"in", "1,000", "bad amount"},           {"sideways", "5", "bad type"},
  };
  for (const Case& c : refused)
    EXPECT_EQ(h->Ask(1, "bankinout", {{"type", c.type}, {"money", c.money}}), c.result) << c.type << " " << c.money;
  // From 10,000,000 and 40,000,000, moving 5,000,000 out of the bank gives 15,000,000 and
  // 35,000,000. The store is read next without a SaveAll, so a transfer has to be written when it
  // is made.
  auto out = h->Reply(1, "bankinout", {{"type", "out"}, {"money", "5000000"}});
  EXPECT_EQ(Value(out, "money"), "15000000");
  EXPECT_EQ(Value(out, "bank"), "35000000");
  const auto stored = store.LoadUsers();
  EXPECT_EQ(stored[0].wallet, 15'000'000);
  EXPECT_EQ(stored[0].bank, 35'000'000);
  EXPECT_EQ(h->Service().CheckInvariants(), "");
}

TEST_F(ProtocolTest, GiftsMoveBankToBankAndMailBothSides) {
  Harness h(store);
  const UserId alice = h.Join(1, "alice1");
  const UserId bob = h.Join(2, "bobby1");
  // While the record says gifts are off, a gift is refused whatever the client does.
  EXPECT_EQ(Value(h.Reply(1, "userinfo", {{"useridx", std::to_string(alice)}}), "withdraw"), "f");
  // Amount and nick are both acceptable here; the gift fails only because the bank is still empty.
  // Moving 45,000,000 into the bank switches gifts on.
  EXPECT_EQ(h.Ask(1, "withdraw", {{"money", "30000000"}, {"nick", "bobby1N"}}), "withdraw not allowed");
  ASSERT_EQ(h.Ask(1, "bankinout", {{"type", "in"}, {"money", "45000000"}}), "success");
  EXPECT_EQ(Value(h.Reply(1, "userinfo", {{"useridx", std::to_string(alice)}}), "withdraw"), "t");
  ASSERT_EQ(Value(h.Reply(2, "roomin", {{"idx", "1"}}), "idx"), "1");  // a seated recipient is fine
  struct Case {
    const char* money;
    const char* nick;
    const char* result;
  };
  // The limits are tested from both sides: 29,999,999 is one below the smallest gift, and
  // 50,000,000 is more than the 45,000,000 in the bank. Nicks are compared without case, so
  // "ALICE1N" is recognised as the sender's own.
  const Case refused[] = {
      {"29999999", "bobby1N", "below minimum"}, {"50000000", "bobby1N", "not enough money"},
      {"30000000", "nobodyN", "no nick"},       {"30000000", "ALICE1N", "own nick"},
      {"3e7", "bobby1N", "bad amount"},
  };
  for (const Case& c : refused)
    EXPECT_EQ(h.Ask(1, "withdraw", {{"money", c.money}, {"nick", c.nick}}), c.result) << c.money << " " << c.nick;
  EXPECT_EQ(h.Ask(1, "withdraw", {{"money", "30000000"}, {"nick", "BOBBY1n"}}), "success");
  const Accounts& accounts = h.Service().Room().GetAccounts();
  // 45,000,000 less the gift of 30,000,000 leaves 15,000,000, and bob's bank rises from 0 to
  // 30,000,000. His chips at the table play no part in it.
  EXPECT_EQ(accounts.Find(alice)->bank, 15'000'000);
  EXPECT_EQ(accounts.Find(bob)->bank, 30'000'000);
  auto bobMail = h.Reply(2, "meslist");
  EXPECT_EQ(Value(bobMail, "cou"), "1");
  EXPECT_EQ(Value(bobMail->GetNode("mes0"), "mes"), "Gift of 30,000,000 from alice1N is in your bank.");
  EXPECT_EQ(Value(bobMail->GetNode("mes0"), "type"), "1");
  EXPECT_EQ(Value(h.Reply(1, "meslist"), "cou"), "1");
  for (const UserRow& row : store.LoadUsers())
    EXPECT_EQ(row.bank, row.idx == alice ? 15'000'000 : 30'000'000);
  EXPECT_EQ(h.Service().CheckInvariants(), "");
}

// The one-off delay: the first transfer and the first purchase are made at once, their replies go
// out late; the ones after them are not held.
TEST_F(ProtocolTest, TheHoldOptionDelaysTheFirstMoneyRepliesOnceAndMovesTheMoneyAtOnce) {
  ServiceConfig config = TestConfig();
  config.holdMoneyReplyOnce = 20s;
  Harness h(store, config);
  const UserId alice = h.Join(1, "alice1");
  // The one-off delay is counted per kind of request: after the transfer has used its own, the
  // first purchase is still held.
  for (const char* protocol : {"bankinout", "buycash"}) {
    SCOPED_TRACE(protocol);
    const Tags tags = std::string(protocol) == "bankinout" ? Tags{{"type", "in"}, {"money", "1000000"}}
                                                           : Tags{{"cash", "10"}, {"money", "1000"}};
    const Money wallet = h.Service().Room().GetAccounts().Find(alice)->wallet;
    h.Send(1, protocol, tags);
    EXPECT_EQ(h.Pending(1), 0u);
    // Compared for inequality because the two requests move the wallet in opposite directions: the
    // transfer takes 1,000,000 out and the purchase adds 1,000.
    EXPECT_NE(h.Service().Room().GetAccounts().Find(alice)->wallet, wallet);
    // After 19 s the reply of the 20 s hold must still be missing, and 2 s later, at 21 s, it must
    // be there.
    h.Advance(19s);
    EXPECT_EQ(h.Pending(1), 0u);
    h.Advance(2s);
    EXPECT_EQ(h.Result(1, protocol), "success");
    EXPECT_EQ(h.Ask(1, protocol, tags), "success");  // not held again
  }
}

TEST_F(ProtocolTest, CashBuysCappedGameMoneyAndTheAvatarChanges) {
  Harness h(store);
  const UserId alice = h.Join(1, "alice1");
  EXPECT_EQ(Value(h.Reply(1, "getcash"), "cash"), "1000");
  // The client names both the price and the money it wants, so the service has to limit the
  // second: 10 cash buys 1,000,000 but not 1,000,001.
  EXPECT_EQ(h.Ask(1, "buycash", {{"cash", "10"}, {"money", "1000001"}}), "too much money");
  EXPECT_EQ(h.Ask(1, "buycash", {{"cash", "1001"}, {"money", "1"}}), "not enough cash");
  EXPECT_EQ(h.Ask(1, "buycash", {{"cash", "0"}, {"money", "0"}}), "bad amount");
  // Seventeen digits still fit in 64 bits, so this amount is read as a number and fails against
  // the balance, not as malformed input.
  EXPECT_EQ(h.Ask(1, "buycash", {{"cash", "99999999999999999"}, {"money", "1"}}), "not enough cash");
  auto bought = h.Reply(1, "buycash", {{"cash", "10"}, {"money", "1000000"}});
  EXPECT_EQ(Value(bought, "result"), "success");
  EXPECT_EQ(Value(bought, "cash"), "990");
  EXPECT_EQ(Value(bought, "money"), "51000000");

  // This message is sent without waiting for a reply; its effect is read back from the user
  // record. The avatar must stay 7 after the two numbers outside the range.
  h.Send(1, "setava", {{"anum", "7"}});
  h.Send(1, "setava", {{"anum", "10"}});  // outside the catalogue
  h.Send(1, "setava", {{"anum", "-1"}});
  auto info = h.Reply(1, "userinfo", {{"useridx", std::to_string(alice)}});
  EXPECT_EQ(Value(info, "avatar"), "7");
  EXPECT_EQ(Value(info, "cash"), "990");
  EXPECT_EQ(store.LoadUsers()[0].avatar, 7);
  EXPECT_EQ(store.LoadUsers()[0].cash, 990);
  EXPECT_EQ(store.LoadUsers()[0].wallet, 51'000'000);
  EXPECT_EQ(h.Service().CheckInvariants(), "");
}

TEST_F(ProtocolTest, AccountRequestIsGrantedAfterTheDelayAndChargesAreAnsweredByMail) {
  ServiceConfig config = TestConfig();
  config.speed = 2;  // the ten-second grant takes five
  Harness h(store, config);
  const UserId alice = h.Join(1, "alice1");
  // Asks the server anew on each call. The state goes from -1 before a request through 0 while it
  // waits to 1 once the account is granted.
  auto state = [&] { return Value(h.Reply(1, "chkaccreq"), "state"); };
  EXPECT_EQ(state(), "-1");
  // Every charge request is answered, so the client can show a refusal.
  EXPECT_EQ(h.Ask(1, "deposit", {{"money", "50000"}, {"message", "Alice"}, {"clientdvn", "KESTRUM"}}), "no account");
  EXPECT_EQ(h.Ask(1, "addaccreq"), "success");
  EXPECT_EQ(state(), "0");
  // At double speed the grant is due after 5,000 ms, so it is still waiting at 4,900 ms and done
  // at 5,100 ms. The grant also leaves one message in the mailbox.
  h.Advance(4900ms);
  EXPECT_EQ(state(), "0");
  h.Advance(200ms);
  EXPECT_EQ(state(), "1");
  EXPECT_EQ(Value(h.Reply(1, "mescou2"), "unreadcou"), "1");

  EXPECT_EQ(h.Ask(1, "deposit", {{"money", "19999"}, {"message", "Alice"}, {"clientdvn", "KESTRUM"}}), "bad amount");
  EXPECT_EQ(h.Ask(1, "deposit", {{"money", "50000"}, {"message", "<b>"}, {"clientdvn", "KESTRUM"}}), "bad text");
  EXPECT_EQ(h.Ask(1, "deposit", {{"money", "50000"}, {"message", "Alice"}, {"clientdvn", "KESTRUM"}}), "success");
  EXPECT_EQ(h.Ask(1, "deposit", {{"money", "60000"}, {"message", "Alice"}, {"clientdvn", "KESTRUM"}}),
            "request pending");  // one is open
  // Only the accepted request is recorded; the refused ones before and after it leave no payment
  // record. While it is open the user record says that no further deposit is possible.
  EXPECT_EQ(store.CountPaymentRecords(alice, "deposit"), 1);
  EXPECT_EQ(Value(h.Reply(1, "userinfo", {{"useridx", std::to_string(alice)}}), "deposit"), "f");
  h.Advance(5100ms);
  EXPECT_EQ(Value(h.Reply(1, "userinfo", {{"useridx", std::to_string(alice)}}), "deposit"), "t");

  h.Send(1, "depov", {{"date", "03051407"}, {"name", "Alice"}, {"nameacc", "A. Holder"}, {"acc", "1234"}});
  h.Send(1, "depov", {{"date", "3051407"}, {"name", "Alice"}, {"nameacc", "A. Holder"}, {"acc", "1234"}});
  h.Send(1, "cardpay", {{"money", "50000"}, {"dvn", "KESTRUM"}});
  h.Send(1, "cardpay", {{"money", "29999"}, {"dvn", "KESTRUM"}});
  EXPECT_EQ(h.Pending(1), 0u);  // neither the deposit check nor the card payment has a reply
  auto mail = h.Reply(1, "meslist");
  // Four messages: the account grant, the accepted charge request, the deposit check and the card
  // payment. The second deposit check has a date of seven digits instead of eight, and the second
  // card payment is for 29,999; both are dropped and leave no mail.
  ASSERT_EQ(Value(mail, "cou"), "4");
  EXPECT_EQ(Value(mail->GetNode("mes1"), "mes").rfind("Charge request of 50,000 from Alice received.", 0), 0u);
  EXPECT_EQ(Value(mail->GetNode("mes2"), "mes"), "Deposit check for the transfer of 03/05 14:07 by Alice received.");
  EXPECT_EQ(Value(mail->GetNode("mes3"), "mes").rfind("Card payment of 50,000 received", 0), 0u);
  EXPECT_EQ(Value(mail->GetNode("mes3"), "date"), "20240131235959");
  // Only the card payment moved money: into the wallet, once.
  EXPECT_EQ(h.Service().Room().GetAccounts().Find(alice)->wallet, 50'050'000);
  EXPECT_EQ(store.LoadUsers()[0].wallet, 50'050'000);
}

TEST_F(ProtocolTest, MailboxPagesCountsAndReadMarks) {
  Harness h(store);
  const UserId alice = h.Join(1, "alice1");
  const UserId bob = h.Join(2, "bobby1");
  // Written straight into the store, behind the running service, which must therefore read the
  // mailbox from the store when asked.
  for (int i = 0; i < 23; ++i) store.AddMail(alice, "20240101000000", "note " + std::to_string(i), 2);
  const auto bobMail = store.AddMail(bob, "20240101000000", "for bob", 2);

  auto counts = h.Reply(1, "mescou2");
  EXPECT_EQ(Value(counts, "unreadcou"), "23");
  EXPECT_EQ(Value(counts, "readcou"), "0");
  // Pages hold ten messages, oldest first, and count from 0, so page 2 of 23 begins with "note 20"
  // and has three. A page number outside the range gives an empty list, while a text that is no
  // number is an error.
  auto last = h.Reply(1, "meslist2", {{"page", "2"}});
  EXPECT_EQ(Value(last, "cou"), "3");
  EXPECT_EQ(Value(last->GetNode("mes0"), "mes"), "note 20");
  EXPECT_EQ(Value(last->GetNode("mes2"), "uidx"), std::to_string(alice));
  EXPECT_EQ(Value(h.Reply(1, "meslist2", {{"page", "0"}}), "cou"), "10");
  EXPECT_EQ(Value(h.Reply(1, "meslist2", {{"page", "-1"}}), "cou"), "0");
  EXPECT_EQ(Value(h.Reply(1, "meslist2", {{"page", "3"}}), "cou"), "0");
  EXPECT_EQ(h.Ask(1, "meslist2", {{"page", "x"}}), "bad page");

  // The index asks for unread messages after it, so 0 starts at the oldest. The reply is limited
  // to ten although 23 are unread.
  auto unread = h.Reply(1, "mesunread", {{"idx", "0"}});
  EXPECT_EQ(Value(unread, "cou"), "10");
  const std::string first = Value(unread->GetNode("mes0"), "idx");
  h.Send(1, "mesread", {{"idx", first}});
  h.Send(1, "mesread", {{"idx", std::to_string(bobMail)}});  // not hers: nothing happens
  counts = h.Reply(1, "mescou2");
  EXPECT_EQ(Value(counts, "unreadcou"), "22");
  EXPECT_EQ(Value(counts, "readcou"), "1");
  // Bob's message is still unread, so a player cannot mark mail that belongs to another.
  EXPECT_EQ(Value(h.Reply(2, "mescou2"), "unreadcou"), "1");
  // Only messages after the one last shown come back.
  auto after = h.Reply(1, "mesunread", {{"idx", "20"}});
  // In the fresh database alice's messages have the indexes 1 to 23, so 21, 22 and 23 come after
  // 20. Mail added before them would shift this count.
  EXPECT_EQ(Value(after, "cou"), "3");
  EXPECT_EQ(Value(after->GetNode("mes0"), "recv"), "0");
  EXPECT_EQ(Value(h.Reply(1, "meslist2", {{"page", "0"}})->GetNode("mes0"), "recv"), "1");
}

TEST_F(ProtocolTest, OperatorMessagesArriveUnreadAtLoginAfterTheReadFill) {
  ServiceConfig config = TestConfig();
  config.operatorMessages = {"welcome", "new avatars"};
  config.readMessages = 3;
  Harness h(store, config);
  h.Join(1, "alice1");
  auto counts = h.Reply(1, "mescou2");
  EXPECT_EQ(Value(counts, "unreadcou"), "2");
  EXPECT_EQ(Value(counts, "readcou"), "3");
  // Asks from the very beginning, yet the three messages filled in as already read are passed
  // over, and the operator's two come in the order of the configuration.
  auto unread = h.Reply(1, "mesunread", {{"idx", "0"}});
  ASSERT_EQ(Value(unread, "cou"), "2");
  EXPECT_EQ(Value(unread->GetNode("mes0"), "mes"), "welcome");
  EXPECT_EQ(Value(unread->GetNode("mes1"), "mes"), "new avatars");
}

TEST_F(ProtocolTest, MalformedMessagesAreAnsweredOrDroppedAndMoveNoMoney) {
  engine::LogCapture log;
  Harness h(store);
  const UserId alice = h.Join(1, "alice1");
  const Money total = h.Service().Room().TotalMoney();
  struct Case {
    std::string text;
    const char* protocol;  // of the expected reply; empty: none
    const char* result;
  };
  const std::string huge(5000, 'x');
  // Rows with an empty protocol expect silence. The others show that a known request is answered
  // even when it cannot be used: an unclosed money tag does not count as 12, and a room index of
  // eleven digits is refused, not cut to a smaller one. The withdraw row has no nick, but the
  // check whether gifts are allowed comes first.
  const Case cases[] = {
      {"", "", ""},  // the keep-alive
      {"just text", "", ""},
      {"<protocol>nosuch</protocol>", "", ""},
      {"<id>alice1</id>", "", ""},
      {"<protocol>bankinout</protocol><type>in</type><money>" + huge + "</money>", "bankinout", "bad request"},
      {"<protocol>bankinout</protocol><type>in</type><money><x>5</x></money>", "bankinout", "bad request"},
      {"<protocol>bankinout</protocol><type>in</type><money>12", "bankinout", "bad amount"},
      {"<protocol>bankinout</protocol><type>in</type><money> 5</money>", "bankinout", "bad amount"},
      {"<protocol>roominfo</protocol><idx>99999999999</idx>", "roominfo", "bad idx"},
      {"<protocol>gamedata</protocol>", "gamedata", "bad idx"},
      {"<protocol>createroom</protocol><roomname>a</b></roomname><blindtype>1</blindtype>", "createroom", "bad name"},
      {"<protocol>withdraw</protocol><money>30000000</money>", "withdraw", "withdraw not allowed"},
      {"<protocol>mesunread</protocol><idx>-</idx>", "mesunread", "bad idx"},
  };
  for (const Case& c : cases) {
    h.SendText(1, c.text);
    if (*c.protocol) {
      EXPECT_EQ(h.Result(1, c.protocol), c.result) << c.text.substr(0, 80);
    }
    // Runs for answered rows as well, after their reply was taken out, so a second answer to one
    // message would show here. The Drop after it keeps a failing row from disturbing the next.
    EXPECT_EQ(h.Pending(1), 0u) << c.text.substr(0, 80);
    h.Drop(1);
  }
  // Each tag is well formed by itself; the request is refused for repeating it forty times.
  std::string many = "<protocol>userinfo</protocol>";
  for (int i = 0; i < 40; ++i) many += "<useridx>1</useridx>";
  h.SendText(1, many);
  EXPECT_EQ(h.Result(1, "userinfo"), "bad request");
  EXPECT_EQ(h.Service().Room().TotalMoney(), total);
  EXPECT_EQ(h.Service().Room().GetAccounts().Find(alice)->wallet, 50'000'000);
  EXPECT_TRUE(log.Contains("conn 1: unknown protocol \"nosuch\" dropped"));
  EXPECT_TRUE(log.Contains("conn 1: message without protocol dropped"));
}

TEST_F(ProtocolTest, AKilledServerGivesBackTheRunningHandAndKeepsTheFinishedOnes) {
  ServiceConfig config = TestConfig();
  config.rooms = {{"Heads up", 0}};
  UserId alice = kNoUser, bob = kNoUser;
  Money aliceAfterFirstHand = 0;
  Money jackpotAfterFirstHand = 0;
  {
    // Lives only in this block. Its destruction without a SaveAll stands for the killed process,
    // while the store and the values noted outside the block remain for comparison.
    Harness h(store, config);
    alice = h.Join(1, "alice1");
    bob = h.Join(2, "bobby1");
    h.Sit(1, 1);
    h.Sit(2, 1);
    Table* table = h.Service().MutableTableOfRoom(1);
    // The first hand: whoever acts folds.
    while (table->TurnUser() == kNoUser) h.Advance(100ms);
    h.Send(table->TurnUser() == alice ? 1 : 2, "betting", {{"type", "fold"}});
    ASSERT_EQ(table->HandsPlayed(), 1);
    aliceAfterFirstHand = table->ChipsOf(alice);
    jackpotAfterFirstHand = h.Service().Room().GetAccounts().Jackpot();
    // The second hand is running, with a raise in the pot, when the process dies: no SaveAll.
    while (table->TurnUser() == kNoUser) h.Advance(100ms);
    h.Send(table->TurnUser() == alice ? 1 : 2, "betting", {{"type", "bet"}, {"money", "1000000"}});
    // Makes sure that the running hand has already changed alice's chips. Otherwise the stored
    // amount would be the same with or without that hand, and the test would prove nothing.
    ASSERT_NE(table->ChipsOf(alice), aliceAfterFirstHand);
  }
  // Both players began with 50,000,000 and the fold only moved chips between them, so bob's stored
  // wallet must be 100,000,000 less alice's. The blinds and the raise of the second hand must not
  // show in either row.
  for (const UserRow& row : store.LoadUsers()) {
    ASSERT_TRUE(row.idx == alice || row.idx == bob);
    EXPECT_EQ(row.wallet, row.idx == alice ? aliceAfterFirstHand : 100'000'000 - aliceAfterFirstHand);
  }
  EXPECT_EQ(store.Meta("jackpot"), jackpotAfterFirstHand);

  Harness again(store, config);
  // After the restart nobody is seated, so the chips of the last finished hand are found in the
  // wallet.
  EXPECT_EQ(again.Service().Room().GetAccounts().Find(alice)->wallet, aliceAfterFirstHand);
  EXPECT_EQ(again.Service().Room().TotalMoney(), 1'000'000'000'000'000);
  EXPECT_EQ(again.Service().CheckInvariants(), "");
  // Logins work on the reloaded accounts.
  EXPECT_EQ(again.Ask(1, "login", {{"id", "alice1"}, {"pass", "secret-alice1"}}), "success");
}

TEST_F(ProtocolTest, ThePauseEndsWithADelayEveryPollerSees) {
  ServiceConfig config = TestConfig();
  config.rooms = {{"Heads up", 0}};
  Harness h(store, config);
  const UserId alice = h.Join(1, "alice1");
  h.Join(2, "bobby1");
  h.Sit(1, 1);
  h.Sit(2, 1);
  Table* table = h.Service().MutableTableOfRoom(1);
  while (table->TurnUser() == kNoUser) h.Advance(100ms);
  h.Send(table->TurnUser() == alice ? 1 : 2, "betting", {{"type", "fold"}});
  auto delay = [&] { return std::stoi(Value(h.Reply(1, "gamedata", {{"idx", "1"}})->GetNode("gamedata"), "delaytime")); };
  EXPECT_EQ(delay(), 8000);  // milliseconds of the pause between hands
  h.Advance(7000ms);
  EXPECT_EQ(delay(), 1000);
  // Brings the pause of 8,000 ms to 7,550 ms. The 450 ms left are reported as 200, whereas the 150
  // ms left after the next step are reported as they are: the shortened value must not reach past
  // the end of the pause.
  h.Advance(550ms);
  EXPECT_EQ(delay(), 200);  // 450 left
  h.Advance(300ms);
  EXPECT_EQ(delay(), 150);
}

TEST_F(ProtocolTest, ShutdownSavesSeatedPlayersWithTheirChipsFromBeforeTheHand) {
  ServiceConfig config = TestConfig();
  config.rooms = {{"Heads up", 0}};
  Harness h(store, config);
  const UserId alice = h.Join(1, "alice1");
  h.Join(2, "bobby1");
  h.Sit(1, 1);
  h.Sit(2, 1);
  Table* table = h.Service().MutableTableOfRoom(1);
  while (table->TurnUser() == kNoUser) h.Advance(100ms);
  h.Send(table->TurnUser() == alice ? 1 : 2, "betting", {{"type", "bet"}, {"money", "2000000"}});
  h.Service().SaveAll();
  // The bet of 2,000,000 belongs to the first hand, which is still running, so both rows must show
  // the full 50,000,000 that each player had before it.
  for (const UserRow& row : store.LoadUsers()) EXPECT_EQ(row.wallet, 50'000'000);
}

TEST_F(TableProtocolTest, ADroppedPlayerKeepsHisSeatFoldsMeanwhileAndTakesItBackAtLogin) {
  UntilTurn();
  const int seat = *table->SeatOf(alice);
  const Money before = table->ChipsBeforeHand(alice);
  h->Service().Close(1);
  // Still seated; his turn ends at once, and the next hands go on without waiting for him.
  h->Advance(10ms);
  EXPECT_EQ(table->SeatOf(alice), seat);
  EXPECT_NE(table->TurnUser(), alice);
  const int handsBefore = table->HandsPlayed();
  // Runs until two more hands are over and the table is in the pause, for at most 30 s of manual
  // time, which is still within the seat hold. Bob has to be played by the test, or his turns
  // would run out; alice's turns need nothing.
  for (int i = 0; i < 3000 && (table->HandsPlayed() < handsBefore + 2 || table->Phase() != TablePhase::Pause); ++i) {
    if (table->TurnUser() == bob) h->Send(2, "betting", {{"type", "call"}});
    h->Advance(10ms);
  }
  EXPECT_GE(table->HandsPlayed(), handsBefore + 2);
  EXPECT_EQ(h->Service().CheckInvariants(), "");
  // Stored with his chips from before the running hand, so a kill meanwhile costs him nothing.
  const auto stored = [&] {
    // Reads the store again on each call, so it shows what a restart would find at that moment.
    // The -1 for a missing row cannot be mistaken for a wallet.
    for (const UserRow& row : store.LoadUsers())
      if (row.idx == alice) return row.wallet;
    return Money{-1};
  };
  EXPECT_EQ(stored(), table->ChipsBeforeHand(alice));
  EXPECT_LT(stored(), before);  // his blinds went meanwhile

  // Back on a new connection within the hold: the same seat, and entering is not a new sit-down.
  EXPECT_EQ(h->Ask(3, "login", {{"id", "alice1"}, {"pass", "secret-alice1"}}), "success");
  EXPECT_EQ(Value(h->Reply(3, "roomin", {{"idx", "1"}}), "idx"), "1");
  EXPECT_EQ(table->SeatOf(alice), seat);
  EXPECT_EQ(Value(h->Reply(3, "gamedata", {{"idx", "1"}})->GetNode("gamedata")->GetNode("seat" + std::to_string(seat)),
                  "idx"),
            std::to_string(alice));
  // Dropping again and coming back only to the channel (a login, no snapshot of his table) is
  // still away: past the hold the seat is given up and the chips go home.
  h->Service().Close(3);
  EXPECT_EQ(h->Ask(4, "login", {{"id", "alice1"}, {"pass", "secret-alice1"}}), "success");
  // The hold counts from the drop of connection 3: the seat is still kept after 59 s and gone
  // after 61 s. The login on connection 4 does not stop it, because no snapshot of the table was
  // requested.
  h->Advance(59s);
  EXPECT_TRUE(table->SeatOf(alice));
  h->Advance(2s);
  EXPECT_FALSE(table->SeatOf(alice));
  EXPECT_GT(h->Service().Room().GetAccounts().Find(alice)->wallet, 0);
  // The chips must reach both the account in memory and its stored row when the seat is given up,
  // not only at a later save.
  EXPECT_EQ(stored(), h->Service().Room().GetAccounts().Find(alice)->wallet);
  EXPECT_EQ(h->Service().CheckInvariants(), "");
}

TEST_F(ProtocolTest, WithoutAHoldADroppedPlayerLeavesAtOnce) {
  ServiceConfig config = TestConfig();
  config.seatHold = Duration::zero();
  Harness h(store, config);
  const UserId alice = h.Join(1, "alice1");
  h.Send(1, "roomin", {{"idx", "1"}});
  h.Service().Close(1);
  // Checked without advancing the clock: with a hold of zero, closing the connection itself clears
  // the seat and returns the chips.
  EXPECT_EQ(h.Service().Room().GetAccounts().Find(alice)->wallet, 50'000'000);
  EXPECT_EQ(h.Service().MutableTableOfRoom(1)->SeatOf(alice), std::nullopt);
}

// A creator sits with his whole wallet and nothing else moves: until the first hand is dealt
// (the start delay after the bots sat down) his stack is his wallet, and afterwards every chip he
// has is on the table or back in his wallet, however hands he never acted in went. The server
// has run a while first, as a desktop player meets it: a new room's table once caught up on the
// server's whole past at once, its bots playing out hands with the creator timed out in each.
TEST_F(ProtocolTest, CreatingARoomCostsTheCreatorNothingAndEveryChipStaysAccountedFor) {
  ServiceConfig config = TestConfig();
  config.botsPerTable = 3;
  config.eventPermille = 1000;  // the house pays each hand's event bonus: it must not come from him
  Harness h(store, config);
  const UserId alice = h.Join(1, "alice1");
  // One large step, so the service has ten minutes behind it before the room exists. The total is
  // taken after it and serves as the fixed sum for the rest of the test.
  h.Advance(std::chrono::minutes(10));
  const Money total = h.Service().Room().TotalMoney();
  auto created = h.Reply(1, "createroom", {{"roomname", "Mine"}, {"blindtype", "3"}});  // 500,000/1,000,000
  ASSERT_EQ(Value(created, "result"), "success");
  const int room = std::stoi(Value(created, "idx"));
  Table& table = *h.Service().MutableTableOfRoom(room);
  EXPECT_EQ(table.ChipsOf(alice), 50'000'000);
  EXPECT_EQ(h.Service().Room().GetAccounts().Find(alice)->wallet, 0);
  EXPECT_EQ(h.Service().Room().TotalMoney(), total);

  // The table opens a second after the reply: no hand yet, his plate reads his wallet.
  h.Advance(std::chrono::seconds(1));
  auto first = h.Reply(1, "gamedata", {{"idx", std::to_string(room)}})->GetNode("gamedata");
  EXPECT_EQ(table.HandsPlayed(), 0);
  for (int i = 0; i < Table::kSeats; ++i) {
    auto seat = first->GetNode("seat" + std::to_string(i));
    if (seat && seat->GetNodeValue("idx") == std::to_string(alice)) {
      EXPECT_EQ(Value(seat, "money"), "50000000");
    }
  }
  // Hands he never acts in (each turn of his times out): what he lost is what the others won.
  while (table.HandsPlayed() < 4) {
    h.Advance(std::chrono::milliseconds(500));
    ASSERT_EQ(h.Service().Room().TotalMoney(), total);
  }
  // (Timed out, he still checks when he may, so he can win too.)
  const Money chips = table.ChipsOf(alice);
  EXPECT_EQ(h.Ask(1, "roomout"), "success");
  // His chips were read within half a second of the end of the fourth hand, and no time passes
  // before he leaves, so the wallet must match them exactly.
  EXPECT_EQ(h.Service().Room().GetAccounts().Find(alice)->wallet, chips);
  EXPECT_EQ(h.Service().Room().TotalMoney(), total);
}

// A client whose table takes long to load (a first table drawn in a desktop window) asks for no
// snapshot for a while. Bots already at the table play on meanwhile; the player pays no blind
// and plays no hand until his client has shown the table, and the first hand he is dealt into
// began after that, so his own hand log sees it from its start.
TEST_F(ProtocolTest, ASeatIsDealtInOnlyOnceItsClientHasShownTheTable) {
  // Both cases run on the same store, so each needs its own id: the account of the first still
  // exists when the second service starts, and registering it again would be refused.
  const struct {
    const char* way;
    bool create;
    const char* id;
  } cases[] = {{"creating the room", true, "alice1"}, {"entering a room where bots play", false, "bobby1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    ServiceConfig config = TestConfig();
    config.botsPerTable = 3;
    config.rooms = {{"Bots", 3}};
    Harness h(store, config);
    const UserId alice = h.Join(1, c.id);
    const Money total = h.Service().Room().TotalMoney();
    int room = 1;
    if (c.create) {
      auto created = h.Reply(1, "createroom", {{"roomname", "Mine"}, {"blindtype", "3"}});  // 500,000/1,000,000
      ASSERT_EQ(Value(created, "result"), "success");
      room = std::stoi(Value(created, "idx"));
    } else {
      h.Advance(std::chrono::seconds(5));  // the bots' first hand is under way
      ASSERT_EQ(Value(h.Reply(1, "roomin", {{"idx", "1"}}), "idx"), "1");
    }
    Table& table = *h.Service().MutableTableOfRoom(room);
    const int seat = *table.SeatOf(alice);
    const int handsBefore = table.HandsPlayed();

    // 40 s without a snapshot: the bots' hands go on, his seat sits out, his stack is his wallet.
    for (int step = 0; step < 80; ++step) {
      h.Advance(std::chrono::milliseconds(500));
      ASSERT_EQ(table.ChipsOf(alice), 50'000'000) << "paid at " << step * 0.5 << " s";
      ASSERT_EQ(table.Snapshot(kNoUser).seat[static_cast<size_t>(seat)].state, "ReadyUser") << step * 0.5 << " s";
    }
    EXPECT_GT(table.HandsPlayed(), handsBefore) << "the bots played no hand meanwhile";
    EXPECT_EQ(h.Service().Room().TotalMoney(), total);

    // The first snapshot: he is dealt into the next hand that begins, and only from its start.
    auto first = h.Reply(1, "gamedata", {{"idx", std::to_string(room)}})->GetNode("gamedata");
    EXPECT_EQ(Value(first->GetNode("seat" + std::to_string(seat)), "money"), "50000000");
    // HandsPlayed counts finished hands. With three finished and a fourth running this gives 4, so
    // being dealt in while the count is still 3 would mean joining the running hand. During a
    // pause after three hands it gives 3, and the next hand is already allowed.
    const int handsAtFirstLook = table.HandsPlayed() + (table.Phase() == TablePhase::Hand ? 1 : 0);
    bool dealt = false;
    for (int step = 0; step < 200 && !dealt; ++step) {
      h.Advance(std::chrono::milliseconds(200));
      // He counts as dealt in when a hand is running and his seat is no longer waiting. The short
      // steps of 200 ms catch this near the start of the hand, and the loop ends there, so the
      // history is read from his first hand.
      dealt = table.Phase() == TablePhase::Hand && table.Snapshot(alice).seat[static_cast<size_t>(seat)].state != "ReadyUser";
      if (!dealt) continue;
      EXPECT_GE(table.HandsPlayed(), handsAtFirstLook) << "dealt into the hand that ran when he first looked";
      auto now = h.Reply(1, "gamedata", {{"idx", std::to_string(room)}})->GetNode("gamedata");
      EXPECT_EQ(Value(now->GetNode("history"), "history0"), "start/0/0") << "his first hand began unseen";
    }
    EXPECT_TRUE(dealt) << "never dealt in after his table showed";
    EXPECT_EQ(h.Service().Room().TotalMoney(), total);
    EXPECT_EQ(h.Service().CheckInvariants(), "");
  }
}

TEST_F(ProtocolTest, RoomsKeepTheirNumbersAcrossARestart) {
  {
    Harness h(store);
    h.Join(1, "alice1");
    EXPECT_EQ(Value(h.Reply(1, "createroom", {{"roomname", "Mine"}, {"blindtype", "1"}}), "idx"), "6");
  }
  // The configured rooms changed meanwhile: the stored ones keep their numbers, a new one follows.
  ServiceConfig config = TestConfig();
  // "Holdem 100K" is already stored as room 2 and keeps that number, while "Fresh" is new and gets
  // 7, after the six stored rooms. "Holdem 50K" is no longer configured but remains, which makes
  // seven in all.
  config.rooms = {{"Holdem 100K", 1}, {"Fresh", 2}};
  Harness again(store, config);
  // Connections do not outlive the service, so alice has to log in again, although the number is
  // the same as before.
  EXPECT_EQ(again.Ask(1, "login", {{"id", "alice1"}, {"pass", "secret-alice1"}}), "success");
  auto list = again.Reply(1, "roomidxlist", {{"blindtype", "0"}});
  EXPECT_EQ(Value(list, "cou"), "7");
  const std::pair<const char*, const char*> rooms[] = {{"1", "Holdem 50K"}, {"2", "Holdem 100K"}, {"6", "Mine"},
                                                       {"7", "Fresh"}};
  for (const auto& [idx, name] : rooms)
    EXPECT_EQ(Value(again.Reply(1, "roominfo", {{"idx", idx}})->GetNode("roominfo"), "name"), name) << idx;
  EXPECT_EQ(Value(again.Reply(1, "roominfo", {{"idx", "6"}})->GetNode("roominfo"), "blind"), "1");
}

}  // namespace
}  // namespace devserver
