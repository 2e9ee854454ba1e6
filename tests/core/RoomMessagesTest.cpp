// Room replies: the room list, one room's seats, creating and entering a room; their decoders,
// the handlers with and without callbacks, and the lobby's pollers.

#include <gtest/gtest.h>

#include "core/GameClient.h"
#include "core/RoomInfo.h"
#include "core/TagParser.h"

using namespace WebSockClient;

namespace {

// Feeds hand-written reply texts down two paths: straight into the static decoders as a parsed
// tree, or through the client's receive queue with Dispatch, where pollers and reply tickets pick
// them up. A decoder can end in three ways: a value, an absent result (nullopt, nullptr or -1) for
// a reply that gives none, or std::invalid_argument for a malformed or missing part. The pollers
// turn that exception into a log line. The fixture diverts the log hook into a list, so the cases
// check the exact lines as well as the values.
std::shared_ptr<TagNode> Reply(const std::string& text) { return TagParser::Parser(text); }

struct RoomTest : ::testing::Test {
  GameClient client;
  std::vector<std::string> logged;

  void SetUp() override {
    // The hook is a static member, shared by every client in the process. Setting it before Init
    // means lines logged by Init would be collected too.
    GameClient::m_Log = [this](const std::string& s) { logged.push_back(s); };
    client.Init();
  }
  // The hook captured this fixture, which is destroyed after the test; left in place, a later log
  // call would write through a dangling pointer.
  void TearDown() override { GameClient::m_Log = nullptr; }
  // Queues one text and processes it at once. A failed ASSERT here returns from this helper only,
  // so the calling test still runs on.
  void Dispatch(const std::string& text) {
    client.AddRecvString(text);
    ASSERT_TRUE(client.ProcessRecvString());
  }
};

// A roominfo reply with `seats` seat elements; `users` gives each seat's inner tags.
std::string RoomReply(const std::vector<std::string>& users, const std::string& result = "success",
                      const std::string& head = "<idx>12</idx><name>Gobi</name><blind>2</blind><usercou>1</usercou>") {
  // head goes in ahead of the seat count, so a test can drop or spoil a room field while seatcou
  // still matches users. Two users give <seatcou>2</seatcou> followed by <user0> and <user1>.
  std::string s = "<protocol>roominfo</protocol><result>" + result + "</result><roominfo>" + head +
                  "<seatcou>" + std::to_string(users.size()) + "</seatcou>";
  for (size_t i = 0; i < users.size(); ++i) {
    s += "<user" + std::to_string(i) + ">" + users[i] + "</user" + std::to_string(i) + ">";
  }
  return s + "</roominfo>";
}

const std::string kEmpty = "<seat>empty</seat>";
// The seat tag says 3, yet the tests put this user at users[0] and expect it in slot 0: the slot
// follows the number in the userN tag, not this value.
const std::string kBat = "<seat>3</seat><idx>41</idx><nick>Bat</nick><avatar>6</avatar><money>25000000</money>";

TEST_F(RoomTest, RoomIndexLists) {
  // nullopt stands for a reply with a missing or empty cou. A count of 0 or -4 is still a good
  // reply and gives an empty list.
  const struct {
    const char* text;
    std::optional<std::vector<std::int32_t>> list;
  } cases[] = {
      {"<protocol>roomidxlist</protocol><cou>0</cou>", std::vector<std::int32_t>{}},
      {"<protocol>roomidxlist</protocol><cou>2</cou><room0>7</room0><room1>12</room1>", std::vector<std::int32_t>{7, 12}},
      {"<protocol>roomidxlist</protocol><result>fail</result><cou>1</cou><room0>7</room0>",
       std::vector<std::int32_t>{7}},  // no result is looked at
      {"<protocol>roomidxlist</protocol><cou>-4</cou>", std::vector<std::int32_t>{}},
      {"<protocol>roomidxlist</protocol>", std::nullopt},
      {"<protocol>roomidxlist</protocol><cou></cou>", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    logged.clear();
    EXPECT_EQ(GameClient::sRecvRoomIdxList(*Reply(c.text)), c.list);
    // Only a reply without a usable count logs here; an empty list must stay silent.
    EXPECT_EQ(logged, c.list ? std::vector<std::string>{} : std::vector<std::string>{"RecvRoomIdxList error"});
  }
  // In order: a count that is no number, a count of 2 without room1, a room number with a trailing
  // letter, and a huge count with one room. Two billion 32-bit entries would take 8 GB if reserved
  // up front, and an allocation failure is not the exception expected here.
  for (const char* bad : {"<cou>two</cou>", "<cou>2</cou><room0>7</room0>", "<cou>1</cou><room0>7a</room0>",
                          "<cou>2000000000</cou><room0>1</room0>"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(GameClient::sRecvRoomIdxList(*Reply(bad)), std::invalid_argument);
  }
}

TEST_F(RoomTest, RoomInfoWithEmptyAndOccupiedSeats) {
  std::vector<std::string> users(9, kEmpty);
  users[0] = kBat;
  // This seat has no nick tag and still decodes, with an empty nick; a missing number such as
  // money throws instead.
  users[5] = "<seat>x</seat><idx>8</idx><avatar>1</avatar><money>0</money>";  // any text but "empty" is occupied
  const std::shared_ptr<GameClient::RoomInfo> info = GameClient::RecvRoomInfoData(*Reply(RoomReply(users)));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->RoomIdx, 12);
  EXPECT_EQ(info->RoomName, "Gobi");
  EXPECT_EQ(info->BlindType, 2);
  EXPECT_EQ(info->UserCou, 1);
  ASSERT_EQ(info->Memeber.size(), 9u);
  // Empty seats stay in the vector as null pointers, so an index remains the seat's number;
  // readers must check for null.
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(info->Memeber[i] != nullptr, i == 0 || i == 5) << i;
  const UserInfo& bat = *info->Memeber[0];
  EXPECT_EQ(bat.UserIdx, 41);
  EXPECT_EQ(bat.UserNick, "Bat");
  EXPECT_EQ(bat.Avatar, 6);
  EXPECT_EQ(bat.Money, 25000000);
  EXPECT_EQ(info->Memeber[5]->UserNick, "");

  // A missing name is told apart from an empty one by nullopt, and a room with no seats is still a
  // record.
  const auto unnamed = GameClient::RecvRoomInfoData(
      *Reply(RoomReply({}, "success", "<idx>1</idx><blind>0</blind><usercou>0</usercou>")));
  ASSERT_TRUE(unnamed);
  EXPECT_EQ(unnamed->RoomName, std::nullopt);
  EXPECT_TRUE(unnamed->Memeber.empty());
}

TEST_F(RoomTest, FailedOrMalformedRoomInfo) {
  // Failed replies give no record, silently.
  for (const std::string& text : {RoomReply({kBat}, "fail"), std::string("<protocol>roominfo</protocol>"),
                                  std::string("<result>success</result>")}) {
    EXPECT_EQ(GameClient::RecvRoomInfoData(*Reply(text)), nullptr) << text;
  }
  // A missing or malformed number or seat element fails the decoding.
  std::string noUser1 = RoomReply({kBat});
  // The search text is 10 characters long, so only the count changes: the reply now promises user1
  // but carries user0 alone.
  noUser1.replace(noUser1.find("<seatcou>1"), 10, "<seatcou>2");
  // The other three have a blind that is no number, no usercou, and an occupied seat without
  // money.
  for (const std::string& text : {noUser1, RoomReply({kEmpty}, "success", "<idx>1</idx><blind>b</blind><usercou>0</usercou>"),
                                  RoomReply({kEmpty}, "success", "<idx>1</idx><blind>0</blind>"),
                                  RoomReply({"<seat>1</seat><idx>4</idx><avatar>1</avatar>"})}) {
    EXPECT_THROW(GameClient::RecvRoomInfoData(*Reply(text)), std::invalid_argument) << text;
  }
  // This decoder reports through its result or exception only; the log line for a bad room comes
  // from the poller.
  EXPECT_TRUE(logged.empty());
}

TEST_F(RoomTest, CreateAndEnterReplies) {
  // A negative idx in a successful reply is passed on as it is, without a log line. Any other
  // result gives -1 even when an idx is present, and its text ends the log line.
  const struct {
    const char* text;
    std::int32_t room;
    std::vector<std::string> log;
  } enter[] = {
      {"<protocol>roomin</protocol><result>success</result><idx>12</idx>", 12, {}},
      {"<protocol>roomin</protocol><result>success</result><idx>-3</idx>", -3, {}},  // full
      {"<protocol>roomin</protocol><result>noroom</result><idx>12</idx>", -1, {"Room in error : noroom"}},
      {"<protocol>roomin</protocol>", -1, {"Room in error : "}},
  };
  for (const auto& c : enter) {
    SCOPED_TRACE(c.text);
    logged.clear();
    EXPECT_EQ(GameClient::sRecvRoomIn(*Reply(c.text)), c.room);
    EXPECT_EQ(logged, c.log);
  }
  // The last row above left a line behind, which would spoil the comparison after the two create
  // replies.
  logged.clear();
  EXPECT_EQ(GameClient::sRecvCreateRoom(*Reply("<result>success</result><idx>30</idx>")), 30);
  EXPECT_EQ(GameClient::sRecvCreateRoom(*Reply("<result>dup</result>")), -1);
  EXPECT_EQ(logged, std::vector<std::string>{"Create room error : dup"});
  // idx is required once the result is success; only then does its absence throw.
  EXPECT_THROW(GameClient::sRecvRoomIn(*Reply("<result>success</result>")), std::invalid_argument);
  EXPECT_THROW(GameClient::sRecvCreateRoom(*Reply("<result>success</result><idx>x</idx>")), std::invalid_argument);
}

TEST_F(RoomTest, ListAndRoomRepliesAreKeptForPollingAndAnswersGoToTheirRequests) {
  const std::string texts[] = {"<protocol>roomidxlist</protocol><cou>1</cou><room0>5</room0>", RoomReply({kBat}),
                               "<protocol>roomout</protocol>"};
  for (const auto& t : texts) Dispatch(t);
  std::vector<std::string> pending;
  for (const auto& n : client.PendingRecvData()) pending.push_back(n.protocol);
  // roomout was processed as well but is not kept, so two of the three replies remain.
  EXPECT_EQ(pending, (std::vector<std::string>{"roomidxlist", "roominfo"}));
  client.ClearRecvData();

  // Creating and entering are answered: each reply goes to the request that asked, none is kept.
  const WebSockClient::ReplyTicket create = client.Expect("createroom");
  // Both tickets are open before either reply is dispatched. The different idx values, 30 and -3,
  // show that each got the reply of its own protocol.
  const WebSockClient::ReplyTicket enter = client.Expect("roomin");
  Dispatch("<protocol>createroom</protocol><result>success</result><idx>30</idx>");
  Dispatch("<protocol>roomin</protocol><result>success</result><idx>-3</idx>");
  EXPECT_EQ(GameClient::sRecvCreateRoom(*create->reply()), 30);
  EXPECT_EQ(GameClient::sRecvRoomIn(*enter->reply()), -3);
  EXPECT_TRUE(client.PendingRecvData().empty());
}

TEST_F(RoomTest, PollersTakeRepliesOldestFirst) {
  Dispatch(RoomReply({kBat}));
  Dispatch(RoomReply({kEmpty}, "success", "<idx>13</idx><blind>1</blind><usercou>0</usercou>"));
  Dispatch("<protocol>roomidxlist</protocol><cou>2</cou><room0>12</room0><room1>13</room1>");

  std::shared_ptr<GameClient::RoomInfo> room;
  // Each call takes one pending roominfo and leaves other protocols alone, so the room list
  // dispatched last is still there for its own poller.
  ASSERT_TRUE(GameClient::CheckRecvRoomInfo(room, client));
  // True means a reply was taken, not that it held a room, so the pointer needs its own check.
  ASSERT_TRUE(room);
  EXPECT_EQ(room->RoomIdx, 12);
  ASSERT_TRUE(GameClient::CheckRecvRoomInfo(room, client));
  EXPECT_EQ(room->RoomIdx, 13);
  EXPECT_FALSE(GameClient::CheckRecvRoomInfo(room, client));
  EXPECT_EQ(room->RoomIdx, 13);  // untouched while nothing is pending

  std::vector<std::int32_t> list{99};  // the poller appends to the caller's list
  EXPECT_TRUE(GameClient::CheckRecvRoomIdxList(list, client));
  EXPECT_EQ(list, (std::vector<std::int32_t>{99, 12, 13}));
  EXPECT_FALSE(GameClient::CheckRecvRoomIdxList(list, client));
}

// A reply that cannot be decoded is still taken, so the lobby's waiting routine moves on.
TEST_F(RoomTest, PollersTakeUndecodableRepliesAndReportNothing) {
  Dispatch(RoomReply({kEmpty}, "success", "<idx>1</idx><blind>b</blind><usercou>0</usercou>"));
  Dispatch(RoomReply({kBat}, "fail"));
  Dispatch("<protocol>roomidxlist</protocol><cou>3</cou><room0>1</room0>");
  Dispatch("<protocol>roomidxlist</protocol>");

  // Starting from a real record shows that the poller resets the pointer when it takes a reply it
  // cannot use, unlike the case where nothing is pending.
  std::shared_ptr<GameClient::RoomInfo> room = std::make_shared<GameClient::RoomInfo>();
  EXPECT_TRUE(GameClient::CheckRecvRoomInfo(room, client));
  EXPECT_EQ(room, nullptr);
  room = std::make_shared<GameClient::RoomInfo>();
  EXPECT_TRUE(GameClient::CheckRecvRoomInfo(room, client));
  EXPECT_EQ(room, nullptr);

  std::vector<std::int32_t> list;
  EXPECT_TRUE(GameClient::CheckRecvRoomIdxList(list, client));
  EXPECT_TRUE(GameClient::CheckRecvRoomIdxList(list, client));
  EXPECT_TRUE(list.empty());  // a half-read list is not appended
  EXPECT_TRUE(client.PendingRecvData().empty());
  // Four replies give three lines: the failed room is silent, the two malformed ones carry the
  // exception's text, and the list without a count gets the decoder's own line.
  EXPECT_EQ(logged, (std::vector<std::string>{"RecvRoomInfo error : Value \"b\" is not a 32-bit integer",
                                              "RecvRoomIdxList error : no room1 tag", "RecvRoomIdxList error"}));
}

}  // namespace
