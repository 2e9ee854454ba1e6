// Parsing, dispatch and the pending list of the protocol client, fed with texts directly.

#include <gtest/gtest.h>

#include <set>

#include "core/GameClient.h"
#include "core/MessageList.h"
#include "core/GameClientUtil.h"
#include "engine/Log.h"

using namespace WebSockClient;

namespace {

// Feeds raw reply texts to a GameClient and checks what becomes of them, with no connection
// involved. Texts queue through AddRecvString, and Update parses each one, looks up a handler by
// protocol name and runs it. A handler that returns false leaves its reply in the pending list for
// PopRecvData, and one that returns true has consumed it. The log capture shows which replies were
// dropped with a message. The remaining tests cover the tick budget, the cap on pending replies,
// the handler table Init fills, and the readers that turn wire texts into numbers and flags.
struct DispatchTest : ::testing::Test {
  GameClient client;
  engine::LogCapture log;

  // Only queues the texts. Handlers run once the test calls Update, so one Feed followed by one
  // Update puts all the texts in the same tick.
  void Feed(std::initializer_list<std::string> texts) {
    for (const auto& t : texts) client.AddRecvString(t);
  }
  std::vector<std::string> PendingProtocols() const {
    std::vector<std::string> out;
    for (const auto& n : client.PendingRecvData()) out.push_back(n.protocol);
    return out;
  }
  // The false result is what keeps a reply pending, so a test can make any protocol pollable
  // without the handlers of Init.
  static GameClient::dRecvWork Keep() {
    return [](const std::shared_ptr<TagNode>&) { return false; };
  }
};

// The reply that is popped holds the very node the handler was given, not a second parse of the
// text. The top-level tags become children of a node named "root".
TEST_F(DispatchTest, KeptReplyIsPoppedOnceThenNone) {
  std::shared_ptr<TagNode> handed;
  client.AddRecvWork("userregister", [&](const std::shared_ptr<TagNode>& root) {
    handed = root;
    return false;
  });
  Feed({"<protocol>userregister</protocol><result>success</result><useridx>7</useridx>"});
  client.Update();

  std::optional<GameClient::RecvNode> n = client.PopRecvData("userregister");
  ASSERT_TRUE(n);
  EXPECT_EQ(n->protocol, "userregister");
  EXPECT_EQ(n->data, handed);
  EXPECT_EQ(n->data->Name, "root");
  EXPECT_EQ(n->data->GetNodeValue("useridx"), "7");
  EXPECT_FALSE(client.PopRecvData("userregister"));
  EXPECT_FALSE(client.PopRecvData("UserRegister"));
}

TEST_F(DispatchTest, PendingRepliesArePoppedOldestFirstPerProtocol) {
  client.Init();
  client.AddRecvWork("roominfo", Keep());
  Feed({"<protocol>meslist</protocol><n>1</n>", "<protocol>roominfo</protocol>", "<protocol>meslist</protocol><n>2</n>"});
  client.Update();
  // The list keeps arrival order across protocols. Popping "meslist" twice then takes the first
  // and third entries and leaves "roominfo" between them untouched.
  EXPECT_EQ(PendingProtocols(), (std::vector<std::string>{"meslist", "roominfo", "meslist"}));

  EXPECT_EQ(client.PopRecvData("meslist")->data->GetNodeValue("n"), "1");
  EXPECT_EQ(client.PopRecvData("meslist")->data->GetNodeValue("n"), "2");
  EXPECT_FALSE(client.PopRecvData("meslist"));
  EXPECT_EQ(PendingProtocols(), (std::vector<std::string>{"roominfo"}));

  client.ClearRecvData();
  EXPECT_FALSE(client.PopRecvData("roominfo"));
}

// A reply without a handler, or whose handler fails, is dropped with a console line, and the
// texts behind it follow in the same tick: a flood of such replies cannot stall the dispatch.
TEST_F(DispatchTest, UnhandledOrFailingReplyIsDroppedAndTheNextFollowsInTheSameTick) {
  client.Init();
  // The exception text becomes the second half of the console line, as in "boom - bad value".
  client.AddRecvWork("boom", [](const std::shared_ptr<TagNode>&) -> bool { throw std::runtime_error("bad value"); });
  const struct {
    std::string text;
    std::string line;
  } cases[] = {
      {"<protocol>setava</protocol><result>success</result>", "setava - no handler for this protocol"},
      {"<protocol>boom</protocol>", "boom - bad value"},
      {"<protocol>MESLIST</protocol>", "MESLIST - no handler for this protocol"},  // exact case
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    log.Clear();
    // The bad text goes in twice, ahead of two good ones. A dispatch that stopped at a failure, or
    // logged it only once, would show in the counts below.
    Feed({c.text, c.text, "<protocol>meslist</protocol>", "<protocol>meslist</protocol>"});
    client.Update();
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{c.line, c.line}));
    EXPECT_EQ(PendingProtocols(), (std::vector<std::string>{"meslist", "meslist"}));
    EXPECT_FALSE(client.ProcessRecvString());
    // The two kept meslist replies would otherwise be counted again in the next case.
    client.ClearRecvData();
  }
}

