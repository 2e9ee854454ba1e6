// Bank, gifts, cash, the avatar, and the operator requests (account, charge, deposit check, card
// payment). Each bank operation is written to the store first and applied in memory after, so a
// failed write changes nothing.
#include <algorithm>
#include <limits>

#include "devserver/protocol/GameService.h"
#include "devserver/protocol/Wire.h"
#include "engine/Log.h"

namespace devserver {

namespace {

// Works on the decimal text rather than by division, so the lowest value needs no negation. The
// sign is copied first and `start` points past it.
std::string Grouped(Money value) {
  const std::string digits = std::to_string(value);
  const size_t start = value < 0 ? 1 : 0;
  std::string out = digits.substr(0, start);
  for (size_t i = start; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits is left, but not before the first digit.
    // -1234567 has 8 characters, so commas land at i = 2 and i = 5, giving -1,234,567; 123456 gets
    // none at i = 0.
    if (i > start && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Wants exactly `length` ASCII digits. OnDepositOverlap cuts its date at fixed positions and
// relies on this check.
bool IsDigits(std::string_view text, size_t length) {
  return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

void GameService::OnBankInOut(Request& r) {
  const auto type = ReadText(r.message, "type");
  const auto money = ReadInt64(r.message, "money");
  // A missing type equals neither word, so it is refused here too.
  if (type != "in" && type != "out") return Refuse(r, "bad type");
  if (!money || *money <= 0) return Refuse(r, "bad amount");
  if (TableOf(r.user()) >= 0) return Refuse(r, "seated at a table");
  const Account* account = m_Cardroom.GetAccounts().Find(r.user());
  if (account == nullptr) return Refuse(r, "no user");
  const bool in = type == "in";
  // "in" takes from the wallet and "out" from the bank. Checking the source side keeps both
  // balances from going below zero.
  if (*money > (in ? account->wallet : account->bank)) return Refuse(r, "not enough money");
  // Worked out before the move, while `account` still shows the old balances. These are full
  // balances, not differences: wallet 500 and bank 200 with "in" 100 give 400 and 300. The store
  // and the reply both use them.
  const BalanceRow after{r.user(), in ? account->wallet - *money : account->wallet + *money,
                         in ? account->bank + *money : account->bank - *money};
  m_Store.SaveBalances({&after, 1});
  Accounts& accounts = m_Cardroom.GetAccounts();
  (void)(in ? accounts.WalletToBank(r.user(), *money) : accounts.BankToWallet(r.user(), *money));
  auto reply = MakeReply(r.protocol);
  AddText(*reply, "result", "success");
  AddNumber(*reply, "money", after.wallet);
  AddNumber(*reply, "bank", after.bank);
  // The transfer is already done here; only the reply may be held back.
  SendMoneyReply(r, *reply);
}

void GameService::OnWithdraw(Request& r) {
  const auto money = ReadInt64(r.message, "money");
  const auto nick = ReadText(r.message, "nick");
  if (!money || *money <= 0) return Refuse(r, "bad amount");
  // The record tells the client whether gifts are allowed; the server holds to the same rule.
  if (!WithdrawAllowed(r.user())) return Refuse(r, "withdraw not allowed");
  if (*money < m_Config.minGift) return Refuse(r, "below minimum");
  Player* to = nick ? FindPlayerByNick(*nick) : nullptr;
  if (to == nullptr) return Refuse(r, "no nick");
  // Sender and recipient must differ. The two rows below are built separately, so for one user
  // they would be two conflicting balances for the same account.
  if (to->row.idx == r.user()) return Refuse(r, "own nick");
  const Accounts& accounts = m_Cardroom.GetAccounts();
  const Account* from = accounts.Find(r.user());
  const Account* target = accounts.Find(to->row.idx);
  if (from == nullptr || target == nullptr) return Refuse(r, "no nick");
  // Only the bank counts; wallet and table chips can't be given away.
  if (*money > from->bank) return Refuse(r, "not enough money");

  const Player* sender = FindPlayer(r.user());
  // StoredBalance rather than the live account, because either side may be seated. His row must
  // keep the chips from before the running hand, and only the bank figure changes.
  BalanceRow rows[2] = {StoredBalance(r.user()), StoredBalance(to->row.idx)};
  rows[0].bank -= *money;
  rows[1].bank += *money;
  // Both balances and both mails share one transaction, so no mail tells of a gift that was not
  // stored. The transfer in memory waits until after the commit.
  Store::Transaction tx(m_Store);
  m_Store.SaveBalances(rows);
  Mail(to->row.idx, "Gift of " + Grouped(*money) + " from " + sender->row.nick + " is in your bank.", 1);
  Mail(r.user(), "Gift of " + Grouped(*money) + " sent to " + to->row.nick + ".", 1);
  tx.Commit();
  (void)m_Cardroom.GetAccounts().BankTransfer(r.user(), to->row.idx, *money);
  engine::Log::Debug("user " + std::to_string(r.user()) + " gave " + std::to_string(*money) + " to user " +
                     std::to_string(to->row.idx));
  Succeed(r);
}

void GameService::OnGetCash(Request& r) {
  auto reply = MakeReply(r.protocol);
  AddText(*reply, "result", "success");
  // Cash is kept in the player's row, not in Accounts. The lookup is used unchecked, so the
  // handler needs a logged-in user.
  AddNumber(*reply, "cash", FindPlayer(r.user())->row.cash);
  Send(r.conn, *reply);
}

void GameService::OnBuyCash(Request& r) {
  const auto cash = ReadInt64(r.message, "cash");
  const auto money = ReadInt64(r.message, "money");
  if (!cash || *cash <= 0 || !money || *money < 0) return Refuse(r, "bad amount");
  Player* player = FindPlayer(r.user());
  if (*cash > player->row.cash) return Refuse(r, "not enough cash");
  // The client names the game money it wants for its cash; the server caps it at its own rate.
  const Money rate = std::max<Money>(m_Config.moneyPerCash, 0);
  // Dividing the limit first keeps `*cash * rate` below from overflowing. A rate of zero skips the
  // division, and then only a request for 0 money passes.
  if (rate > 0 && *cash > std::numeric_limits<Money>::max() / rate) return Refuse(r, "bad amount");
  // At a rate of 100,000, 3 cash buys at most 300,000. Asking for less is accepted, but all the
  // cash named is still spent.
  if (*money > *cash * rate) return Refuse(r, "too much money");
  if (TableOf(r.user()) >= 0) return Refuse(r, "seated at a table");
  const Account* account = m_Cardroom.GetAccounts().Find(r.user());
  // The house pays for the purchase, so it must hold the amount; the money total stays fixed.
  if (account == nullptr || *money > m_Cardroom.GetAccounts().House()) return Refuse(r, "server error");

  const Money cashAfter = player->row.cash - *cash;
  const BalanceRow after{r.user(), account->wallet + *money, account->bank};
  // Cash and wallet are stored together, so neither can change without the other.
  Store::Transaction tx(m_Store);
  m_Store.SaveCash(r.user(), cashAfter);
  m_Store.SaveBalances({&after, 1});
  tx.Commit();
  player->row.cash = cashAfter;
  (void)m_Cardroom.GetAccounts().Grant(r.user(), *money);
  auto reply = MakeReply(r.protocol);
  AddText(*reply, "result", "success");
  AddNumber(*reply, "cash", cashAfter);
  AddNumber(*reply, "money", after.wallet);
  SendMoneyReply(r, *reply);
}

void GameService::OnSetAvatar(Request& r) {
  const auto avatar = ReadInt32(r.message, "anum");
  // Valid numbers run from 0 to avatarCount - 1, so 0 to 9 with the default of 10.
  if (!avatar || *avatar < 0 || *avatar >= m_Config.avatarCount) return Refuse(r, "bad anum");
  m_Store.SaveAvatar(r.user(), *avatar);
  FindPlayer(r.user())->row.avatar = *avatar;
  (void)m_Cardroom.GetAccounts().SetAvatar(r.user(), *avatar);
}

void GameService::OnAddAccountRequest(Request& r) {
  Player* player = FindPlayer(r.user());
  // A repeated request still succeeds but changes nothing: it neither restarts the wait nor takes
  // back a granted account.
  if (player->accountRequest == AccountRequestState::None) {
    m_Store.SaveAccountRequest(r.user(), AccountRequestState::Asked);
    player->accountRequest = AccountRequestState::Asked;
    // Scaled divides by the speed setting, so the default 10 s becomes 5 s at speed 2.
    player->grantAt = m_Now + Scaled(m_Config.grantDelay);
  }
  Succeed(r);
}

void GameService::OnCheckAccountRequest(Request& r) {
  auto reply = MakeReply(r.protocol);
  AddText(*reply, "result", "success");
  // The enum's numeric value goes to the client, so renumbering its states changes the protocol.
  AddNumber(*reply, "state", static_cast<std::int64_t>(FindPlayer(r.user())->accountRequest));
  Send(r.conn, *reply);
}

void GameService::OnDeposit(Request& r) {
  const auto money = ReadInt64(r.message, "money");
  // Missing texts count as empty and are accepted, unlike in OnDepositOverlap.
  const auto message = ReadText(r.message, "message").value_or("");
  const auto dvn = ReadText(r.message, "clientdvn").value_or("");
  if (!money || *money < m_Config.minCharge) return Refuse(r, "bad amount");
  if (!IsSafeText(message, 64) || !IsSafeText(dvn, 16)) return Refuse(r, "bad text");
  Player* player = FindPlayer(r.user());
  if (player->accountRequest != AccountRequestState::Granted) return Refuse(r, "no account");
  // One charge request at a time; Duration::max() means none is open.
  if (player->chargeClearsAt != Duration::max()) return Refuse(r, "request pending");
  Store::Transaction tx(m_Store);
  m_Store.AddPaymentRecord(r.user(), "deposit", *money, std::string(message) + " / " + std::string(dvn), Now());
  Mail(r.user(), "Charge request of " + Grouped(*money) + " from " + std::string(message) +
                     " received. It will be checked; this development server moves no money for it.");
  tx.Commit();
  // Set after the commit, so a failed write leaves no request pending.
  player->chargeClearsAt = m_Now + Scaled(m_Config.grantDelay);
  Succeed(r);
}

void GameService::OnDepositOverlap(Request& r) {
  const auto date = ReadText(r.message, "date");
  const auto name = ReadText(r.message, "name");
  const auto holder = ReadText(r.message, "nameacc");
  const auto account = ReadText(r.message, "acc");
  if (!date || !IsDigits(*date, 8)) return Refuse(r, "bad date");
  // All three texts must be present and not empty.
  for (const auto& text : {name, holder, account})
    if (!text || text->empty() || !IsSafeText(*text, 64)) return Refuse(r, "bad text");
  const std::string details = std::string(*date) + " / " + std::string(*name) + " / " + std::string(*holder) +
                              " / " + std::string(*account);
  Store::Transaction tx(m_Store);
  // The amount is 0 because the request names none; no balance changes.
  m_Store.AddPaymentRecord(r.user(), "depov", 0, details, Now());
  // The eight digits are shown in pairs: 12311459 reads as 12/31 14:59.
  Mail(r.user(), "Deposit check for the transfer of " + std::string(date->substr(0, 2)) + "/" +
                     std::string(date->substr(2, 2)) + " " + std::string(date->substr(4, 2)) + ":" +
                     std::string(date->substr(6, 2)) + " by " + std::string(*name) + " received.");
  tx.Commit();
}

void GameService::OnCardPay(Request& r) {
  const auto money = ReadInt32(r.message, "money");
  const auto dvn = ReadText(r.message, "dvn").value_or("");
  if (!money || *money < m_Config.minCardPayment) return Refuse(r, "bad amount");
  if (!IsSafeText(dvn, 16)) return Refuse(r, "bad text");
  // The test billing page charged nothing; the house pays the wallet so that a person trying the
  // client sees the payment arrive. Kept out of a seated player's table chips, like buycash.
  if (TableOf(r.user()) >= 0) return Refuse(r, "seated at a table");
  const Account* account = m_Cardroom.GetAccounts().Find(r.user());
  // As in OnBuyCash, the amount comes out of the house and must be covered by it.
  if (account == nullptr || *money > m_Cardroom.GetAccounts().House()) return Refuse(r, "server error");
  const BalanceRow after{r.user(), account->wallet + *money, account->bank};
  // Payment record, new balance and mail are committed together; the wallet in memory follows
  // after.
  Store::Transaction tx(m_Store);
  m_Store.AddPaymentRecord(r.user(), "cardpay", *money, std::string(dvn), Now());
  m_Store.SaveBalances({&after, 1});
  Mail(r.user(), "Card payment of " + Grouped(*money) + " received from the test billing page; it is in your wallet.");
  tx.Commit();
  (void)m_Cardroom.GetAccounts().Grant(r.user(), *money);
}

}  // namespace devserver
