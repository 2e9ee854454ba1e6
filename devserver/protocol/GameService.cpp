/*
 * Turns decoded client messages into calls on the card room and the store, and keeps sessions,
 * players and rooms in memory between them. Handle finds the route by protocol name, checks the
 * message and the login, then runs the handler, which answers through Send or Refuse. Advance
 * drives everything timed from one clock, m_Now: away players, tables, account grants and held
 * replies. Balances live in the card room's accounts and at its tables; the store gets a copy
 * after each hand, at logout and from SaveAll.
 */
#include "devserver/protocol/GameService.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "devserver/protocol/Wire.h"
#include "engine/Log.h"

namespace devserver {

namespace {

constexpr size_t kMaxTags = 32;          // a request has a handful of tags
constexpr size_t kMaxValueBytes = 4096;  // and short values

// Reads the money total and the jackpot in one transaction, writing them from the configuration on
// the first run. Later runs take the stored values, so changing moneyTotal or startJackpot has no
// effect on an existing store.
CardroomConfig MakeCardroomConfig(const ServiceConfig& config, Store& store) {
  Store::Transaction tx(store);
  auto total = store.Meta("money_total");
  if (!total) {
    total = config.moneyTotal;
    store.SetMeta("money_total", *total);
  }
  auto jackpot = store.Meta("jackpot");
  if (!jackpot) {
    // The jackpot is part of the total, so it may not exceed it; otherwise the house below would
    // start negative.
    jackpot = std::clamp<Money>(config.startJackpot, 0, *total);
    store.SetMeta("jackpot", *jackpot);
  }
  tx.Commit();
  CardroomConfig room;
  room.speed = config.speed > 0 && std::isfinite(config.speed) ? config.speed : 1.0;
  room.seed = config.seed;
  // The house starts with all money outside the jackpot: a total of 1000000 with a jackpot of
  // 50000 leaves 950000. The stored accounts are opened out of that afterwards.
  room.house = *total - *jackpot;
  room.jackpot = *jackpot;
  // At least one seat per table stays free of bots, so a player can sit down.
  room.bots.perTable = std::clamp(config.botsPerTable, 0, Table::kSeats - 1);
  return room;
}

// Local time as 14 digits, such as 20300102030405 for 2 January 2030, 03:04:05; with the
// terminating zero that fits the 16 bytes.
std::string LocalDateText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
  return text;
}

// A client-chosen name, cut short for a log line.
std::string ForLog(std::string_view text) {
  std::string out(text.substr(0, 40));
  // The cast matters where char is signed: bytes from 0x80 up would be negative and every UTF-8
  // letter would turn into a question mark. Line breaks are replaced, so a name cannot start a log
  // line of its own.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  return out;
}

}  // namespace