// However many texts are waiting, a tick handles them only for its budget (and always at least
// one), so the rest waits for the next frame instead of freezing this one.
TEST_F(DispatchTest, EachTickHandlesTextsForItsBudgetOnly) {
  client.Init();
  // With a budget of zero only the guaranteed single text is handled per Update. The first call
  // keeps meslist 1, the second drops setava, and the third keeps meslist 2, so a dropped text
  // uses up a tick as well.
  client.SetTickBudget(std::chrono::steady_clock::duration::zero());
  Feed({"<protocol>meslist</protocol><n>1</n>", "<protocol>setava</protocol>", "<protocol>meslist</protocol><n>2</n>"});
  client.Update();
  EXPECT_EQ(PendingProtocols(), (std::vector<std::string>{"meslist"}));
  client.Update();
  client.Update();
  EXPECT_EQ(PendingProtocols(), (std::vector<std::string>{"meslist", "meslist"}));
  EXPECT_FALSE(client.ProcessRecvString());
}

// Replies nobody polls are kept only as the newest few of each protocol.
TEST_F(DispatchTest, PendingRepliesKeepTheNewestFewOfEachProtocol) {
  client.Init();
  const std::size_t cap = GameClient::kMaxPendingPerProtocol;
  // Sends numbers 0 to cap + 2, three more than may stay. Numbers 0, 1 and 2 are pushed out, so
  // the pops below start at 3 and end at cap + 2.
  for (std::size_t i = 0; i < cap + 3; ++i) Feed({"<protocol>meslist</protocol><n>" + std::to_string(i) + "</n>"});
  Feed({"<protocol>mescou2</protocol>"});
  client.Update();
  EXPECT_EQ(log.Count("Dropped an unpolled meslist reply"), 1u);  // the first drop only
  for (std::size_t i = 3; i < cap + 3; ++i) EXPECT_EQ(client.PopRecvData("meslist")->data->GetNodeValue("n"), std::to_string(i));
  EXPECT_FALSE(client.PopRecvData("meslist"));
  // The cap counts each protocol by itself, so the meslist flood does not push out this single
  // reply.
  EXPECT_TRUE(client.PopRecvData("mescou2"));
}

TEST_F(DispatchTest, TextWithoutProtocolIsDroppedAndTheNextFollowsInTheSameTick) {
  client.Init();
  // Four texts without a usable protocol, then a good one. The fourth has a protocol tag, but
  // nested inside another node, and only one at the top level counts.
  Feed({"", "<result>success</result>", "just text", "<a><protocol>meslist</protocol></a>", "<protocol>meslist</protocol>"});
  client.Update();
  EXPECT_EQ(PendingProtocols(), (std::vector<std::string>{"meslist"}));
  // Unlike a protocol without a handler, a text without any protocol is dropped silently.
  EXPECT_TRUE(log.Texts().empty());
  EXPECT_FALSE(client.ProcessRecvString());  // everything was processed
}

// Init fills the table once; a name that already has a handler keeps it.
TEST_F(DispatchTest, InitRegistersEachNameOnceAndKeepsExistingHandlers) {
  int ownWithdraw = 0;
  // Must be registered before Init, because the test shows that Init leaves an already registered
  // name alone.
  client.AddRecvWork("withdraw", [&](const std::shared_ptr<TagNode>&) {
    ++ownWithdraw;
    return true;
  });
  client.Init();
  client.Init();
  // Exactly the messages of the list whose replies the client reads.
  std::set<std::string> names, listed;
  // Compares the names in the table with the message list in both directions, so a missing handler
  // and an extra one both fail. The withdraw handler added above is in the table too, so the list
  // must name it.
  for (const auto& [name, work] : client.m_OnRecvWork) names.insert(name);
  for (const WebSockClient::MessageDef& m : WebSockClient::Messages()) {
    if (m.handler) listed.insert(std::string(m.protocol));
  }
  EXPECT_EQ(names, listed);

  // The tickets are taken before the replies are dispatched. The withdraw ticket is answered even
  // though the test's own handler took that name, so answering does not depend on the handler Init
  // would have added.
  const WebSockClient::ReplyTicket gift = client.Expect("withdraw");
  const WebSockClient::ReplyTicket purchase = client.Expect("buycash");
  for (const char* p : {"roomout", "withdraw", "addaccreq", "buycash", "meslist", "mesunread", "mescou2", "meslist2"}) {
    client.AddRecvString(std::string("<protocol>") + p + "</protocol>");
  }
  client.Update();
  EXPECT_EQ(ownWithdraw, 1);
  // Answers go to their requests; the leave and account-request replies are consumed; the
  // others stay for their pollers.
  EXPECT_TRUE(gift->answered());
  EXPECT_TRUE(purchase->answered());
  EXPECT_EQ(PendingProtocols(), (std::vector<std::string>{"meslist", "mesunread", "mescou2", "meslist2"}));
}

