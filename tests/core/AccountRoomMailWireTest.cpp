// Every account, room, mail and avatar request as it reaches a loopback server: the program's
// client is connected to a Peer, each sender is called, and the received text must be exactly
// the tags in their order and must come back unchanged through TagParser.

#include <gtest/gtest.h>

#include "core/GameClient.h"
#include "core/PlayerInfo.h"
#include "core/TagParser.h"
#include "engine/Log.h"
#include "tests/core/ClientTestSupport.h"

using namespace WebSockClient;
using namespace clienttest;

namespace {

using Tags = std::vector<std::pair<std::string, std::string>>;

// Builds the expected text independently of the client's own writer. Values go in unescaped, so
// {"idx", "3"} becomes <idx>3</idx>.
std::string WireText(const Tags& tags) {
  std::string s;
  for (const auto& [name, value] : tags) s += "<" + name + ">" + value + "</" + name + ">";
  return s;
}

// Lists only the direct children, in order. That is enough because the requests are flat, with no
// tags inside tags.
Tags TagsOf(const TagNode& root) {
  Tags tags;
  for (const TagNode* c : root.Children()) tags.emplace_back(c->Name, c->Value);
  return tags;
}

struct WireTest : EngineFixture {
  Peer peer;
  // The senders are static and take no client, so the test connects the program-wide instance. It
  // outlives each test, which is why TearDown closes the connection and clears the player.
  GameClient& client = GameClient::Instance();

  void SetUp() override {
    EngineFixture::SetUp();
    ASSERT_TRUE(Connect(client, peer.Url()));
    ASSERT_TRUE(client.IsConnect());
  }
  void TearDown() override {
    client.Disconnect();
    PlayerInfo::ZeroSet();
  }
  // The text of the n-th message the peer received (1-based), once it is there.
  std::string Received(size_t n) {
    // Waits before indexing, because the message arrives asynchronously. On a timeout the
    // placeholder text makes the comparison fail instead of reading past the end of the list.
    if (!peer.WaitReceived(n)) return "<nothing received>";
    return Inflated(peer.Received()[n - 1]);
  }
};

TEST_F(WireTest, EverySenderWritesItsTagsInOrder) {
  PlayerInfo::Player = std::make_shared<UserInfo>();
  PlayerInfo::Player->UserIdx = 77;
  const struct {
    const char* sender;
    std::function<bool()> send;
    Tags tags;
  } cases[] = {
      {"Send_Login", [] { return GameClient::Send_Login("bat01", "pw 1") != nullptr; },
       {{"protocol", "login"}, {"id", "bat01"}, {"pass", "pw 1"}}},
      {"Send_Login2", [] { return GameClient::Send_Login2("bat01", "pw", "mn") != nullptr; },
       {{"protocol", "login2"}, {"id", "bat01"}, {"pass", "pw"}, {"clientdvn", "mn"}}},
      {"Send_Register", [] { return GameClient::Send_Register("bat01", "pw", "Bat", "Khan/123/Bold", "9911"); },
       {{"protocol", "userregister"}, {"id", "bat01"}, {"pass", "pw"}, {"nick", "Bat"}, {"name", "Khan/123/Bold"},
        {"phone", "9911"}}},
      {"Send_Register2", [] { return GameClient::Send_Register2("bat01", "pw", "Bat", "A/1/B", "9911", "mn"); },
       {{"protocol", "userregister2"}, {"id", "bat01"}, {"pass", "pw"}, {"nick", "Bat"}, {"name", "A/1/B"},
        {"phone", "9911"}, {"clientdvn", "mn"}}},
      {"Send_UserInfo(idx)", [] { return GameClient::Send_UserInfo(-5); },
       {{"protocol", "userinfo"}, {"useridx", "-5"}}},
      {"Send_UserInfo()", [] { return GameClient::Send_UserInfo(); }, {{"protocol", "userinfo"}, {"useridx", "77"}}},
      {"Send_GetUserMoney", [] { return GameClient::Send_GetUserMoney(3); }, {{"protocol", "moneydata"}, {"idx", "3"}}},
      {"Send_SetUserMoney", [] { return GameClient::Send_SetUserMoney(3, 9000000000, -1); },
       {{"protocol", "setmoney"}, {"idx", "3"}, {"money", "9000000000"}, {"bank", "-1"}}},
      {"Send_GetDepositAccount", [] { return GameClient::Send_GetDepositAccount(); }, {{"protocol", "dpacc"}}},
      {"Send_RoomIdxList", [] { return GameClient::Send_RoomIdxList(0); },
       {{"protocol", "roomidxlist"}, {"blindtype", "0"}}},
      {"Send_RoomInfo", [] { return GameClient::Send_RoomInfo(12); }, {{"protocol", "roominfo"}, {"idx", "12"}}},
      {"Send_CreateRoom", [] { return GameClient::Send_CreateRoom("abc_Room_20240131-235959", 2) != nullptr; },
       {{"protocol", "createroom"}, {"roomname", "abc_Room_20240131-235959"}, {"blindtype", "2"}}},
      {"Send_RoonIn", [] { return GameClient::Send_RoonIn(2147483647) != nullptr; },
       {{"protocol", "roomin"}, {"idx", "2147483647"}}},
      {"Send_GetMessageCount2", [] { return GameClient::Send_GetMessageCount2(); }, {{"protocol", "mescou2"}}},
      {"Send_GetMessageList2", [] { return GameClient::Send_GetMessageList2(-1); },
       {{"protocol", "meslist2"}, {"page", "-1"}}},
      {"Send_GetUnreadMessage", [] { return GameClient::Send_GetUnreadMessage(0); },
       {{"protocol", "mesunread"}, {"idx", "0"}}},
      {"Send_MessageRead", [] { return GameClient::Send_MessageRead(101); }, {{"protocol", "mesread"}, {"idx", "101"}}},
      {"Send_GetMessageList", [] { return GameClient::Send_GetMessageList(); }, {{"protocol", "meslist"}}},
      {"Send_SetAvatar", [] { return GameClient::Send_SetAvatar(7); }, {{"protocol", "setava"}, {"anum", "7"}}},
  };
  size_t n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sender);
    ASSERT_TRUE(c.send());
    const std::string text = Received(++n);
    EXPECT_EQ(text, WireText(c.tags));
    const std::shared_ptr<TagNode> root = TagParser::Parser(text);
    EXPECT_EQ(TagsOf(*root), c.tags);
    EXPECT_EQ(root->GetString(), text);
  }
}

