/*
 * Keeps the ledger of wallets, banks, house and jackpot pool. The public moves check everything
 * first and then change both sides, so a refused move leaves the books untouched. TakeWallet,
 * PayFromHouse and PayFromJackpot book only the debit: Total() drops by that amount until the
 * caller has put it on a table. Nothing here locks, so calls must not overlap between threads.
 */
#include "devserver/holdem/Accounts.h"

#include <algorithm>

namespace devserver {

Accounts::Accounts(Money house, Money jackpot)
    : m_House(std::max<Money>(house, 0)), m_Jackpot(std::max<Money>(jackpot, 0)) {}

bool Accounts::Open(const Account& account) {
  if (account.user < 0 || m_Accounts.count(account.user)) return false;
  if (account.wallet < 0 || account.bank < 0) return false;
  if (account.nick.empty() || account.nick.find_first_of("<>") != std::string::npos) return false;
  // Written as a subtraction because wallet + bank could overflow before the comparison. With a
  // house of 100 and a bank of 80, a wallet of 30 is refused, as only 20 remain.
  if (account.wallet > m_House - account.bank) return false;
  m_House -= account.wallet + account.bank;
  m_Accounts.emplace(account.user, account);
  return true;
}

bool Accounts::Close(UserId user) {
  auto it = m_Accounts.find(user);
  if (it == m_Accounts.end()) return false;
  // Chips at a table are not included; when they come back later, ReturnToWallet gives them to the
  // house.
  m_House += it->second.wallet + it->second.bank;
  m_Accounts.erase(it);
  return true;
}

const Account* Accounts::Find(UserId user) const {
  auto it = m_Accounts.find(user);
  return it == m_Accounts.end() ? nullptr : &it->second;
}

bool Accounts::Grant(UserId user, Money amount) {
  auto it = m_Accounts.find(user);
  if (it == m_Accounts.end() || amount < 0 || amount > m_House) return false;
  m_House -= amount;
  it->second.wallet += amount;
  return true;
}

bool Accounts::WalletToBank(UserId user, Money amount) {
  auto it = m_Accounts.find(user);
  if (it == m_Accounts.end() || amount < 0 || amount > it->second.wallet) return false;
  it->second.wallet -= amount;
  it->second.bank += amount;
  return true;
}

bool Accounts::BankToWallet(UserId user, Money amount) {
  auto it = m_Accounts.find(user);
  if (it == m_Accounts.end() || amount < 0 || amount > it->second.bank) return false;
  it->second.bank -= amount;
  it->second.wallet += amount;
  return true;
}

bool Accounts::BankTransfer(UserId from, UserId to, Money amount) {
  auto a = m_Accounts.find(from);
  auto b = m_Accounts.find(to);
  if (a == m_Accounts.end() || b == m_Accounts.end() || a == b) return false;
  if (amount < 0 || amount > a->second.bank) return false;
  a->second.bank -= amount;
  b->second.bank += amount;
  return true;
}

bool Accounts::SetAvatar(UserId user, int avatar) {
  auto it = m_Accounts.find(user);
  if (it == m_Accounts.end()) return false;
  it->second.avatar = avatar;
  return true;
}

Money Accounts::Total() const {
  Money total = m_House + m_Jackpot;
  for (const auto& [user, account] : m_Accounts) total += account.wallet + account.bank;
  return total;
}

Money Accounts::TakeWallet(UserId user) {
  auto it = m_Accounts.find(user);
  if (it == m_Accounts.end()) return 0;
  // An unknown user and an empty wallet both give 0, so the result does not tell them apart.
  const Money amount = it->second.wallet;
  it->second.wallet = 0;
  return amount;
}

void Accounts::ReturnToWallet(UserId user, Money amount) {
  auto it = m_Accounts.find(user);
  if (it == m_Accounts.end())
    m_House += amount;
  else
    it->second.wallet += amount;
}

bool Accounts::PayFromHouse(Money amount) {
  if (amount < 0 || amount > m_House) return false;
  m_House -= amount;
  return true;
}

Money Accounts::FeedJackpot(Money amount) {
  // The clamp needs a house that is not negative, which the checks on every debit ensure. Asked
  // for 50 with 30 left, it moves 30; callers must go by the returned amount.
  const Money moved = std::clamp<Money>(amount, 0, m_House);
  m_House -= moved;
  m_Jackpot += moved;
  return moved;
}

Money Accounts::PayFromJackpot(Money amount) {
  const Money paid = std::clamp<Money>(amount, 0, m_Jackpot);
  m_Jackpot -= paid;
  return paid;
}

}  // namespace devserver
