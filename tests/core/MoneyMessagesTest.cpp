// Bank, gift, cash and account-request replies: the handlers through the dispatch of a client
// with every handler registered, and the two pollers.

#include <gtest/gtest.h>

#include "core/GameClient.h"
#include "core/PlayerInfo.h"
#include "core/TagParser.h"
#include "engine/Log.h"

using namespace WebSockClient;

namespace {

// PlayerInfo is program-wide: every test starts from a logged-out player and leaves one.
struct MoneyTest : ::testing::Test {
  // Destroyed last of the three members, since members are destroyed in reverse order: the log
  // buffer and the console capture go before it.
  GameClient client;
  std::vector<std::string> logged;  // the client log (GameClient::Log)
  engine::LogCapture console;

  void SetUp() override {
    PlayerInfo::ZeroSet();
    // m_Log belongs to the class, not to this client, and the lambda holds the fixture's address.
    // TearDown therefore has to reset it, or the hook would outlive the vector it writes to. It is
    // set before Init so that messages logged during Init would be caught too.
    GameClient::m_Log = [this](const std::string& s) { logged.push_back(s); };
    client.Init();
  }
  void TearDown() override {
    GameClient::m_Log = nullptr;
    PlayerInfo::ZeroSet();
  }
  // Replaces the whole player record, so nothing from an earlier row survives. Cash is not part of
  // that record; tests that depend on it set it separately.
  static void LogIn(std::int64_t money, std::int64_t bank) {
    PlayerInfo::Player = std::make_shared<UserInfo>();
    PlayerInfo::Player->UserIdx = 7;
    PlayerInfo::Player->Money = money;
    PlayerInfo::Player->Bank = bank;
  }
  // Feeds one text through the dispatch; false when the dispatch dropped it as failed.
  bool Dispatch(const std::string& text) {
    client.AddRecvString(text);
    // The result is that of the processing step, not of the queueing before it.
    return client.ProcessRecvString();
  }
  // Protocol names of the replies still held for polling; an empty list means that everything was
  // consumed or dropped.
  std::vector<std::string> Pending() const {
    std::vector<std::string> out;
    for (const auto& n : client.PendingRecvData()) out.push_back(n.protocol);
    return out;
  }
};

TEST_F(MoneyTest, CashGroupRepliesAreConsumedOrAnswerTheirRequests) {
  const struct {
    const char* text;
    const char* answers;  // the request it answers, or none
  } cases[] = {
      {"<protocol>getcash</protocol><result>fail</result>", nullptr},
      {"<protocol>withdraw</protocol><result>success</result>", "withdraw"},
      {"<protocol>dpacc</protocol><acc>Khan 5001</acc>", nullptr},
      {"<protocol>addaccreq</protocol><result>success</result>", nullptr},
      {"<protocol>chkaccreq</protocol><result>fail</result>", nullptr},
      {"<protocol>buycash</protocol><result>fail</result>", "buycash"},
      {"<protocol>deposit</protocol><result>no account</result>", "deposit"},
      {"<protocol>roomout</protocol>", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts each row with nothing held, so the emptiness check below speaks for this row's reply
    // alone.
    client.ClearRecvData();
    // Booked before the reply is fed in: withdraw, buycash and deposit replies are dropped when no
    // request is outstanding. Rows without a request get a null ticket, which the last check of
    // the loop lets pass.
    const WebSockClient::ReplyTicket asked = c.answers ? client.Expect(c.answers) : nullptr;
    EXPECT_TRUE(Dispatch(c.text));
    EXPECT_TRUE(client.PendingRecvData().empty());
    EXPECT_TRUE(!asked || asked->answered());
  }
  // Set by the dpacc row; checked after the loop, it also shows that the later rows leave it
  // alone.
  EXPECT_EQ(PlayerInfo::DepositAccount, "Khan 5001");
  EXPECT_TRUE(console.Texts().empty());

  // Replies that have no handler are dropped as unknown.
  for (const char* p : {"depov", "cardpay", "betting", "exitready", "showcard"}) {
    // The comparison below is with the complete list of lines, so the line from the previous
    // protocol must go first.
    console.Clear();
    EXPECT_FALSE(Dispatch(std::string("<protocol>") + p + "</protocol><result>success</result>"));
    EXPECT_EQ(console.Texts(), std::vector<std::string>{std::string(p) + " - no handler for this protocol"});
  }
}

TEST_F(MoneyTest, BankInOutReplies) {
  const struct {
    const char* reply;
    // LogIn starts each row at 1 and 2, so those two values here mean that the record was left
    // untouched.
    std::int64_t money, bank;
    std::vector<std::string> logged;
    // Follows the result alone: a success whose balances cannot be read still notifies the
    // listeners, while a failed, empty or missing result does not.
    bool callback;
  } cases[] = {
      {"<result>success</result><money>100</money><bank>200</bank>", 100, 200, {}, true},
      {"<result>success</result><money> -5 </money><bank>0</bank>", -5, 0, {}, true},
      {"<money>100</money><bank>200</bank>", 1, 2, {"OnBankInOut Error"}, false},
      {"<result></result><money>100</money><bank>200</bank>", 1, 2, {"OnBankInOut Error"}, false},
      {"<result>fail</result><money>100</money><bank>200</bank>", 1, 2, {}, false},
      // Both balances or neither.
      {"<result>success</result><money>100</money><bank>2e5</bank>", 1, 2,
       {"Bank result err - Value \"2e5\" is not a 64-bit integer"}, true},
      {"<result>success</result><money>100</money>", 1, 2, {"Bank result err - no bank"}, true},
      {"<result>success</result><bank>100</bank>", 1, 2, {"Bank result err - no money"}, true},
      {"<result>success</result><money>99999999999999999999</money><bank>1</bank>", 1, 2,
       {"Bank result err - Value \"99999999999999999999\" is out of range for a 64-bit integer"}, true},
  };
  int called = 0;
  // Registered once, outside the loop; a listener added per row would make the count grow with
  // each row.
  client.onBalancesChanged.AddListener([&] { ++called; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    LogIn(1, 2);
    logged.clear();
    called = 0;
    // Calls the handler directly, so no request needs booking. It returns true for the error rows
    // as well, so the outcome shows only in the balances, the log and the callback.
    EXPECT_TRUE(client.OnBankInOut(TagParser::Parser(std::string("<protocol>bankinout</protocol>") + c.reply)));
    // The " -5 " row shows that spaces around a number are accepted and that a negative balance is
    // stored as it is.
    EXPECT_EQ(PlayerInfo::Player->Money, c.money);
    EXPECT_EQ(PlayerInfo::Player->Bank, c.bank);
    EXPECT_EQ(logged, c.logged);
    EXPECT_EQ(called, c.callback ? 1 : 0);
  }

  // Without a player there is nothing to update.
  PlayerInfo::Player.reset();
  logged.clear();
  EXPECT_TRUE(client.OnBankInOut(TagParser::Parser("<result>success</result><money>1</money><bank>2</bank>")));
  EXPECT_EQ(logged, std::vector<std::string>{"Bank result err - no player record"});
}

TEST_F(MoneyTest, EachMoneyReplyGoesToTheOldestRequestOfItsProtocol) {
  for (const char* protocol : {"withdraw", "buycash", "deposit", "bankinout"}) {
    SCOPED_TRACE(protocol);
    const std::string p = protocol;
    // Nobody asked: dropped, never kept for a later request.
    logged.clear();
    EXPECT_FALSE(Dispatch("<protocol>" + p + "</protocol><result>success</result>"));
    EXPECT_TRUE(Pending().empty());
    // The order of these two bookings matters: the older one is given up, the newer one still
    // waits.
    const WebSockClient::ReplyTicket gaveUp = client.Expect(p);
    const WebSockClient::ReplyTicket waiting = client.Expect(p);
    gaveUp->GiveUp();
    // Giving up does not remove a booking. The count goes from 2 to 1 to 0 only as the replies
    // arrive.
    EXPECT_EQ(client.Outstanding(p), 2u);
    Dispatch("<protocol>" + p + "</protocol><result>not enough money</result>");
    EXPECT_EQ(client.Outstanding(p), 1u);
    // If the late reply went to the newer request, the player would see "not enough money" for a
    // request that in fact succeeded.
    EXPECT_FALSE(waiting->answered());
    Dispatch("<protocol>" + p + "</protocol><result>success</result>");
    // A ticket that was given up still stores its reply, so it can be read here like the other
    // one.
    const GameClient::MoneyResult late = GameClient::sMoneyResult(*gaveUp->reply());
    const GameClient::MoneyResult own = GameClient::sMoneyResult(*waiting->reply());
    EXPECT_FALSE(late.success);
    EXPECT_EQ(late.result, "not enough money");
    EXPECT_TRUE(own.success);
    EXPECT_EQ(client.Outstanding(p), 0u);
  }
}

TEST_F(MoneyTest, ACashPurchaseReplyAppliesTheNewBalancesOnSuccess) {
  const struct {
    const char* reply;
    // Depends on the result text only, so it stays true in the rows where a balance is missing or
    // malformed.
    bool success;
    // Both change or neither does: with money 900 but no cash tag, money stays at its starting 1
    // and cash at 2.
    std::int64_t money, cash;
    std::vector<std::string> logged;
  } cases[] = {
      {"<result>success</result><money>900</money><cash>40</cash>", true, 900, 40, {}},
      {"<result>not enough cash</result><money>900</money><cash>40</cash>", false, 1, 2, {}},
      {"<money>900</money><cash>40</cash>", false, 1, 2, {}},
      // The purchase was made; balances that cannot be read are left for the next user record.
      {"<result>success</result><money>900</money>", true, 1, 2, {"RecvBuyCash err - no cash"}},
      {"<result>success</result><money>9x</money><cash>40</cash>", true, 1, 2,
       {"RecvBuyCash err - Value \"9x\" is not a 64-bit integer"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    LogIn(1, 0);
    PlayerInfo::Cash = 2;
    logged.clear();
    const WebSockClient::ReplyTicket asked = client.Expect("buycash");
    ASSERT_TRUE(Dispatch(std::string("<protocol>buycash</protocol>") + c.reply));
    // Must stop the test on failure, because the next line dereferences the reply.
    ASSERT_TRUE(asked->answered());
    EXPECT_EQ(GameClient::sMoneyResult(*asked->reply()).success, c.success);
    EXPECT_EQ(PlayerInfo::Player->Money, c.money);
    EXPECT_EQ(PlayerInfo::Cash, c.cash);
    EXPECT_EQ(logged, c.logged);
  }
}

TEST_F(MoneyTest, CashReplies) {
  const struct {
    const char* reply;
    bool handled;  // false: dropped by the dispatch as failed
    std::int64_t cash;
    std::vector<std::string> logged;
  } cases[] = {
      {"<result>success</result><cash>77</cash>", true, 77, {}},
      {"<result>fail</result><cash>77</cash>", true, 5, {"RecvCash err - fail"}},
      {"<cash>77</cash>", true, 5, {"RecvCash err - "}},
      {"<result>success</result><cash>seven</cash>", false, 5, {}},
      {"<result>success</result>", false, 5, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    // The value 5 appears in no reply, so finding it afterwards proves that nothing was stored.
    PlayerInfo::Cash = 5;
    logged.clear();
    // No request is booked: getcash is handled unasked. An unreadable amount makes the dispatch
    // report failure without a line in the client log, whereas a refused result counts as handled
    // and is logged.
    EXPECT_EQ(Dispatch(std::string("<protocol>getcash</protocol>") + c.reply), c.handled);
    EXPECT_EQ(PlayerInfo::Cash, c.cash);
    EXPECT_EQ(logged, c.logged);
    EXPECT_TRUE(client.PendingRecvData().empty());
  }
}

TEST_F(MoneyTest, AccountRequestStateFollowsOnlySuccessfulNumericReplies) {
  const struct {
    const char* reply;
    std::int32_t state;
  } cases[] = {
      {"<result>success</result><state>1</state>", 1},
      {"<result>success</result><state>0</state>", 0},
      {"<result>success</result><state>granted</state>", 3},
      {"<result>success</result>", 3},
      {"<result>fail</result><state>1</state>", 3},
      {"<state>1</state>", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    // No reply carries 3, so it marks an unchanged state, and the row with state 0 shows that a
    // real zero is stored.
    PlayerInfo::AccountRequestState = 3;
    // Unlike getcash, an unreadable or missing value still counts as handled here.
    EXPECT_TRUE(Dispatch(std::string("<protocol>chkaccreq</protocol>") + c.reply));
    EXPECT_EQ(PlayerInfo::AccountRequestState, c.state);
  }
}

}  // namespace
