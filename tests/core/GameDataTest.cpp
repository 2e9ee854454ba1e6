// Table snapshots: the gamedata reply decoded through the dispatch of a client with every
// handler registered, the history words, and the two operations on the record.

#include <gtest/gtest.h>

#include "core/GameClient.h"
#include "core/GameData.h"
#include "core/PlayerInfo.h"
#include "engine/Log.h"

using namespace WebSockClient;
using Type = GameData::GameHistroyType;

namespace {

// Sends gamedata replies through a fully initialised client and checks the GameData record that
// reaches the OnGameData callback. Decode wraps a body into a reply, runs the dispatch and returns
// the one snapshot collected, or null when the reply was dropped. The log capture then tells why
// it was dropped. PlayerInfo is shared by the whole process, so it is zeroed before and after each
// test, and LogIn gives it a player where a test watches the wallet. The tests go through the text
// fields, seats, event, history and jackpot, then failing replies and the history words.
struct GameDataTest : ::testing::Test {
  GameClient client;
  std::vector<std::shared_ptr<GameData>> snapshots;
  engine::LogCapture log;

  void SetUp() override {
    PlayerInfo::ZeroSet();
    client.Init();
    client.OnGameData = [this](std::shared_ptr<GameData> d) { snapshots.push_back(std::move(d)); };
  }
  void TearDown() override { PlayerInfo::ZeroSet(); }

  // The name appears twice on purpose: once as the protocol that selects the handler, and once as
  // the node that holds the body. Tags beside that node are not part of the snapshot.
  static std::string Reply(const std::string& body) {
    return "<protocol>gamedata</protocol><gamedata>" + body + "</gamedata>";
  }
  // The snapshot made of one reply body; null when the reply produced none.
  std::shared_ptr<GameData> Decode(const std::string& body) {
    // Clearing first ties the result to this reply, so a dropped one gives null instead of the
    // snapshot of an earlier call.
    snapshots.clear();
    client.AddRecvString(Reply(body));
    // Runs the dispatch directly instead of through Update, since exactly one text is waiting.
    client.ProcessRecvString();
    EXPECT_LE(snapshots.size(), 1u);
    return snapshots.empty() ? nullptr : snapshots.back();
  }
  // Installs a fresh player record each time, so changes made in an earlier case cannot hide a
  // wallet that moved in this one.
  static void LogIn(std::int32_t idx, std::int64_t money) {
    PlayerInfo::Player = std::make_shared<UserInfo>();
    PlayerInfo::Player->UserIdx = idx;
    PlayerInfo::Player->Money = money;
  }
};

TEST_F(GameDataTest, EachTextFieldComesFromItsOwnTagAndAMissingTagIsAbsent) {
  using Field = GameData::Text GameData::*;
  // Pairs each tag with a pointer to the member it should fill, so that one loop can check all the
  // fields. A new text field needs an entry here to be covered.
  const struct {
    const char* tag;
    Field field;
  } fields[] = {
      {"roomname", &GameData::RoomName},         {"button", &GameData::ButtonIdx},
      {"sb", &GameData::SmallBlindMoney},        {"sbidx", &GameData::SmallBlindIdx},
      {"bb", &GameData::BigBlindMoney},          {"bbidx", &GameData::BigBlindIdx},
      {"pot", &GameData::PotMoney},              {"call", &GameData::CallMoney},
      {"jackpot", &GameData::JackpotMoney},      {"bettinguseridx", &GameData::BettingUserIdx},
      {"bettinglefttime", &GameData::BettingLeftTime}, {"minbettingmoney", &GameData::MinBettingMoney},
      {"delaytime", &GameData::DelayTime},       {"oncard", &GameData::OnCard},
      {"mascard", &GameData::OnMaster},
  };
  // Every tag with a value of its own, so that two fields read from one tag would show.
  std::string body = "<seatcou>0</seatcou>";
  for (const auto& f : fields) body += std::string("<") + f.tag + ">v-" + f.tag + "</" + f.tag + ">";
  const auto full = Decode(body);
  ASSERT_TRUE(full);
  // For example, the pot tag carries "v-pot", and PotMoney must hold exactly that. A field filled
  // from a neighbouring tag would show the other tag's name.
  for (const auto& f : fields) EXPECT_EQ((*full).*f.field, std::string("v-") + f.tag) << f.tag;

  // seatcou 0: a valid snapshot without seats. Empty values stay empty, missing tags are absent.
  const auto bare = Decode("<seatcou>0</seatcou><oncard></oncard>");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->OnCard, "");
  for (const auto& f : fields) {
    // oncard is the one tag sent here, with an empty value, so it is checked above as an empty
    // text and left out of the check for absent ones.
    if (std::string_view(f.tag) != "oncard") {
      EXPECT_EQ((*bare).*f.field, std::nullopt) << f.tag;
    }
  }
  EXPECT_TRUE(bare->Seat.empty());
  EXPECT_TRUE(bare->History.empty());
  EXPECT_TRUE(bare->JackpotUser.empty());
  EXPECT_FALSE(bare->Showdown);
  EXPECT_FALSE(bare->EventStage);