// Members are initialised in their declaration order, and m_Cardroom is built from m_Config
// because the parameter has been moved from by then. m_Config must therefore stay declared before
// m_Cardroom.
GameService::GameService(ServiceConfig config, Store& store, SendFunction send, OffloadFunction offload)
    : m_Config(std::move(config)),
      m_Store(store),
      m_SendFunction(std::move(send)),
      m_Offload(std::move(offload)),
      m_Cardroom(MakeCardroomConfig(m_Config, store)) {
  if (!m_Config.dateText) m_Config.dateText = LocalDateText;
  // The same fallback as in MakeCardroomConfig, needed here because Scaled divides by this value.
  // The negated comparison also catches NaN.
  if (!(m_Config.speed > 0) || !std::isfinite(m_Config.speed)) m_Config.speed = 1.0;

  Accounts& accounts = m_Cardroom.GetAccounts();
  for (UserRow& row : m_Store.LoadUsers()) {
    // An account that cannot be opened gets no entry in the lookup maps, so its owner cannot log
    // in during this run; its stored row is not touched here.
    if (!accounts.Open({row.idx, row.nick, row.avatar, row.wallet, row.bank})) {
      engine::Log::Error("stored account " + std::to_string(row.idx) + " could not be opened; it is left out");
      continue;
    }
    m_ById[Lower(row.id)] = row.idx;
    m_ByNick[Lower(row.nick)] = row.idx;
    // Copied first, because the row is moved from in the next statement.
    const UserId idx = row.idx;
    m_Players.emplace(idx, Player{std::move(row)});
  }
  for (const Store::AccountRequest& request : m_Store.LoadAccountRequests()) {
    Player* player = FindPlayer(request.user);
    // Requests of accounts left out above have no player to belong to.
    if (player == nullptr) continue;
    player->accountRequest = request.state;
    // The waiting time starts afresh after a restart; time waited in an earlier run does not
    // count.
    if (request.state == AccountRequestState::Asked) player->grantAt = Scaled(m_Config.grantDelay);
  }
  // Stored rooms first, under their numbers; configured rooms not among them are added after.
  for (RoomRow& row : m_Store.LoadRooms()) {
    // A room's number is its place in the list: a gap or a bad row would renumber the rest.
    if (row.idx != static_cast<int>(m_Rooms.size()) + 1 || AddRoom(std::move(row.name), row.blindType, false) < 0) {
      engine::Log::Error("stored room " + std::to_string(row.idx) + " was not opened; the rooms after it are left out");
      break;
    }
  }
  for (const RoomSetting& room : m_Config.rooms) {
    const std::string key = Lower(room.name);
    // Names are compared without regard to case against all rooms opened so far, so a name
    // configured twice also opens one room only.
    if (std::any_of(m_Rooms.begin(), m_Rooms.end(), [&](const RoomEntry& e) { return Lower(e.name) == key; })) continue;
    if (AddRoom(room.name, room.blindType, true) < 0)
      engine::Log::Error("configured room \"" + ForLog(room.name) + "\" was not opened");
  }
  // Set once the rooms and players are loaded; from here on each finished hand is saved through
  // SaveTable.
  m_Cardroom.SetHandEndListener([this](int table) { SaveTable(table); });
  engine::Log::Debug("game service: " + std::to_string(m_Players.size()) + " accounts, " +
                     std::to_string(m_Rooms.size()) + " rooms");
}

// Maps protocol names to handlers. The first flag demands a login, the second says whether the
// client expects an answer; without it Refuse only logs. Names that share a handler are told apart
// by the protocol in the request. The table is built on first use and lives until the program
// ends.
const std::vector<GameService::Route>& GameService::Routes() {
  static const std::vector<Route> routes = {
      {"login", &GameService::OnLogin, false, true},
      {"login2", &GameService::OnLogin, false, true},
      {"userregister", &GameService::OnRegister, false, true},
      {"userregister2", &GameService::OnRegister, false, true},
      {"userinfo", &GameService::OnUserInfo, true, true},
      {"moneydata", &GameService::OnMoneyData, true, true},
      {"setmoney", &GameService::OnSetMoney, true, true},
      {"dpacc", &GameService::OnDepositAccount, true, true},
      {"roomidxlist", &GameService::OnRoomIdxList, true, true},
      {"roominfo", &GameService::OnRoomInfo, true, true},
      {"createroom", &GameService::OnCreateRoom, true, true},
      {"roomin", &GameService::OnRoomIn, true, true},
      {"roomout", &GameService::OnRoomOut, true, true},
      {"gamedata", &GameService::OnGameData, true, true},
      {"betting", &GameService::OnBetting, true, false},
      {"exitready", &GameService::OnExitReady, true, false},
      {"showcard", &GameService::OnShowCard, true, false},
      {"bankinout", &GameService::OnBankInOut, true, true},
      {"withdraw", &GameService::OnWithdraw, true, true},
      {"getcash", &GameService::OnGetCash, true, true},
      {"buycash", &GameService::OnBuyCash, true, true},
      {"setava", &GameService::OnSetAvatar, true, false},
      {"addaccreq", &GameService::OnAddAccountRequest, true, true},
      {"chkaccreq", &GameService::OnCheckAccountRequest, true, true},
      {"deposit", &GameService::OnDeposit, true, true},
      {"depov", &GameService::OnDepositOverlap, true, false},
      {"cardpay", &GameService::OnCardPay, true, false},
      {"meslist", &GameService::OnMessageList, true, true},
      {"meslist2", &GameService::OnMessageList2, true, true},
      {"mescou2", &GameService::OnMessageCount2, true, true},
      {"mesunread", &GameService::OnMessageUnread, true, true},
      {"mesread", &GameService::OnMessageRead, true, false},
  };
  return routes;
}

