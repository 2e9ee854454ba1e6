/*
 * Checks that the ledger only moves money between the house, wallets and banks, so that its total
 * stays the same through openings, transfers, grants and closings. The first test follows one
 * account from opening to closing; the second makes calls that must be refused and then checks
 * that no balance changed.
 */
#include <gtest/gtest.h>

#include "devserver/holdem/Accounts.h"

namespace devserver {
namespace {

Account Make(UserId user, Money wallet, Money bank = 0, std::string nick = "north") {
  return Account{user, std::move(nick), 0, wallet, bank};
}

TEST(Accounts, MoneyOnlyMovesAndComesFromTheHouse) {
  Accounts accounts(1000, 50);
  EXPECT_EQ(accounts.Total(), 1050);
  // Opening takes 300 + 200 from the house's 1000; the other 50 count in Total() alone. The wallet
  // then goes 300 - 100 + 50 + 400 = 650, and closing returns 650 + 250 to the house's 100.
  ASSERT_TRUE(accounts.Open(Make(1, 300, 200)));
  EXPECT_EQ(accounts.House(), 500);
  EXPECT_TRUE(accounts.WalletToBank(1, 100));
  EXPECT_TRUE(accounts.BankToWallet(1, 50));
  EXPECT_TRUE(accounts.Grant(1, 400));
  EXPECT_EQ(accounts.Find(1)->wallet, 650);
  EXPECT_EQ(accounts.Find(1)->bank, 250);
  EXPECT_EQ(accounts.Total(), 1050);
  EXPECT_TRUE(accounts.Close(1));
  EXPECT_EQ(accounts.House(), 1000);
  EXPECT_EQ(accounts.Find(1), nullptr);
}

TEST(Accounts, RefusalsMoveNothing) {
  Accounts accounts(1000);
  ASSERT_TRUE(accounts.Open(Make(1, 100)));
  const Money house = accounts.House();
  EXPECT_FALSE(accounts.Open(Make(1, 10)));             // taken
  EXPECT_FALSE(accounts.Open(Make(-3, 10)));            // bad index
  EXPECT_FALSE(accounts.Open(Make(2, -1)));             // negative money
  // Wallet and bank are checked as a sum: either would fit by itself, but 1000 does not.
  EXPECT_FALSE(accounts.Open(Make(2, 800, 200)));       // the house has 900
  EXPECT_FALSE(accounts.Open(Make(2, 1, 0, "")));       // no nick
  EXPECT_FALSE(accounts.Open(Make(2, 1, 0, "a<b>")));   // would break the tag format
  EXPECT_FALSE(accounts.Grant(1, house + 1));
  EXPECT_FALSE(accounts.Grant(7, 1));
  EXPECT_FALSE(accounts.WalletToBank(1, 101));
  EXPECT_FALSE(accounts.WalletToBank(1, -1));
  EXPECT_FALSE(accounts.BankToWallet(1, 1));
  EXPECT_FALSE(accounts.Close(7));
  EXPECT_EQ(accounts.House(), house);
  EXPECT_EQ(accounts.Find(1)->wallet, 100);
  EXPECT_EQ(accounts.Total(), 1000);
}

}  // namespace
}  // namespace devserver