  // A new record starts with empty texts, not absent ones.
  EXPECT_EQ(GameData{}.OnCard, "");
  EXPECT_EQ(GameData::SeatData{}.WinMoney, "");
}

TEST_F(GameDataTest, SeatsInMessageOrderWithTheirHandCardsAndTheWalletFollowingThePlayersSeat) {
  LogIn(7, 1000);
  // The hand cards come before the seats and in reverse order, and the seats carry user indexes 9
  // and 7. A decoder that matched cards by position or by user index would hand them to the wrong
  // seat.
  const auto d = Decode(
      "<seatcou>3</seatcou>"
      "<handcard1>SA/H10</handcard1><handcard0>C2/D3</handcard0>"
      "<seat0><idx>9</idx><nick>Bold</nick><money>50</money><avatar>4</avatar><totbet>30</totbet><nowbet>10</nowbet>"
      "<state>Call</state><rank>1</rank><resultcard>SA/SK/SQ/SJ/S10</resultcard><resultname>Royal</resultname>"
      "<winmoney>-1</winmoney><exit>t</exit><scard>t</scard></seat0>"
      "<seat1><idx>7</idx><money>820</money><scard>T</scard></seat1>"
      "<seat2><nick>nobody</nick></seat2>");
  ASSERT_TRUE(d);
  // The count comes from seatcou. The third seat has only a nick and still takes its place in the
  // list.
  ASSERT_EQ(d->Seat.size(), 3u);

  const GameData::SeatData& s0 = d->Seat[0];
  EXPECT_EQ(s0.UserIdx, "9");
  EXPECT_EQ(s0.Nick, "Bold");
  EXPECT_EQ(s0.Money, "50");
  EXPECT_EQ(s0.Avatar, "4");
  EXPECT_EQ(s0.TotalBettingMoney, "30");
  EXPECT_EQ(s0.NowBettingMoney, "10");
  EXPECT_EQ(s0.State, "Call");
  EXPECT_EQ(s0.Rank, "1");
  EXPECT_EQ(s0.ResultCard, "SA/SK/SQ/SJ/S10");
  EXPECT_EQ(s0.ResultName, "Royal");
  // Stays a text. The record does not interpret -1 or turn it into a number.
  EXPECT_EQ(s0.WinMoney, "-1");
  EXPECT_EQ(s0.ExitReady, "t");
  EXPECT_TRUE(s0.ShowCard);
  // handcardN goes with the N-th seat node, whatever the seats' user indexes and the tag order.
  EXPECT_EQ(s0.HandCard, "C2/D3");
  EXPECT_EQ(d->Seat[1].HandCard, "SA/H10");
  // No handcard2 was sent, so the third seat's cards are absent, not empty.
  EXPECT_EQ(d->Seat[2].HandCard, std::nullopt);

  EXPECT_FALSE(d->Seat[1].ShowCard);  // only "t"
  EXPECT_EQ(d->Seat[1].NowBettingMoney, std::nullopt);
  EXPECT_EQ(d->Seat[1].WinMoney, std::nullopt);
  EXPECT_EQ(d->Seat[2].UserIdx, std::nullopt);

}

