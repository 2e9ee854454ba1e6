// Login, registration, the player record and the payment settings.
#include <algorithm>
#include <memory>

#include "devserver/protocol/GameService.h"
#include "devserver/protocol/Wire.h"
#include "engine/Log.h"

namespace devserver {

namespace {

// Bots sit as "Bot<n>"; nobody may register a name that reads like one.
bool LooksLikeBot(std::string_view nick) {
  // At least one character must follow the prefix, because all_of is true for an empty range:
  // "Bot" alone is not a match, while "bot12" is and "Bot1a" is not.
  if (nick.size() < 4 || Lower(nick.substr(0, 3)) != "bot") return false;
  return std::all_of(nick.begin() + 3, nick.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Finds the account by its lowercased id, then leaves the password check to Offload and the
// session change to FinishLogin.
void GameService::OnLogin(Request& r) {
  const auto id = ReadText(r.message, "id");
  const auto pass = ReadText(r.message, "pass");
  if (!id || !pass) return Refuse(r, "bad request");
  auto it = m_ById.find(Lower(*id));
  const Player* player = it == m_ById.end() ? nullptr : FindPlayer(it->second);
  // One answer for an unknown id and a wrong password: the reply tells nobody which ids exist.
  if (player == nullptr) return Refuse(r, "wrong id or password");
  auto verified = std::make_shared<bool>(false);
  // The work gets its own copies of the hash and password and touches no service state. The result
  // travels through the shared bool, and the player is passed on as an index, not a pointer,
  // because he must be looked up again afterwards.
  Offload([verified, hash = player->row.passHash, password = std::string(*pass)] {
            *verified = VerifyPassword(hash, password);
          },
          [this, verified, conn = r.conn, protocol = std::string(r.protocol), user = player->row.idx] {
            FinishLogin(conn, protocol, user, *verified);
          });
}

void GameService::FinishLogin(ConnectionId conn, const std::string& protocol, UserId user, bool verified) {
  auto session = m_Sessions.find(conn);
  Player* player = FindPlayer(user);
  if (session == m_Sessions.end() || player == nullptr) return;  // gone while the hash ran
  if (!verified) return Refuse(conn, protocol, "wrong id or password");
  if (player->conn != 0 && player->conn != conn) return Refuse(conn, protocol, "overlap");
  if (session->second.user != kNoUser && session->second.user != user) Logout(session->second);
  session->second.user = user;
  player->conn = conn;
  // Back within the hold: the kept seat stays held (his turns still fold at once) until his
  // client shows that table again (OnGameData). A login that goes elsewhere lets the hold run
  // out, and the chips go home instead of paying blinds at a table he does not see.
  engine::Log::Debug("conn " + std::to_string(conn) + ": user " + std::to_string(user) + " logged in");
  auto reply = MakeReply(protocol);
  AddText(*reply, "result", "success");
  AddNumber(*reply, "useridx", user);
  Send(conn, *reply);
  SendOperatorMessages(user);
}

// Does the cheap checks first and hashes the password only for a request that passes them.
// FinishRegister then stores the account.
void GameService::OnRegister(Request& r) {
  // Both registration requests are answered as "userregister": that is the name the sign-up
  // screen waits for.
  const std::string protocol = "userregister";
  const auto id = ReadText(r.message, "id");
  const auto pass = ReadText(r.message, "pass");
  const auto nick = ReadText(r.message, "nick");
  const auto name = ReadText(r.message, "name").value_or("");
  const auto phone = ReadText(r.message, "phone").value_or("");
  const auto dvn = ReadText(r.message, "clientdvn").value_or("");
  if (!id || !IsAlnum(*id, 5, 20)) return Refuse(r.conn, protocol, "bad id");
  // Counts bytes, not characters, and accepts any content; the upper bound limits what is handed
  // to the hash.
  if (!pass || pass->size() < 5 || pass->size() > 128) return Refuse(r.conn, protocol, "bad password");
  if (!nick || !IsAlnum(*nick, 5, 16)) return Refuse(r.conn, protocol, "bad nick");
  if (!IsSafeText(name, 64)) return Refuse(r.conn, protocol, "bad name");
  if (!IsSafeText(phone, 32)) return Refuse(r.conn, protocol, "bad phone");
  if (!IsSafeText(dvn, 16)) return Refuse(r.conn, protocol, "bad request");
  // Ids and nicks are compared in lower case but stored as typed: once "Alice" exists, "ALICE" is
  // refused. A bot-like nick gets the same answer as a taken one.
  if (m_ById.count(Lower(*id))) return Refuse(r.conn, protocol, "overlap id");
  if (m_ByNick.count(Lower(*nick)) || LooksLikeBot(*nick)) return Refuse(r.conn, protocol, "overlap nick");

  auto row = std::make_shared<UserRow>();
  row->id = std::string(*id);
  row->nick = std::string(*nick);
  row->name = std::string(name);
  row->phone = std::string(phone);
  row->dvn = std::string(dvn);
  // A negative configured amount counts as zero, so no account starts in debt.
  row->wallet = std::max<Money>(m_Config.startWallet, 0);
  row->bank = std::max<Money>(m_Config.startBank, 0);
  row->cash = std::max<Money>(m_Config.startCash, 0);
  // The shared row carries the new hash from the first callable to the second. The cost is copied
  // so that the work does not read m_Config.
  Offload([row, password = std::string(*pass), cost = m_Config.hashCost] { row->passHash = HashPassword(password, cost); },
          [this, row, conn = r.conn, protocol] { FinishRegister(conn, protocol, *row); });
}

// Stores the account first and publishes it in the lookup maps last. The connection is not logged
// in by this; the client must still send a login.
void GameService::FinishRegister(ConnectionId conn, const std::string& protocol, UserRow row) {
  // Someone else may have taken the id or nick while the hash ran.
  if (m_ById.count(Lower(row.id))) return Refuse(conn, protocol, "overlap id");
  if (m_ByNick.count(Lower(row.nick))) return Refuse(conn, protocol, "overlap nick");
  // An empty hash is taken as a failure of the hashing, so no account is stored without one.
  if (row.passHash.empty()) return Refuse(conn, protocol, "server error");
  try {
    Store::Transaction tx(m_Store);
    // The insert comes first because it yields the index under which the account is opened.
    // Leaving this block before Commit undoes the insert.
    row.idx = m_Store.InsertUser(row);
    if (!m_Cardroom.GetAccounts().Open({row.idx, row.nick, row.avatar, row.wallet, row.bank}))
      return Refuse(conn, protocol, "server error");  // the house cannot pay the starting money; nothing stays
    tx.Commit();
  } catch (const StoreError& e) {
    engine::Log::Error("storing a new account failed: " + std::string(e.what()));
    return Refuse(conn, protocol, "server error");
  }
  engine::Log::Debug("conn " + std::to_string(conn) + ": registered user " + std::to_string(row.idx));
  // Reached only after the commit, so a failed registration leaves its id and nick free for
  // another try.
  m_ById[Lower(row.id)] = row.idx;
  m_ByNick[Lower(row.nick)] = row.idx;
  // Copied beforehand because the row is moved in the call below, after which it must not be read.
  const UserId idx = row.idx;
  m_Players.emplace(idx, Player{std::move(row)});
  auto reply = MakeReply(protocol);
  AddText(*reply, "result", "success");
  Send(conn, *reply);
}

bool GameService::WithdrawAllowed(UserId user) const {
  const Account* account = m_Cardroom.GetAccounts().Find(user);
  return account && account->bank >= m_Config.minGift;
}

void GameService::WriteUserInfo(TagNode& reply, const Player& player, bool own) const {
  const UserId user = player.row.idx;
  const Account* account = m_Cardroom.GetAccounts().Find(user);
  AddNumber(reply, "useridx", user);
  AddText(reply, "nick", player.row.nick);
  AddNumber(reply, "avatar", account ? account->avatar : player.row.avatar);
  AddNumber(reply, "money", AvailableMoney(user));
  if (!own) return;  // the login id, the bank and the rest belong to the player alone
  AddText(reply, "id", player.row.id);
  AddNumber(reply, "bank", account ? account->bank : 0);
  AddText(reply, "bankinfo", player.row.bankinfo);
  AddNumber(reply, "cash", player.row.cash);
  AddNumber(reply, "mescou", m_Store.CountMail(user).unread);
  AddFlag(reply, "withdraw", WithdrawAllowed(player.row.idx));
  AddFlag(reply, "deposit", player.chargeClearsAt == Duration::max());
}

void GameService::OnUserInfo(Request& r) {
  const auto idx = ReadInt32(r.message, "useridx");
  if (!idx) return Refuse(r, "bad useridx");
  const Player* player = FindPlayer(*idx);
  if (player == nullptr) return Refuse(r, "no user");
  auto reply = MakeReply(r.protocol);
  AddText(*reply, "result", "success");
  // Any existing player may be asked about, but the private fields are added only when the index
  // is the requester's own.
  WriteUserInfo(*reply, *player, *idx == r.user());
  Send(r.conn, *reply);
}

void GameService::OnMoneyData(Request& r) {
  const auto idx = ReadInt32(r.message, "idx");
  if (!idx) return Refuse(r, "bad idx");
  // Unlike OnUserInfo, this answers only for the requester himself, because the bank balance is
  // part of the reply.
  if (*idx != r.user()) return Refuse(r, "not allowed");
  const Account* account = m_Cardroom.GetAccounts().Find(r.user());
  auto reply = MakeReply(r.protocol);
  AddText(*reply, "result", "success");
  AddNumber(*reply, "idx", r.user());
  AddNumber(*reply, "money", AvailableMoney(r.user()));
  AddNumber(*reply, "bank", account ? account->bank : 0);
  Send(r.conn, *reply);
}

// Setting balances from the client would create money: never.
void GameService::OnSetMoney(Request& r) { Refuse(r, "not allowed"); }

// The deposit and bank accounts are sent even when empty. An incomplete provider is left out
// altogether, so the client sees missing fields and not blank ones.
void GameService::OnDepositAccount(Request& r) {
  const PaymentSettings& pay = m_Config.payment;
  auto reply = MakeReply(r.protocol);
  AddText(*reply, "result", "success");
  AddText(*reply, "acc", pay.depositAccount);
  AddText(*reply, "bank", pay.bankAccount);
  // A provider is offered only with both its account and its key.
  if (!pay.paypalAccount.empty() && !pay.paypalKey.empty()) {
    AddText(*reply, "paypal", pay.paypalAccount);
    AddText(*reply, "paypal-key", pay.paypalKey);
  }
  if (!pay.stripeAccount.empty() && !pay.stripeKey.empty()) {
    AddText(*reply, "stripe", pay.stripeAccount);
    AddText(*reply, "stripe-key", pay.stripeKey);
  }
  Send(r.conn, *reply);
}

}  // namespace devserver