TEST_F(DispatchTest, LogHookIsOptional) {
  GameClient::Log("nobody listens");
  std::vector<std::string> seen;
  GameClient::m_Log = [&](const std::string& s) { seen.push_back(s); };
  GameClient::Log("heard");
  // The hook is static and its lambda refers to the local vector, so it must be removed before the
  // test returns.
  GameClient::m_Log = nullptr;
  EXPECT_EQ(seen, (std::vector<std::string>{"heard"}));
}

// These readers report bad input as -1 instead of throwing, which a caller cannot tell from a real
// -1. Surrounding whitespace and a leading plus are accepted. The same text can differ by width:
// "2147483648" is -1 as a 32-bit value but reads correctly as a 64-bit one.
TEST(WireValues, LenientReadersNeverFail) {
  const std::optional<std::string> none;
  const struct {
    std::optional<std::string> text;
    std::int32_t asInt;
    std::int64_t asInt64;
  } cases[] = {
      {"12", 12, 12},
      {" -7 ", -7, -7},
      {"+5", 5, 5},
      {"\t42\r\n", 42, 42},
      {"abc", -1, -1},
      {"12abc", -1, -1},
      {"1 2", -1, -1},
      {"", -1, -1},
      {" ", -1, -1},
      {"-", -1, -1},
      {"--1", -1, -1},
      {"1.5", -1, -1},
      {"0x10", -1, -1},
      {"2147483647", 2147483647, 2147483647},
      {"-2147483648", -2147483647 - 1, -2147483648LL},
      {"2147483648", -1, 2147483648LL},
      {"9223372036854775807", -1, 9223372036854775807LL},
      {"-9223372036854775808", -1, -9223372036854775807LL - 1},
      {"9223372036854775808", -1, -1},
      {"99999999999999999999999", -1, -1},
      {none, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.value_or("(absent)"));
    EXPECT_EQ(GameClient::StringInt(c.text), c.asInt);
    EXPECT_EQ(GameClient::StringInt64(c.text), c.asInt64);
  }

  // Only the exact lower-case "t" is true. "true", "T", empty and absent texts all read as false,
  // without an error.
  EXPECT_TRUE(GameClient::StringBool("t"));
  for (const auto& s : {std::optional<std::string>("T"), std::optional<std::string>("true"),
                        std::optional<std::string>("f"), std::optional<std::string>(""), none}) {
    EXPECT_FALSE(GameClient::StringBool(s)) << s.value_or("(absent)");
  }
}

// The default stands in for an absent text only. A text that is present but unreadable throws:
// invalid_argument for a wrong form, out_of_range for a number too large for the type.
TEST(WireValues, StrictReadersGiveTheDefaultForAbsentTextAndFailOnMalformedText) {
  using namespace GameClientUtil;
  EXPECT_EQ(stringInt(std::nullopt, 9), 9);
  EXPECT_EQ(stringInt(" -12 ", 9), -12);
  EXPECT_EQ(stringInt64(std::nullopt), 0);
  EXPECT_EQ(stringInt64("5000000000"), 5000000000LL);
  EXPECT_TRUE(stringBool(std::nullopt, true));
  EXPECT_FALSE(stringBool(std::nullopt, false));
  EXPECT_TRUE(stringBool("t", false));
  // A present text overrides the default, so "T" gives false even where the default is true.
  EXPECT_FALSE(stringBool("T", true));

  EXPECT_THROW(stringInt("abc", 0), std::invalid_argument);
  // An empty text counts as present, so it throws instead of giving the default 9.
  EXPECT_THROW(stringInt("", 0), std::invalid_argument);
  EXPECT_THROW(stringInt("2147483648", 0), std::out_of_range);
  EXPECT_THROW(stringInt64("1e3"), std::invalid_argument);
  EXPECT_THROW(stringInt64("99999999999999999999"), std::out_of_range);
  try {
    stringInt(std::string(100, 'x'), 0);
    // Reached only if nothing was thrown, in which case the message check in the handler would be
    // skipped unnoticed.
    FAIL();
  } catch (const std::invalid_argument& e) {
    // The server's text is cut short in the message.
    EXPECT_EQ(std::string(e.what()), "Value \"" + std::string(40, 'x') + "...\" is not a 32-bit integer");
  }
}

}  // namespace
