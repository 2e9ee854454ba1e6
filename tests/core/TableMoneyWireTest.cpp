// Every table and money request as it reaches the server: the program's client connected to a
// loopback peer, each request's exact text and tag order, and the text read back by TagParser.

#include <gtest/gtest.h>

#include <functional>

#include "ClientTestSupport.h"
#include "core/GameClient.h"
#include "core/PlayerInfo.h"
#include "core/TagParser.h"
#include "engine/Log.h"

using namespace WebSockClient;
using namespace clienttest;

namespace {

// Drives the static senders of GameClient, which go out through the process-wide instance, and
// checks what arrives at a peer owned by the fixture. SetUp must connect that instance before a
// sender is called, and TearDown disconnects it because it outlives the test. The peer keeps every
// message, so positions count up from 1 through a whole test. One test compares each request with
// a table, as text and as a parsed tree; the other shows that refused requests leave nothing on
// the wire.
struct TableMoneyWireTest : EngineFixture {
  Peer peer;

  void SetUp() override {
    // This override hides the base version, so it has to be called by hand. A failed ASSERT in
    // SetUp makes gtest skip the test body.
    EngineFixture::SetUp();
    ASSERT_TRUE(Connect(GameClient::Instance(), peer.Url()));
    ASSERT_TRUE(GameClient::Instance().IsConnect());
  }
  // The next test has a new peer; a connection left open on the shared instance would carry over
  // into it.
  void TearDown() override { GameClient::Instance().Disconnect(); }

  // The text of the n-th message the peer received (1-based), after waiting for it.
  std::string Received(size_t n) {
    // ASSERT cannot be used in a function that returns a string, so a timeout comes back as a text
    // that fails the caller's comparison.
    if (!peer.WaitReceived(n)) return "<nothing arrived>";
    return Inflated(peer.Received()[n - 1]);
  }
};

// Name and value of each top-level tag, in order.
std::vector<std::pair<std::string, std::string>> Tags(const TagNode& root) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const TagNode* c : root.Children()) out.emplace_back(c->Name, c->Value);
  return out;
}

