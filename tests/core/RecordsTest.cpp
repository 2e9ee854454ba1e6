// The player record and the user cache.

#include <gtest/gtest.h>

#include "core/PlayerInfo.h"
#include "core/UserMgr.h"

using namespace WebSockClient;

namespace {

TEST(PlayerInfo, ZeroSetForgetsTheSessionButKeepsTheMailCountAndChecks) {
  PlayerInfo::Player = std::make_shared<WebSockClient::UserInfo>();
  PlayerInfo::Cash = 50;
  // Starts as an empty string rather than unset, so the nullopt check below proves that ZeroSet
  // clears the optional itself and not just its text.
  PlayerInfo::DepositAccount = "";
  PlayerInfo::MessageCount = 4;
  PlayerInfo::WithdrawCheck = true;
  PlayerInfo::DepositRequestCheck = true;
  PlayerInfo::AccountRequestState = 1;
  PlayerInfo::PayInfo = {"bank", "pp", "ppkey", "st", "stkey"};

  PlayerInfo::ZeroSet();
  EXPECT_EQ(PlayerInfo::Player, nullptr);
  EXPECT_EQ(PlayerInfo::Cash, 0);
  EXPECT_EQ(PlayerInfo::DepositAccount, std::nullopt);
  EXPECT_EQ(PlayerInfo::AccountRequestState, -1);
  for (const std::string* s : {&PlayerInfo::PayInfo.BankAccount, &PlayerInfo::PayInfo.PaypalAcc,
                               &PlayerInfo::PayInfo.PaypalKey, &PlayerInfo::PayInfo.StripeAcc,
                               &PlayerInfo::PayInfo.StripeKey}) {
    EXPECT_EQ(*s, "");
  }
  EXPECT_EQ(PlayerInfo::MessageCount, 4);
  EXPECT_TRUE(PlayerInfo::WithdrawCheck);
  EXPECT_TRUE(PlayerInfo::DepositRequestCheck);

  // These are statics that ZeroSet leaves alone, so they are put back by hand; otherwise the 4 and
  // the two true flags would carry over into later tests in the same process.
  PlayerInfo::MessageCount = 0;
  PlayerInfo::WithdrawCheck = PlayerInfo::DepositRequestCheck = false;
}

TEST(UserMgr, AddReplacesTheRecordOfTheSameIndex) {
  UserMgr mgr;
  auto a = std::make_shared<::UserInfo>(::UserInfo{1, 100, "a", 0});
  auto b = std::make_shared<::UserInfo>(::UserInfo{2, 200, "b", 0});
  auto a2 = std::make_shared<::UserInfo>(::UserInfo{1, 150, "a2", 3});
  mgr.AddUserInfo(a);
  mgr.AddUserInfo(b);
  // Shares index 1 with a, so the lookup of 1 must give this very pointer, while b under index 2
  // stays. The null added next must change nothing.
  mgr.AddUserInfo(a2);
  mgr.AddUserInfo(nullptr);
  EXPECT_EQ(mgr.GetUserInfo(1), a2);
  EXPECT_EQ(mgr.GetUserInfo(2), b);
  EXPECT_EQ(mgr.GetUserInfo(3), nullptr);
  mgr.Clear();
  EXPECT_EQ(mgr.GetUserInfo(1), nullptr);
  EXPECT_EQ(&UserMgr::Instance(), &UserMgr::Instance());
}

}  // namespace