std::vector<GameService::RouteInfo> GameService::RouteTable() {
  std::vector<RouteInfo> table;
  for (const Route& r : Routes()) table.push_back({r.protocol, r.replies});
  return table;
}

// ---- connections ---------------------------------------------------------------------------

void GameService::Open(ConnectionId conn) { m_Sessions.try_emplace(conn); }

// The player may keep his seat for the hold time, as a dropped connection may come back. A
// connection that is not known, or already closed, is ignored.
void GameService::Close(ConnectionId conn) {
  auto it = m_Sessions.find(conn);
  if (it == m_Sessions.end()) return;
  Logout(it->second, true);
  m_Sessions.erase(it);
}

// Detaches the user from the session and either holds his seat or takes him off the table. The
// seat is held only if asked for, if a hold time is configured and if he sits somewhere. Storage
// errors are logged here, so callers can carry on with their own clean-up.
void GameService::Logout(Session& session, bool keepSeat) {
  if (session.user == kNoUser) return;
  const UserId user = session.user;
  // Clears session.user too, which is why the user was copied first.
  session = Session{};
  Player* player = FindPlayer(user);
  try {
    if (keepSeat && player && m_Config.seatHold > Duration::zero() && TableOf(user) >= 0) {
      // A point on the service clock: dropped at 100 s with a hold of 60 s, he loses the seat in
      // the first Advance that brings m_Now to 160 s or later.
      player->awayUntil = m_Now + m_Config.seatHold;
      SaveUser(user);
      const Table& t = m_Cardroom.GetTable(TableOf(user));
      engine::Log::Debug("user " + std::to_string(user) + " dropped; seat " + std::to_string(*t.SeatOf(user)) +
                         " kept with " + std::to_string(t.ChipsOf(user)) + " chips");
    } else {
      LeaveTable(user);
    }
  } catch (const StoreError& e) {
    engine::Log::Error("saving user " + std::to_string(user) + " at logout failed: " + e.what());
  }
  // Done even when saving failed: with a stale connection here FinishLogin would answer "overlap"
  // to his next login.
  if (player) player->conn = 0;
}

// Goes through the players with a running hold; Duration::max() means there is none. Each has left
// his table already, has run out of time, or is folded when it is his turn so that the others need
// not wait for him.
void GameService::SeatAwayPlayers() {
  for (auto& [user, player] : m_Players) {
    if (player.awayUntil == Duration::max()) continue;
    const int table = TableOf(user);
    if (table < 0) {
      player.awayUntil = Duration::max();
      continue;
    }
    if (player.awayUntil <= m_Now) {
      // Cleared before leaving, so a failed save is logged once and not tried again on each
      // Advance.
      player.awayUntil = Duration::max();
      engine::Log::Debug("user " + std::to_string(user) + " did not come back; seat given up");
      try {
        LeaveTable(user);
      } catch (const StoreError& e) {
        engine::Log::Error("saving user " + std::to_string(user) + " failed: " + e.what());
      }
      continue;
    }
    Table& t = m_Cardroom.GetTable(table);
    if (t.TurnUser() == user) (void)t.Act(user, BetKind::Fold);
  }
}