// A value that could smuggle tags is refused and nothing goes out; the log names the tag only.
// Without a player the own-record refresh has no index to ask for and sends nothing either.
TEST_F(WireTest, RefusedRequestsSendNothing) {
  engine::LogCapture log;
  EXPECT_FALSE(GameClient::Send_Login("bat", "se<cret>"));
  // Only the name is unsafe here, so the log must mention that tag and not the acceptable values
  // around it.
  EXPECT_FALSE(GameClient::Send_Register2("bat", "pw", "Bat", "</name><x>", "1", "mn"));
  EXPECT_FALSE(GameClient::Send_CreateRoom("a>b", 1));
  EXPECT_FALSE(GameClient::Send_UserInfo());
  // Compares the complete log, so an extra line, a missing one or a different order fails as well.
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"refused unsafe value for pass", "refused unsafe value for name",
                                                   "refused unsafe value for roomname", "Send_UserInfo: no player"}));
  // The fragment comes from the refused password "se<cret>". Finding it in a line would mean that
  // the value itself had been logged.
  for (const auto& line : log.Texts()) EXPECT_EQ(line.find("cret"), std::string::npos);

  ASSERT_TRUE(GameClient::Send_GetMessageList());  // the connection is still usable
  // The list request being message 1 shows that none of the four refused calls reached the server
  // before it.
  EXPECT_EQ(Received(1), "<protocol>meslist</protocol>");
  EXPECT_EQ(peer.Received().size(), 1u);
}

}  // namespace
