// Account replies: login, registration, user record, money and the deposit account, read by
// their decoders and through the dispatch of a client with every handler registered.

#include <gtest/gtest.h>

#include "core/GameClient.h"
#include "core/PlayerInfo.h"
#include "core/TagParser.h"
#include "engine/Log.h"

using namespace WebSockClient;

namespace {

// Parses one reply without a client, so a test can call a decoder on its own. The decoders read
// only the tags they need, which is why several texts below leave out the protocol tag.
std::shared_ptr<TagNode> Reply(const std::string& text) { return TagParser::Parser(text); }

// PlayerInfo is program-wide: every test starts from a logged-out player and leaves one.
struct AccountTest : ::testing::Test {
  // GoogleTest builds a new fixture object for each test, so kept replies and callbacks do not
  // carry over. The static PlayerInfo and m_Log do, and need the explicit cleanup below.
  GameClient client;
  std::vector<std::string> logged;

  void SetUp() override {
    Reset();
    GameClient::m_Log = [this](const std::string& s) { logged.push_back(s); };
    client.Init();
  }
  void TearDown() override {
    // The hook is static and its lambda captures this fixture. Left in place, it would write to a
    // destroyed vector on the next log line.
    GameClient::m_Log = nullptr;
    Reset();
  }
  // Besides ZeroSet, the message count and the two request flags are put back here explicitly,
  // because the user record tests change them.
  static void Reset() {
    PlayerInfo::ZeroSet();
    PlayerInfo::MessageCount = 0;
    PlayerInfo::WithdrawCheck = PlayerInfo::DepositRequestCheck = false;
  }
  // Stores a bare record directly instead of going through a login reply. The index matters most:
  // a user record updates the player only when its useridx matches this one.
  static void LogIn(std::int32_t idx) {
    PlayerInfo::Player = std::make_shared<UserInfo>();
    PlayerInfo::Player->UserIdx = idx;
  }
  // Feeds one text through the dispatch; true when it was handled (kept or consumed).
  bool Dispatch(const std::string& text) {
    // One added text is paired with one processing call, so the returned flag can be read as the
    // outcome of that text.
    client.AddRecvString(text);
    return client.ProcessRecvString();
  }
};

TEST_F(AccountTest, LoginReplies) {
  const struct {
    const char* text;
    bool success;
    // An empty optional and an empty string are different outcomes: a success without a usable
    // index gives nullopt, while an empty result tag gives "".
    std::optional<std::string> result;
    std::int32_t player;  // the stored player's index; 0 for none
  } cases[] = {
      {"<protocol>login</protocol>", false, "Login Error", 0},
      {"<protocol>login</protocol><result>overlap</result><useridx>5</useridx>", false, "overlap", 0},
      {"<protocol>login</protocol><result></result>", false, "", 0},
      {"<protocol>login</protocol><result>success</result>", false, std::nullopt, 0},
      {"<protocol>login</protocol><result>success</result><useridx></useridx>", false, std::nullopt, 0},
      {"<protocol>login2</protocol><result>success</result><useridx> 42 </useridx>", true, "", 42},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Clears the player stored by an earlier row, so each row's index check reflects only its own
    // reply.
    Reset();
    const GameClient::DefRecvData d = GameClient::sOnLogin(*Reply(c.text));
    EXPECT_EQ(d.success, c.success);
    EXPECT_EQ(d.result, c.result);
    EXPECT_EQ(PlayerInfo::Player ? PlayerInfo::Player->UserIdx : 0, c.player);
  }
}

TEST_F(AccountTest, FailedLoginKeepsThePlayerAndAMalformedIndexIsAFailure) {
  LogIn(9);
  const auto before = PlayerInfo::Player;
  // A success with no index returns normally and stores nothing, whereas the unreadable "4x" below
  // throws. Both must leave the same record object in place, hence the pointer comparisons.
  GameClient::sOnLogin(*Reply("<result>success</result>"));
  EXPECT_EQ(PlayerInfo::Player, before);
  EXPECT_THROW(GameClient::sOnLogin(*Reply("<result>success</result><useridx>4x</useridx>")), std::invalid_argument);
  EXPECT_EQ(PlayerInfo::Player, before);

  // A login replaces the earlier record with a new one that holds only the index.
  PlayerInfo::Player->Money = 500;
  GameClient::sOnLogin(*Reply("<result>success</result><useridx>3</useridx>"));
  // The local pointer keeps the old record alive, so a new record cannot reuse its address and the
  // comparison is reliable. The money of 500 set above would show up if the old record had been
  // reused.
  EXPECT_NE(PlayerInfo::Player, before);
  EXPECT_EQ(PlayerInfo::Player->UserIdx, 3);
  EXPECT_EQ(PlayerInfo::Player->Money, 0);
}

// An empty result tag is treated like a missing one here and gives the generic error, unlike
// login, which passes the empty text on.
TEST_F(AccountTest, RegisterReplies) {
  const struct {
    const char* text;
    bool success;
    std::optional<std::string> result;
  } cases[] = {
      {"<protocol>userregister</protocol>", false, "OnRegister Error"},
      {"<result></result>", false, "OnRegister Error"},
      {"<result>success</result>", true, ""},
      {"<result>overlap id</result>", false, "overlap id"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const GameClient::DefRecvData d = GameClient::sOnRegister(*Reply(c.text));
    EXPECT_EQ(d.success, c.success);
    EXPECT_EQ(d.result, c.result);
  }
}

// Shared by several tests. The record carries index 7, so it is the player's own after LogIn(7)
// and somebody else's after LogIn(8).
const std::string kOwnRecord =
    "<protocol>userinfo</protocol><result>success</result><useridx>7</useridx><id>bat</id><nick>Bat</nick>"
    "<money>1500</money><bank>2500</bank><avatar>3</avatar><bankinfo>Khan/123/Bat</bankinfo>"
    "<cash>77</cash><mescou>4</mescou><withdraw>t</withdraw><deposit>t</deposit>";

TEST_F(AccountTest, TheOwnRecordRefreshesThePlayer) {
  LogIn(7);
  const GameClient::UserInfoRecvData d = GameClient::sOnUserInfo(*Reply(kOwnRecord));
  ASSERT_TRUE(d.info);
  EXPECT_EQ(d.result, "");
  // The stored player and the returned record must be the same object, not just equal in content.
  EXPECT_EQ(PlayerInfo::Player, d.info);
  const UserInfo& p = *PlayerInfo::Player;
  EXPECT_EQ(p.UserIdx, 7);
  EXPECT_EQ(p.UserId, "bat");
  EXPECT_EQ(p.UserNick, "Bat");
  EXPECT_EQ(p.Money, 1500);
  EXPECT_EQ(p.Bank, 2500);
  EXPECT_EQ(p.Avatar, 3);
  EXPECT_EQ(p.BankInfo, "Khan/123/Bat");
  // Cash, the message count and the two flags live in PlayerInfo itself, not in the user record,
  // so they are checked separately.
  EXPECT_EQ(PlayerInfo::Cash, 77);
  EXPECT_EQ(PlayerInfo::MessageCount, 4);
  EXPECT_TRUE(PlayerInfo::WithdrawCheck);
  EXPECT_TRUE(PlayerInfo::DepositRequestCheck);
}

// Missing or unreadable numbers become -1 instead of throwing, and only a lowercase "t" sets a
// flag: "T" reads as false.
TEST_F(AccountTest, LenientFieldsOfTheUserRecord) {
  const struct {
    const char* extra;
    std::int32_t avatar;
    std::int64_t money;
    bool withdraw;
  } cases[] = {
      {"<money>12</money><avatar>2</avatar><withdraw>t</withdraw>", 2, 12, true},
      {"<money>lots</money><withdraw>f</withdraw>", -1, -1, false},  // missing avatar, bad money
      {"<avatar>x</avatar><withdraw>T</withdraw>", -1, -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extra);
    Reset();
    // Must follow Reset, which logs the player out. Without a player whose index is 7 the record
    // would not be applied, and the checks below would dereference a null pointer.
    LogIn(7);
    GameClient::sOnUserInfo(*Reply(std::string("<result>success</result><useridx>7</useridx>") + c.extra));
    EXPECT_EQ(PlayerInfo::Player->Avatar, c.avatar);
    EXPECT_EQ(PlayerInfo::Player->Money, c.money);
    // No row sends bank or cash, so both read -1. That differs from the 0 an untouched player
    // holds, which shows that the missing fields were written.
    EXPECT_EQ(PlayerInfo::Player->Bank, -1);
    EXPECT_EQ(PlayerInfo::Cash, -1);
    EXPECT_EQ(PlayerInfo::WithdrawCheck, c.withdraw);
  }
}

TEST_F(AccountTest, AnotherUsersRecordOrAFailureLeavesThePlayerAlone) {
  LogIn(8);
  const auto before = PlayerInfo::Player;
  // The decoder still returns the other user's record to its caller; it just must not store it. If
  // it were applied, cash would be 77 and the withdraw flag true.
  const GameClient::UserInfoRecvData other = GameClient::sOnUserInfo(*Reply(kOwnRecord));
  ASSERT_TRUE(other.info);
  EXPECT_EQ(other.info->UserIdx, 7);
  EXPECT_EQ(PlayerInfo::Player, before);
  EXPECT_EQ(PlayerInfo::Cash, 0);
  EXPECT_FALSE(PlayerInfo::WithdrawCheck);

  // The last pair carries the logged-in index 8, showing that a matching index does not matter
  // once the result is a failure.
  for (const auto& [text, result] : {std::pair{"<protocol>userinfo</protocol>", "OnUserInfo Error"},
                                     std::pair{"<result></result>", "OnUserInfo Error"},
                                     std::pair{"<result>no user</result><useridx>8</useridx>", "no user"}}) {
    const GameClient::UserInfoRecvData d = GameClient::sOnUserInfo(*Reply(text));
    EXPECT_EQ(d.info, nullptr);
    EXPECT_EQ(d.result, result);
  }
  EXPECT_EQ(PlayerInfo::Player, before);

  // The index is the one strict field of a successful record.
  EXPECT_THROW(GameClient::sOnUserInfo(*Reply("<result>success</result><nick>x</nick>")), std::invalid_argument);
  // The text "8.0" is refused although its value equals the logged-in index: the whole text has to
  // be an integer.
  EXPECT_THROW(GameClient::sOnUserInfo(*Reply("<result>success</result><useridx>8.0</useridx>")),
               std::invalid_argument);
}

TEST_F(AccountTest, UserInfoIsAppliedByTheDispatchThenKeptForPolling) {
  LogIn(7);
  ASSERT_TRUE(Dispatch(kOwnRecord));
  EXPECT_EQ(PlayerInfo::Player->UserNick, "Bat");
  ASSERT_TRUE(client.PopRecvData("userinfo"));
  // Each record of the player's own is counted, so a routine that asked for one sees it came.
  const std::uint64_t records = client.PlayerRecordCount();
  ASSERT_TRUE(Dispatch(kOwnRecord));
  EXPECT_EQ(client.PlayerRecordCount(), records + 1);
}

TEST_F(AccountTest, LoginRepliesGoToTheRequestThatAskedOthersAreKeptForPolling) {
  const std::string first = "<protocol>login2</protocol><result>success</result><useridx>3</useridx>";
  const std::string second = "<protocol>login2</protocol><result>success</result><useridx>4</useridx>";
  // A reply nobody asked for (one still on its way from an earlier attempt) is dropped.
  EXPECT_FALSE(Dispatch(first));
  const WebSockClient::ReplyTicket gaveUp = client.Expect("login2");
  const WebSockClient::ReplyTicket waiting = client.Expect("login2");
  gaveUp->GiveUp();
  EXPECT_EQ(client.NewestWaiting("login2"), waiting);
  ASSERT_TRUE(Dispatch(first));
  ASSERT_TRUE(Dispatch(second));
  // The late reply is consumed by the attempt that gave up, so the waiting one gets its own.
  EXPECT_EQ(gaveUp->reply()->GetNodeValue("useridx"), "3");
  EXPECT_EQ(waiting->reply()->GetNodeValue("useridx"), "4");
  EXPECT_EQ(client.Outstanding("login2"), 0u);
  // Only the routine that asked makes a player of a login reply.
  EXPECT_EQ(PlayerInfo::Player, nullptr);

  const char* kept[] = {
      "<protocol>userregister</protocol><result>success</result>",
      "<protocol>userregister2</protocol><result>overlap nick</result>",
      "<protocol>moneydata</protocol><result>success</result><idx>3</idx><money>1</money><bank>2</bank>",
  };
  for (const char* t : kept) ASSERT_TRUE(Dispatch(t));
  std::vector<std::string> pending;
  for (const auto& n : client.PendingRecvData()) pending.push_back(n.protocol);
  EXPECT_EQ(pending, (std::vector<std::string>{"userregister", "userregister2", "moneydata"}));
}

TEST_F(AccountTest, MoneyReplies) {
  const GameClient::MoneyData ok =
      GameClient::sOnUserMoney(*Reply("<result>success</result><idx>3</idx><money>-5</money><bank>9000000000</bank>"));
  EXPECT_TRUE(ok.success);
  EXPECT_EQ(ok.UserIdx, 3);
  EXPECT_EQ(ok.Money, -5);
  EXPECT_EQ(ok.Bank, 9000000000);
  EXPECT_EQ(ok.result, "");
  EXPECT_EQ(GameClient::sOnUserMoney(*Reply("<idx>3</idx>")).result, "OnUserMoney Error");
  const GameClient::MoneyData refused = GameClient::sOnUserMoney(*Reply("<result>no</result><money>x</money>"));
  EXPECT_FALSE(refused.success);
  EXPECT_EQ(refused.result, "no");
  EXPECT_THROW(GameClient::sOnUserMoney(*Reply("<result>success</result><money>x</money>")), std::invalid_argument);
}

TEST_F(AccountTest, SetMoneyRepliesAreAlwaysConsumed) {
  int calls = 0;
  const auto feedAll = [&] {
    for (const char* t : {"<protocol>setmoney</protocol>", "<protocol>setmoney</protocol><result>fail</result>",
                          "<protocol>setmoney</protocol><result>success</result>"}) {
      ASSERT_TRUE(Dispatch(t));
    }
  };
  client.onBalancesChanged.AddListener([&] { ++calls; });
  feedAll();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(logged, (std::vector<std::string>{"OnSetUserMoney Error"}));
  EXPECT_TRUE(client.PendingRecvData().empty());
}

// A payment account and its key count only as a pair. In the second row PayPal lacks its key and
// Stripe its account, so all four fields come out empty.
TEST_F(AccountTest, DepositAccountAndPaymentSettings) {
  const struct {
    const char* text;
    std::string acc, bank, paypal, paypalKey, stripe, stripeKey;
  } cases[] = {
      {"<protocol>dpacc</protocol><acc>Khan 5001</acc><bank>B1</bank><paypal>pp</paypal><paypal-key>ppk</paypal-key>"
       "<stripe>st</stripe><stripe-key>stk</stripe-key>",
       "Khan 5001", "B1", "pp", "ppk", "st", "stk"},
      {"<protocol>dpacc</protocol><acc>A</acc><paypal>pp</paypal><stripe-key>stk</stripe-key>", "A", "", "", "", "", ""},
      {"<protocol>dpacc</protocol><paypal>pp</paypal><paypal-key>ppk</paypal-key>", "", "", "pp", "ppk", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The old values make leftovers visible: a reply has to clear the settings it does not carry,
    // not just overwrite those it does.
    PlayerInfo::PayInfo = {"old", "old", "old", "old", "old"};
    PlayerInfo::DepositAccount.reset();
    EXPECT_TRUE(client.RecvDepositAccount(Reply(c.text)));
    // An empty optional never equals a string, so this passes for an empty account only if a value
    // was really stored.
    EXPECT_EQ(PlayerInfo::DepositAccount, c.acc);  // present, even when empty
    const PayInfo& p = PlayerInfo::PayInfo;
    EXPECT_EQ(p.BankAccount, c.bank);
    EXPECT_EQ(p.PaypalAcc, c.paypal);
    EXPECT_EQ(p.PaypalKey, c.paypalKey);
    EXPECT_EQ(p.StripeAcc, c.stripe);
    EXPECT_EQ(p.StripeKey, c.stripeKey);
  }
}

// A strict reading that fails reaches the dispatch, which drops the reply and logs why.
TEST_F(AccountTest, AMalformedUserIndexDropsTheReplyAtTheDispatch) {
  // Has to exist before the dispatch to catch the line logged when the reply is dropped.
  engine::LogCapture log;
  LogIn(7);
  EXPECT_FALSE(Dispatch("<protocol>userinfo</protocol><result>success</result><useridx>seven</useridx>"));
  EXPECT_TRUE(log.Contains("userinfo - Value \"seven\" is not a 32-bit integer"));
  EXPECT_TRUE(client.PendingRecvData().empty());
  EXPECT_EQ(PlayerInfo::Player->UserNick, "");
}

}  // namespace