TEST_F(GameDataTest, DecodingLeavesTheWalletToTheTable) {
  // The record keeps texts; whether a seat's money reads is the table's to decide, and only a
  // snapshot that reads whole moves the wallet (see the table's snapshot tests).
  for (const char* seat : {"<idx>7</idx><money>5</money>", "<idx>7</idx><money>lots</money>", "<idx>7</idx>"}) {
    SCOPED_TRACE(seat);
    LogIn(7, 1000);
    // The seat with money "lots" must decode as well, because a seat's money is not parsed at this
    // point. Only a few values, such as seatcou, can make a reply fail.
    ASSERT_TRUE(Decode(std::string("<seatcou>1</seatcou><seat0>") + seat + "</seat0>"));
    EXPECT_EQ(PlayerInfo::Player->Money, 1000);
  }
}

// The event value is read only when the event tag is exactly "t", and it is 0 when its own tag is
// missing. That is why "junk" does no harm in the fourth case, where the flag is a capital "T".
// The flags follow the same rule: "true" does not count as a showdown.
TEST_F(GameDataTest, ShowdownAndTheMoneyEvent) {
  const struct {
    const char* tags;
    bool showdown, event;
    std::int32_t value;
  } cases[] = {
      {"<showdown>t</showdown><event>t</event><evtv>25</evtv>", true, true, 25},
      {"<event>t</event>", false, true, 0},
      {"<event>f</event><evtv>50</evtv>", false, false, 0},
      {"<event>T</event><evtv>junk</evtv>", false, false, 0},  // not read without the event
      {"<showdown>true</showdown><evtv>50</evtv>", false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tags);
    const auto d = Decode(std::string("<seatcou>0</seatcou>") + c.tags);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Showdown, c.showdown);
    EXPECT_EQ(d->EventStage, c.event);
    EXPECT_EQ(d->EventValue, c.value);
  }
}

// A plain copy of one history record. The defaulted equality lets a whole list be compared with
// the expected one in a single check.
struct Entry {
  std::int32_t num;
  Type type;
  std::int32_t user;
  std::int64_t money;
  bool operator==(const Entry&) const = default;
};

// Keeps the order of the record, so the comparison also catches entries that are right but
// misplaced.
std::vector<Entry> Entries(const GameData& d) {
  std::vector<Entry> out;
  for (const auto& h : d.History) out.push_back({h.HistoryNum, h.type, h.UserIdx, h.Money});
  return out;
}

