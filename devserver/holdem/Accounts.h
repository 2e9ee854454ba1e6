#pragma once
// Every chip the server knows about lives in exactly one place: a player's wallet or bank here,
// the house account, the jackpot pool (money the house has set aside), or a table (the chips of
// seated players and the bets of the running hand). Money only ever moves between two of these
// places in one step, so Total() + the tables' ChipsOnTable() stays constant; new money enters
// only from the house (starting balances, bot bankrolls) and leaves only back to it.

#include <cstdint>
#include <map>
#include <string>

namespace devserver {

using Money = std::int64_t;
using UserId = std::int32_t;
constexpr UserId kNoUser = -1;

struct Account {
  UserId user = kNoUser;
  std::string nick;
  int avatar = 0;
  Money wallet = 0;  // 0 while the player sits: the table holds those chips
  Money bank = 0;
};

class Accounts {
 public:
  Accounts(Money house, Money jackpot = 0);

  // Opens an account whose starting wallet and bank come out of the house. Refused (false) for
  // a taken or negative user index, negative money, a nick that is empty or holds '<' or '>' (the
  // tag format has no escaping), or a house that cannot pay.
  bool Open(const Account& account);
  // Closes an account; what it holds goes back to the house. False for an unknown user.
  bool Close(UserId user);
  const Account* Find(UserId user) const;

  // House to wallet (a bonus, a bot's bankroll). False and nothing moved when the house is short.
  bool Grant(UserId user, Money amount);
  bool WalletToBank(UserId user, Money amount);
  bool BankToWallet(UserId user, Money amount);
  // One bank to another (a gift). False and nothing moved for an unknown or identical pair or
  // an amount the sender's bank does not hold.
  bool BankTransfer(UserId from, UserId to, Money amount);
  // The picture a player shows from his next seat on. False for an unknown user.
  bool SetAvatar(UserId user, int avatar);

  Money House() const { return m_House; }
  Money Jackpot() const { return m_Jackpot; }
  // Wallets + banks + house + jackpot pool.
  Money Total() const;

 private:
  // The table side: seating takes the whole wallet, leaving returns the chips, the house pays
  // jackpot contributions and money events. Each is one exact move between two places.
  friend class Table;
  Money TakeWallet(UserId user);
  void ReturnToWallet(UserId user, Money amount);  // to the house when the account is gone
  bool PayFromHouse(Money amount);                 // all or nothing
  Money FeedJackpot(Money amount);                 // house to pool, as much as the house has
  Money PayFromJackpot(Money amount);              // pool to a table, as much as the pool has

  Money m_House = 0;
  Money m_Jackpot = 0;
  std::map<UserId, Account> m_Accounts;
};

}  // namespace devserver