TEST_F(TableMoneyWireTest, EverySenderPutsItsTagsOnTheWireInOrder) {
  // Some senders return bool and others a pointer-like result, so the lambdas reduce both to bool.
  // The bet of 9000000000 does not fit in 32 bits and shows that money keeps its full width. The
  // same program value travels as clientdvn in a deposit but as dvn in a card payment.
  const struct {
    const char* name;
    std::function<bool()> send;
    std::vector<std::pair<std::string, std::string>> tags;
  } cases[] = {
      {"GameData", [] { return GameClient::Send_GameData(1042); }, {{"protocol", "gamedata"}, {"idx", "1042"}}},
      {"Call", [] { return GameClient::Send_Call(); }, {{"protocol", "betting"}, {"type", "call"}}},
      {"Betting", [] { return GameClient::Send_Betting(9000000000); },
       {{"protocol", "betting"}, {"type", "bet"}, {"money", "9000000000"}}},
      {"Fold", [] { return GameClient::Send_Fold(); }, {{"protocol", "betting"}, {"type", "fold"}}},
      {"ExitReady t", [] { return GameClient::Send_ExitReady(true); }, {{"protocol", "exitready"}, {"exit", "t"}}},
      {"ExitReady f", [] { return GameClient::Send_ExitReady(false); }, {{"protocol", "exitready"}, {"exit", "f"}}},
      {"ShowCard t", [] { return GameClient::Send_ShowCard(true); }, {{"protocol", "showcard"}, {"show", "t"}}},
      {"ShowCard f", [] { return GameClient::Send_ShowCard(false); }, {{"protocol", "showcard"}, {"show", "f"}}},
      {"RoomOut", [] { return GameClient::Send_RoomOut(); }, {{"protocol", "roomout"}}},
      {"BankInOut in", [] { return GameClient::Send_BankInOut(5000000, true) != nullptr; },
       {{"protocol", "bankinout"}, {"type", "in"}, {"money", "5000000"}}},
      {"BankInOut out", [] { return GameClient::Send_BankInOut(1, false) != nullptr; },
       {{"protocol", "bankinout"}, {"type", "out"}, {"money", "1"}}},
      {"Withdrawal", [] { return GameClient::Send_Withdrawal(30000000, "Khan Bank/5001/Бат") != nullptr; },
       {{"protocol", "withdraw"}, {"money", "30000000"}, {"nick", "Khan Bank/5001/Бат"}}},
      {"AddAccountRequest", [] { return GameClient::Send_AddAccountRequest(); }, {{"protocol", "addaccreq"}}},
      {"CheckAccountRequest", [] { return GameClient::Send_CheckAccountRequest(); }, {{"protocol", "chkaccreq"}}},
      {"DepositRequest", [] { return GameClient::Send_DepositRequest(20000, "Бат", ProgramInfo::Dvn) != nullptr; },
       {{"protocol", "deposit"}, {"money", "20000"}, {"message", "Бат"}, {"clientdvn", "KESTRUM"}}},
      {"DepositRequestOverlap", [] { return GameClient::Send_DepositRequestOverlap("03051407", "Bat", "Dorj", "5001"); },
       {{"protocol", "depov"}, {"date", "03051407"}, {"name", "Bat"}, {"nameacc", "Dorj"}, {"acc", "5001"}}},
      {"UseCashMoney", [] { return GameClient::Send_UseCashMoney(40, 900) != nullptr; },
       {{"protocol", "buycash"}, {"cash", "40"}, {"money", "900"}}},
      {"AddCashMoney", [] { return GameClient::Send_AddCashMoney(50000, ProgramInfo::Dvn); },
       {{"protocol", "cardpay"}, {"money", "50000"}, {"dvn", "KESTRUM"}}},
  };
  // Counts messages over all rows, so each sender must produce exactly one; an extra message would
  // shift every later row.
  size_t n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string expected;
    // The text is built from the same pairs that the parsed tree is compared with below, so one
    // row fixes both. Fold gives <protocol>betting</protocol><type>fold</type>.
    for (const auto& [tag, value] : c.tags) expected += "<" + tag + ">" + value + "</" + tag + ">";
    // Stops the test on failure, since a request that was not sent would put the count out of
    // step.
    ASSERT_TRUE(c.send());
    const std::string text = Received(++n);
    EXPECT_EQ(text, expected);
    const auto root = TagParser::Parser(text);
    EXPECT_EQ(Tags(*root), c.tags);
  }
}

TEST_F(TableMoneyWireTest, CashDataSendsNothingAndUnsafeValuesAreRefused) {
  engine::LogCapture log;
  // Reports success although nothing is sent, which the message count at the end confirms.
  EXPECT_TRUE(GameClient::Send_GetCashData());
  // Written as it is, this value would close nick early and add a second protocol tag. The three
  // calls after it show that a single angle bracket is enough for refusal.
  EXPECT_FALSE(GameClient::Send_Withdrawal(30000000, "Bat</nick><protocol>setmoney</protocol>"));
  EXPECT_FALSE(GameClient::Send_DepositRequest(20000, "a>b", ProgramInfo::Dvn));
  EXPECT_FALSE(GameClient::Send_DepositRequestOverlap("03051407", "Bat", "Dorj", "<5001"));
  EXPECT_FALSE(GameClient::Send_AddCashMoney(50000, "<dvn>"));
  // One line for each refusal, naming the tag and not the value; the cash data call adds none.
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"refused unsafe value for nick", "refused unsafe value for message",
                                                   "refused unsafe value for acc", "refused unsafe value for dvn"}));
  // The next request is the first thing the server sees.
  ASSERT_TRUE(GameClient::Send_Fold());
  // Messages arrive in the order sent, so a refused request that slipped out would stand here in
  // place of the fold.
  EXPECT_EQ(Received(1), "<protocol>betting</protocol><type>fold</type>");
  EXPECT_EQ(peer.Received().size(), 1u);
}

}  // namespace