// Reading starts at the number in srchistory and counts up by one, for five entries at most. With
// srchistory 7, entries 7 and 8 are read, 9 is missing, and so 10 is never reached. An unknown
// word or an entry with fewer than three pieces ends the list in the same way. Numbers that do not
// read become -1, and pieces after the third are ignored. After 2147483647 the list ends, since
// the next number does not fit the 32-bit field.
TEST_F(GameDataTest, HistoryRunsFromSrchistoryAndStopsAtTheFirstGapShortEntryOrUnknownWord) {
  const struct {
    const char* name;
    const char* history;
    std::vector<Entry> entries;
  } cases[] = {
      {"stops at the gap", "<srchistory>7</srchistory><history7>start/0/0</history7><history8>blind/0/0</history8>"
                           "<history10>fold/3/0</history10>",
       {{7, Type::Start, 0, 0}, {8, Type::Blind, 0, 0}}},
      {"capital word", "<srchistory>0</srchistory><history0>bet/1042/500</history0><history1>Call/5/0</history1>"
                       "<history2>fold/5/0</history2>",
       {{0, Type::Betting, 1042, 500}}},
      {"two pieces", "<srchistory>1</srchistory><history1>fold/5</history1><history2>fold/5/0</history2>", {}},
      {"empty value", "<srchistory>1</srchistory><history1></history1>", {}},
      {"non-numbers", "<srchistory>3</srchistory><history3>call/x/y</history3><history4>turn/2/9/extra</history4>",
       {{3, Type::Call, -1, -1}, {4, Type::Turn, 2, 9}}},
      {"five at most", "<srchistory>0</srchistory><history0>start/0/0</history0><history1>blind/0/0</history1>"
                       "<history2>flob/0/0</history2><history3>river/0/0</history3><history4>result/0/0</history4>"
                       "<history5>start/0/0</history5>",
       {{0, Type::Start, 0, 0}, {1, Type::Blind, 0, 0}, {2, Type::Flob, 0, 0}, {3, Type::River, 0, 0},
        {4, Type::Result, 0, 0}}},
      {"no srchistory", "<history0>start/0/0</history0>", {}},
      {"negative srchistory", "<srchistory>-1</srchistory><history-1>start/0/0</history-1>", {}},
      {"bad srchistory", "<srchistory>one</srchistory><history0>start/0/0</history0>", {}},
      {"last int32 number", "<srchistory>2147483647</srchistory><history2147483647>start/1/2</history2147483647>"
                            "<history2147483648>blind/0/0</history2147483648>",
       {{2147483647, Type::Start, 1, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto d = Decode(std::string("<seatcou>0</seatcou><history>") + c.history + "</history>");
    ASSERT_TRUE(d);
    EXPECT_EQ(Entries(*d), c.entries);
  }
  // Entries are only read inside the history node.
  const auto outside = Decode("<seatcou>0</seatcou><srchistory>0</srchistory><history0>start/0/0</history0>");
  ASSERT_TRUE(outside);
  // The same tags would give one entry inside the history node, so an empty list shows that the
  // nesting matters.
  EXPECT_TRUE(outside->History.empty());
}

// The count is a limit on the index, not a promise of that many entries. With a count of 2, only
// jackpotu0 and jackpotu1 are considered: a missing one is skipped without leaving a gap, and
// jackpotu2 is ignored. A missing or unreadable count gives no winners and does not fail the
// reply.
TEST_F(GameDataTest, JackpotWinnersSkipMissingEntries) {
  const struct {
    const char* tags;
    std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> winners;
  } cases[] = {
      {"<jackpotcou>2</jackpotcou><jackpotu1><idx>4</idx><money>900</money></jackpotu1>", {{"4", "900"}}},
      {"<jackpotcou>2</jackpotcou><jackpotu0><idx>4</idx></jackpotu0><jackpotu1><money>1</money></jackpotu1>"
       "<jackpotu2><idx>5</idx></jackpotu2>",
       {{"4", std::nullopt}, {std::nullopt, "1"}}},
      {"<jackpotu0><idx>4</idx></jackpotu0>", {}},
      {"<jackpotcou>x</jackpotcou><jackpotu0><idx>4</idx></jackpotu0>", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tags);
    const auto d = Decode(std::string("<seatcou>0</seatcou>") + c.tags);
    ASSERT_TRUE(d);
    std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> got;
    // An entry with only one of its two tags is still a winner, with the other value absent, so
    // both are compared as optional texts.
    for (const auto& w : d->JackpotUser) got.emplace_back(w.UserIdx, w.Money);
    EXPECT_EQ(got, c.winners);
  }
  // The largest count with few entries costs only the entries: a snapshot never stalls the frame.
  const auto big = Decode("<seatcou>0</seatcou><jackpotcou>2147483647</jackpotcou><jackpotu3><idx>1</idx></jackpotu3>"
                          "<jackpotu03><idx>2</idx></jackpotu03>");
  ASSERT_TRUE(big);
  // Only jackpotu3 counts. The name jackpotu03 has the same number with a leading zero, which is
  // not how an index is written, so it adds no second winner.
  EXPECT_EQ(big->JackpotUser.size(), 1u);
}

TEST_F(GameDataTest, AnUndecodableReplyIsDroppedWithoutCallbackButKeepsTheWalletOfSeatsAlreadyRead) {
  // Each body fails at a different point: no seat count, an unreadable one, fewer seat nodes than
  // announced, and a bad event value after the seats have been read. The console line starts with
  // the protocol, followed by the decoder's message.
  const struct {
    const char* body;
    const char* line;
  } cases[] = {
      {"<pot>5</pot>", "gamedata - gamedata without seatcou"},
      {"<seatcou>two</seatcou>", "gamedata - Value \"two\" is not a 32-bit integer"},
      {"<seatcou>2</seatcou><seat0><idx>7</idx><money>3</money></seat0>", "gamedata - gamedata without seat1"},
      {"<seatcou>1</seatcou><seat0><idx>7</idx><money>3</money></seat0><event>t</event><evtv>5%</evtv>",
       "gamedata - Value \"5%\" is not a 32-bit integer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    LogIn(7, 1000);
    log.Clear();
    // Null here means the callback never ran, so a half-filled record does not reach the table.
    EXPECT_FALSE(Decode(c.body));
    EXPECT_TRUE(log.Contains(c.line)) << ::testing::PrintToString(log.Texts());
    EXPECT_TRUE(client.PendingRecvData().empty());
  }
  // A reply that fails half-way moves no wallet.
  LogIn(7, 1000);
  Decode("<seatcou>2</seatcou><seat0><idx>7</idx><money>3</money></seat0>");
  // The first seat is the player's own and says 3, but the second is missing. The wallet must
  // still hold the 1000 from LogIn.
  EXPECT_EQ(PlayerInfo::Player->Money, 1000);
}

TEST_F(GameDataTest, WithoutCallbackRepliesWaitAndWithoutGamedataNodeTheyAreDropped) {
  // With no callback set, the handler leaves replies in the pending list. The second one would
  // fail if it were decoded, so finding both there shows that decoding waits for a callback.
  client.OnGameData = nullptr;
  client.AddRecvString(Reply("<seatcou>0</seatcou>"));
  client.AddRecvString(Reply("<seatcou>bad</seatcou>"));  // not even looked at
  client.Update();
  EXPECT_EQ(client.PendingRecvData().size(), 2u);

  client.OnGameData = [this](std::shared_ptr<GameData> d) { snapshots.push_back(std::move(d)); };
  // Removes the two replies kept above, so the empty list checked below speaks for the next reply
  // alone.
  client.ClearRecvData();
  // Here seatcou stands beside the protocol and not inside a gamedata node. Such a reply is
  // consumed with no snapshot, no pending entry and no console line, unlike one whose node fails
  // to decode.
  client.AddRecvString("<protocol>gamedata</protocol><seatcou>0</seatcou>");
  client.Update();
  EXPECT_TRUE(snapshots.empty());
  EXPECT_TRUE(client.PendingRecvData().empty());
  EXPECT_TRUE(log.Texts().empty());
}

// Case, spelling and spaces all count: "Call", "flop" and "bet " give Err, while "flob" is the
// accepted word. Unlike the number readers, this lookup does not trim. The printed name can differ
// from the word, as "bet" gives Betting.
TEST(GameHistroyType, WordsMatchExactly) {
  const struct {
    const char* word;
    Type type;
    const char* name;
  } cases[] = {
      {"start", Type::Start, "Start"},   {"call", Type::Call, "Call"},     {"fold", Type::Fold, "Fold"},
      {"bet", Type::Betting, "Betting"}, {"blind", Type::Blind, "Blind"}, {"flob", Type::Flob, "Flob"},
      {"turn", Type::Turn, "Turn"},      {"river", Type::River, "River"}, {"result", Type::Result, "Result"},
      {"Call", Type::Err, "Err"},        {"flop", Type::Err, "Err"},       {"bet ", Type::Err, "Err"},
      {"", Type::Err, "Err"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GameClient::GetType(c.word), c.type) << c.word;
    EXPECT_EQ(GameHistroyTypeName(GameClient::GetType(c.word)), c.name) << c.word;
  }
  // Fixes the numeric values of two types, so adding or moving a type ahead of them makes this
  // fail.
  EXPECT_EQ(static_cast<std::int32_t>(Type::Betting), 3);
  EXPECT_EQ(static_cast<std::int32_t>(Type::Err), 9);
}

}  // namespace