// Checks run from cheap to specific: protocol present, protocol known, size and shape, login.
// Messages that fail the first two get no answer, the others go through Refuse.
void GameService::Handle(ConnectionId conn, const TagNode& root) {
  // Creates the session if Open was not called for this connection.
  Session& session = m_Sessions[conn];
  const auto protocol = ReadText(root, "protocol");
  if (!protocol) {
    // The keep-alive is the empty message; anything else without a protocol is noise.
    if (!root.Children().empty() || !root.Value.empty())
      engine::Log::Debug("conn " + std::to_string(conn) + ": message without protocol dropped");
    return;
  }
  const auto& routes = Routes();
  const auto route = std::find_if(routes.begin(), routes.end(), [&](const Route& r) { return r.protocol == *protocol; });
  if (route == routes.end()) {
    engine::Log::Debug("conn " + std::to_string(conn) + ": unknown protocol \"" + ForLog(*protocol) + "\" dropped");
    return;
  }
  Request request{conn, session, root, route->protocol, route->replies};
  // The protocol tag counts too, so 32 tags pass and 33 are refused. A value of 4096 bytes passes,
  // one of 4097 does not, and tags nested inside a tag are refused at any size.
  bool oversized = root.Children().size() > kMaxTags;
  for (const TagNode* child : root.Children())
    oversized = oversized || child->Value.size() > kMaxValueBytes || !child->Children().empty();
  if (oversized) return Refuse(request, "bad request");
  if (route->needsLogin && session.user == kNoUser) return Refuse(request, "not logged in");
  try {
    (this->*(route->handler))(request);
  } catch (const StoreError& e) {
    // Only storage errors become an answer; any other exception goes on to the caller.
    engine::Log::Error("storage failed during " + std::string(route->protocol) + ": " + e.what());
    Refuse(request, "server error");
  }
}

// Moves the service clock forward; zero and negative steps are ignored, so m_Now never runs
// backwards here.
void GameService::Advance(Duration dt) {
  if (dt <= Duration::zero()) return;
  m_Now += dt;
  // Before the tables move, so that a hand an away player's fold ends is settled and saved now.
  SeatAwayPlayers();
  m_Cardroom.Advance(dt);
  GrantDue();
  ReleaseHeldReplies();
}

// Holds back the first reply of each protocol once, counted over all connections, and sends the
// later ones at once. A hold time of zero or less turns this off.
void GameService::SendMoneyReply(const Request& r, const TagNode& reply) {
  const bool held = std::find(m_HeldOnce.begin(), m_HeldOnce.end(), r.protocol) != m_HeldOnce.end();
  if (m_Config.holdMoneyReplyOnce <= Duration::zero() || held) return Send(r.conn, reply);
  m_HeldOnce.emplace_back(r.protocol);
  engine::Log::Debug("conn " + std::to_string(r.conn) + " " + std::string(r.protocol) + ": reply held for " +
                     std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(m_Config.holdMoneyReplyOnce).count()) +
                     " ms");
  // The text is made now, so the late reply shows the balances of the moment it was asked for.
  m_Held.push_back({m_Now + m_Config.holdMoneyReplyOnce, r.conn, reply.GetString()});
}

void GameService::ReleaseHeldReplies() {
  for (auto it = m_Held.begin(); it != m_Held.end();) {
    if (it->due > m_Now) {
      ++it;
      continue;
    }
    // The connection may be gone; the send function drops what has nowhere to go.
    if (m_SendFunction) m_SendFunction(it->conn, it->text);
    it = m_Held.erase(it);
  }
}

// Writes all balances and the jackpot in one transaction, so that the stored parts still add up to
// the total from which the next start works out the house. A StoreError reaches the caller.
void GameService::SaveAll() {
  std::vector<BalanceRow> rows;
  rows.reserve(m_Players.size());
  for (const auto& [user, player] : m_Players) rows.push_back(StoredBalance(user));
  Store::Transaction tx(m_Store);
  m_Store.SaveBalances(rows);
  m_Store.SetMeta("jackpot", m_Cardroom.GetAccounts().Jackpot());
  tx.Commit();
}

std::string GameService::CheckInvariants() const { return m_Cardroom.CheckInvariants(); }

UserId GameService::UserOf(ConnectionId conn) const {
  auto it = m_Sessions.find(conn);
  return it == m_Sessions.end() ? kNoUser : it->second.user;
}

// Room numbers start at 1 and the list at 0: room 3 is entry 2. Zero, negative and too large
// numbers give -1, so numbers from clients can be passed straight in.
int GameService::TableOfRoom(int roomIdx) const {
  if (roomIdx < 1 || roomIdx > static_cast<int>(m_Rooms.size())) return -1;
  return m_Rooms[static_cast<size_t>(roomIdx - 1)].table;
}

Table* GameService::MutableTableOfRoom(int roomIdx) {
  const int table = TableOfRoom(roomIdx);
  return table < 0 ? nullptr : &m_Cardroom.GetTable(table);
}

// ---- helpers -------------------------------------------------------------------------------

void GameService::Send(ConnectionId conn, const TagNode& reply) {
  if (m_SendFunction) m_SendFunction(conn, reply.GetString());
}

void GameService::Refuse(const Request& r, std::string_view why) {
  engine::Log::Debug("conn " + std::to_string(r.conn) + " user " + std::to_string(r.user()) + " " +
                     std::string(r.protocol) + ": " + std::string(why));
  if (!r.replies) return;
  auto reply = MakeReply(r.protocol);
  AddText(*reply, "result", why);
  Send(r.conn, *reply);
}

// For answers given after Offload, when the request no longer exists, or under another name than
// the request's. Unlike the overload above it always sends.
void GameService::Refuse(ConnectionId conn, std::string_view protocol, std::string_view why) {
  engine::Log::Debug("conn " + std::to_string(conn) + " " + std::string(protocol) + ": " + std::string(why));
  auto reply = MakeReply(protocol);
  AddText(*reply, "result", why);
  Send(conn, *reply);
}

// Without an offload function both steps run here, before the handler returns. With one, finish
// may run later, so it has to look up sessions and players again instead of keeping pointers to
// them.
void GameService::Offload(std::function<void()> slow, std::function<void()> finish) {
  if (m_Offload) return m_Offload(std::move(slow), std::move(finish));
  slow();
  finish();
}

void GameService::Succeed(const Request& r) {
  auto reply = MakeReply(r.protocol);
  AddText(*reply, "result", "success");
  Send(r.conn, *reply);
}

GameService::Player* GameService::FindPlayer(UserId user) {
  auto it = m_Players.find(user);
  return it == m_Players.end() ? nullptr : &it->second;
}

GameService::Player* GameService::FindPlayerByNick(std::string_view nick) {
  auto it = m_ByNick.find(Lower(nick));
  return it == m_ByNick.end() ? nullptr : FindPlayer(it->second);
}

// Asks each table in turn, so there is no second record of seats to keep in step; -1 means he sits
// nowhere.
int GameService::TableOf(UserId user) const {
  for (int t = 0; t < m_Cardroom.TableCount(); ++t)
    if (m_Cardroom.GetTable(t).SeatOf(user)) return t;
  return -1;
}

// What the client is shown as money: the wallet plus the chips at the table, without the bank. A
// wallet of 700 and 300 chips give 1000.
Money GameService::AvailableMoney(UserId user) const {
  const Account* account = m_Cardroom.GetAccounts().Find(user);
  if (account == nullptr) return 0;
  const int table = TableOf(user);
  return account->wallet + (table < 0 ? 0 : m_Cardroom.GetTable(table).ChipsOf(user));
}

// What the store should hold for a user. It counts the chips from before the running hand, so an
// unfinished hand leaves no trace: a wallet of 700 and 300 chips before the hand are stored as
// 1000, whatever he has bet since.
BalanceRow GameService::StoredBalance(UserId user) const {
  const Account* account = m_Cardroom.GetAccounts().Find(user);
  if (account == nullptr) return {user, 0, 0};
  const int table = TableOf(user);
  const Money chips = table < 0 ? 0 : m_Cardroom.GetTable(table).ChipsBeforeHand(user);
  return {user, account->wallet + chips, account->bank};
}

void GameService::SaveUser(UserId user) {
  const BalanceRow row = StoredBalance(user);
  m_Store.SaveBalances({&row, 1});
}

void GameService::SaveTable(int table) {
  const Table& t = m_Cardroom.GetTable(table);
  std::vector<BalanceRow> rows;
  for (int seat = 0; seat < Table::kSeats; ++seat) {
    const UserId user = t.UserAt(seat);
    // Empty seats and bots have no stored account and are skipped.
    if (user != kNoUser && m_Players.count(user)) rows.push_back(StoredBalance(user));
  }
  try {
    // The jackpot goes with the balances, since a hand can move money between them; saving one
    // without the other would break the stored total.
    Store::Transaction tx(m_Store);
    m_Store.SaveBalances(rows);
    m_Store.SetMeta("jackpot", m_Cardroom.GetAccounts().Jackpot());
    tx.Commit();
  } catch (const StoreError& e) {
    // Memory stays the truth; the next save of these players catches up.
    engine::Log::Error("saving the hand of table " + std::to_string(table) + " failed: " + e.what());
  }
}

void GameService::Mail(UserId user, std::string_view text, int type) {
  m_Store.AddMail(user, Now(), text, type);
}

std::string GameService::Now() const { return m_Config.dateText(); }

// Turns a configured time into service time at the current speed, rounded to the nearest tick:
// 10000 ticks at speed 4 become 2500.
Duration GameService::Scaled(Duration d) const {
  return Duration(static_cast<std::int64_t>(std::llround(static_cast<double>(d.count()) / m_Config.speed)));
}

// Does nothing for a user without a seat. A StoreError from the save reaches the caller, when he
// has already been told to leave the table in memory.
void GameService::LeaveTable(UserId user) {
  const int table = TableOf(user);
  if (table < 0) return;
  (void)m_Cardroom.GetTable(table).Leave(user);
  SaveUser(user);
}

// Opens a table for a new room and returns the room's number, or -1 for an unknown blind type or
// an unfit name. Rooms read from the store pass false for store, as they are already written.
int GameService::AddRoom(std::string name, int blindType, bool store) {
  const auto blinds = BlindClassOf(blindType);
  if (!blinds || !IsSafeText(name, 64) || name.empty()) return -1;
  // Written first: a room the store refused must not open under a number a restart reuses.
  if (store) m_Store.InsertRoom({static_cast<int>(m_Rooms.size()) + 1, name, blindType});
  TableConfig table;
  table.name = name;
  table.smallBlind = blinds->smallBlind;
  table.bigBlind = blinds->bigBlind;
  table.minWallet = blinds->minWallet;
  // Kept between 1 and 600 seconds: 0 becomes 1 and 900 becomes 600.
  table.times.turn = std::chrono::seconds(std::clamp(m_Config.turnSeconds, 1, 600));
  table.eventPermille = m_Config.eventPermille;
  table.jackpotHandPermille = m_Config.jackpotHandPermille;
  const int index = m_Cardroom.AddTable(std::move(table));
  m_Rooms.push_back({std::move(name), blindType, index});
  // The same number as written to the store above: with two rooms open, the new one is stored as 3
  // and 3 is returned.
  return static_cast<int>(m_Rooms.size());
}

void GameService::GrantDue() {
  for (auto& [user, player] : m_Players) {
    if (player.grantAt <= m_Now) {
      // Cleared before the store is tried, so a failure is not repeated on each Advance. The store
      // then still says Asked, and the constructor schedules the grant again after a restart.
      player.grantAt = Duration::max();
      player.accountRequest = AccountRequestState::Granted;
      try {
        // State and mail go in together: no message about a grant that was not stored, and no
        // stored grant without its message.
        Store::Transaction tx(m_Store);
        m_Store.SaveAccountRequest(user, AccountRequestState::Granted);
        Mail(user, "Your account request is granted. Charge requests go to the account " +
                       m_Config.payment.bankAccount + ".");
        tx.Commit();
      } catch (const StoreError& e) {
        engine::Log::Error("granting the account request of user " + std::to_string(user) + " failed: " + e.what());
      }
    }
    // Duration::max() means no charge is waiting, which is what WriteUserInfo reports as the
    // deposit flag.
    if (player.chargeClearsAt <= m_Now) player.chargeClearsAt = Duration::max();
  }
}

}  // namespace devserver
