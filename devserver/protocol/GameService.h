#pragma once
// The game side of the development server: every request of the game protocol answered against
// the Cardroom (tables, bots, accounts in memory) and the Store (what survives a restart).
//
// One thread owns a GameService: the network threads parse messages and queue them, the game
// thread calls Open/Handle/Close and Advance, so nothing in here takes a lock. Replies leave
// through the send function given at construction.
//
// Money. Accounts in memory are the truth while the server runs; the Store gets every human's
// balances in one transaction at the end of each hand of his table and at every bank operation.
// A seated player is stored with his chips from before the running hand (Table::ChipsBeforeHand),
// so a killed server gives every player back what he had when the hand began. The house is not
// stored: it is the fixed money total less what the players and the jackpot pool hold, so every
// restart starts from a total that adds up. Bots are not stored; their bankrolls return to the
// house with them.
//
// Rules where the protocol leaves the server free:
// - Bank transfers (bankinout) and cash exchanges (buycash) are refused while the player sits at
//   a table ("seated at a table"): his wallet is on the table then. Gifts move bank to bank, so
//   they work for seated senders and recipients alike.
// - A player who enters or creates a room sits out until his client asks for that table's
//   "gamedata": the first hand he is dealt into is one his table can show from its start.
// - The client sends every bet twice, 0.2 s apart; a bet of the same amount from the same player
//   within repeatBetWindow of real time is taken as that copy and dropped.
// - Requests whose reply the client never reads (betting, exitready, showcard, setava, mesread,
//   deposit, depov, cardpay) get no reply; what they change shows in later replies or in mail.
// - A malformed or out-of-turn request gets an error result where the client reads one, and is
//   logged; it changes nothing.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/TagNode.h"
#include "devserver/holdem/Cardroom.h"
#include "devserver/store/Password.h"
#include "devserver/store/Store.h"

namespace devserver {

using ConnectionId = std::uint64_t;
using WebSockClient::TagNode;

struct PaymentSettings {
  std::string depositAccount;  // `acc` of dpacc
  std::string bankAccount;     // `bank`
  std::string paypalAccount;   // `paypal`; with its key, both or neither are sent
  std::string paypalKey;
  std::string stripeAccount;
  std::string stripeKey;
};

struct RoomSetting {
  std::string name;
  int blindType = 0;
};

struct ServiceConfig {
  double speed = 1.0;  // divides every game timer (turns, pauses, bot delays, request grants)
  std::uint64_t seed = 1;
  int botsPerTable = 0;  // at most 8, so that a new room always has a seat for its creator
  int turnSeconds = 15;
  int eventPermille = 50;        // chance of a money-event hand, per table
  int jackpotHandPermille = 0;   // chance of a hand dealt for a jackpot (see TableConfig)
  Money moneyTotal = 1'000'000'000'000'000;  // fixed when the database is made
  Money startJackpot = 50'000'000;           // likewise
  Money startWallet = 50'000'000;
  Money startBank = 0;
  Money startCash = 1'000;
  Money minGift = 30'000'000;
  Money minCharge = 20'000;
  Money minCardPayment = 30'000;
  Money moneyPerCash = 100'000;  // the most game money one cash point buys
  int avatarCount = 10;
  int maxRooms = 100;
  std::chrono::microseconds grantDelay = std::chrono::seconds(10);  // account and charge requests
  // How long a player whose connection dropped keeps his seat and chips (real time). His turns
  // meanwhile end at once with a fold; a login within it and a snapshot of that table return him
  // to the same seat.
  std::chrono::microseconds seatHold = std::chrono::seconds(60);
  std::chrono::microseconds repeatBetWindow = std::chrono::milliseconds(500);  // real time
  HashCost hashCost = HashCost::Interactive;
  PaymentSettings payment;
  std::vector<RoomSetting> rooms = {
      {"Holdem 50K", 0}, {"Holdem 100K", 1}, {"Holdem 250K", 2}, {"Holdem 500K", 3}, {"Holdem 1M", 4}};
  // Operator messages mailed to each player at his first login of a run (for trying the pop-up).
  std::vector<std::string> operatorMessages;
  // Older messages, already read, that fill an empty mailbox before those (for paging the inbox).
  int readMessages = 0;
  // Above zero: the first "bankinout" and the first "buycash" reply of the run are held this
  // long (real time) before they go out; the transfer itself is made at once. For trying what a
  // client does with a reply that comes after it gave up waiting.
  std::chrono::microseconds holdMoneyReplyOnce{0};
  // The mail date, yyyyMMddHHmmss; local wall-clock time unless a test sets it.
  std::function<std::string()> dateText;
};

class GameService {
 public:
  using SendFunction = std::function<void(ConnectionId, std::string text)>;
  // Runs `slow` (password hashing: a deliberately slow job that touches no game state) away
  // from the game thread, then `finish` back on it. Empty: both at once, in the caller.
  using OffloadFunction = std::function<void(std::function<void()> slow, std::function<void()> finish)>;

  // Loads the accounts from the store (making the money total on first use) and opens the
  // configured rooms. Throws StoreError when the store cannot be read.
  GameService(ServiceConfig config, Store& store, SendFunction send, OffloadFunction offload = {});
  GameService(const GameService&) = delete;
  GameService& operator=(const GameService&) = delete;

  void Open(ConnectionId conn);
  // The connection is gone: its player is saved and keeps his seat for seatHold (then leaves
  // his table, folding a running hand).
  void Close(ConnectionId conn);
  // One parsed message (the parser's root node). The empty keep-alive is accepted silently.
  void Handle(ConnectionId conn, const TagNode& root);
  // Real time passes: tables, bots and request grants move on.
  void Advance(Duration dt);
  // Writes every player's balances and the jackpot pool (shutdown).
  void SaveAll();

  const Cardroom& Room() const { return m_Cardroom; }
  // Empty when the cardroom's books balance; otherwise the first problem.
  std::string CheckInvariants() const;
  // The logged-in user of a connection; kNoUser when none.
  UserId UserOf(ConnectionId conn) const;
  // The table index of a room number (rooms count from 1); -1 when there is none.
  int TableOfRoom(int roomIdx) const;
  Table* MutableTableOfRoom(int roomIdx);

  // The protocols served, each with whether the server replies to it.
  struct RouteInfo {
    std::string_view protocol;
    bool replies;
  };
  static std::vector<RouteInfo> RouteTable();

 private:
  struct Session {
    UserId user = kNoUser;
    Money lastBet = -1;
    Duration lastBetAt{0};
  };
  struct Player {
    UserRow row;  // id, nick, hash, cash, ...; wallet and bank live in Accounts
    ConnectionId conn = 0;  // 0: not connected
    AccountRequestState accountRequest = AccountRequestState::None;
    Duration grantAt = Duration::max();        // when an asked account request is granted
    Duration chargeClearsAt = Duration::max();  // a charge request is open until then
    Duration awayUntil = Duration::max();       // seat kept after a dropped connection until then
  };
  struct RoomEntry {
    std::string name;
    int blindType = 0;
    int table = 0;
  };
  struct Request {
    ConnectionId conn;
    Session& session;
    const TagNode& message;
    std::string_view protocol;
    bool replies;  // the client reads a reply to this protocol
    UserId user() const { return session.user; }
  };
  using Handler = void (GameService::*)(Request&);
  struct Route {
    std::string_view protocol;
    Handler handler;
    bool needsLogin;
    bool replies;
  };
  static const std::vector<Route>& Routes();

  // Accounts
  void OnLogin(Request& r);
  void OnRegister(Request& r);
  void OnUserInfo(Request& r);
  void OnMoneyData(Request& r);
  void OnSetMoney(Request& r);
  void OnDepositAccount(Request& r);
  // Rooms and tables
  void OnRoomIdxList(Request& r);
  void OnRoomInfo(Request& r);
  void OnCreateRoom(Request& r);
  void OnRoomIn(Request& r);
  void OnRoomOut(Request& r);
  void OnGameData(Request& r);
  void OnBetting(Request& r);
  void OnExitReady(Request& r);
  void OnShowCard(Request& r);
  // Money
  void OnBankInOut(Request& r);
  void OnWithdraw(Request& r);
  void OnGetCash(Request& r);
  void OnBuyCash(Request& r);
  void OnSetAvatar(Request& r);
  void OnAddAccountRequest(Request& r);
  void OnCheckAccountRequest(Request& r);
  void OnDeposit(Request& r);
  void OnDepositOverlap(Request& r);
  void OnCardPay(Request& r);
  // Mail
  void OnMessageList(Request& r);
  void OnMessageList2(Request& r);
  void OnMessageCount2(Request& r);
  void OnMessageUnread(Request& r);
  void OnMessageRead(Request& r);

  void Send(ConnectionId conn, const TagNode& reply);
  // Refuses a request: the error result where the client reads one, and a log line.
  void Refuse(const Request& r, std::string_view why);
  void Refuse(ConnectionId conn, std::string_view protocol, std::string_view why);
  void Offload(std::function<void()> slow, std::function<void()> finish);
  // The second halves of login and registration, after the password work; the connection may
  // have gone meanwhile.
  void FinishLogin(ConnectionId conn, const std::string& protocol, UserId user, bool verified);
  void FinishRegister(ConnectionId conn, const std::string& protocol, UserRow row);
  void Succeed(const Request& r);
  // Ends the session's login. A player seated at a table keeps the seat when `keepSeat` and the
  // hold is on; otherwise he leaves his table.
  void Logout(Session& session, bool keepSeat = false);
  // Folds the turns of players who are away and sends those whose hold ran out from their tables.
  void SeatAwayPlayers();

  Player* FindPlayer(UserId user);
  Player* FindPlayerByNick(std::string_view nick);
  // The table the user sits at; -1 when none.
  int TableOf(UserId user) const;
  // Wallet plus the chips on his table (what he could play with).
  Money AvailableMoney(UserId user) const;
  BalanceRow StoredBalance(UserId user) const;
  void SaveUser(UserId user);
  void SaveTable(int table);
  void Mail(UserId user, std::string_view text, int type = 2);
  // The configured operator messages, once per player and run.
  void SendOperatorMessages(UserId user);
  std::string Now() const;
  Duration Scaled(Duration d) const;
  // Takes the user out of his table, if any, and saves him.
  void LeaveTable(UserId user);
  // Opens a table for the room; `store` also writes it down, so a restart lists it again under
  // the same number. -1 for a name or class that cannot be a room.
  int AddRoom(std::string name, int blindType, bool store);
  void WriteUserInfo(TagNode& reply, const Player& player, bool own) const;
  void GrantDue();
  // Whether the player may send a gift now: the one rule behind the record's `withdraw` flag
  // and the refusal of a "withdraw" request.
  bool WithdrawAllowed(UserId user) const;
  // Sends a money reply, or holds it once (holdMoneyReplyOnce).
  void SendMoneyReply(const Request& r, const TagNode& reply);
  void ReleaseHeldReplies();
  struct HeldReply {
    Duration due;
    ConnectionId conn;
    std::string text;
  };
  std::vector<HeldReply> m_Held;
  std::vector<std::string> m_HeldOnce;  // the protocols whose reply was held already

  ServiceConfig m_Config;
  Store& m_Store;
  SendFunction m_SendFunction;
  OffloadFunction m_Offload;
  Cardroom m_Cardroom;
  Duration m_Now{0};
  std::unordered_map<ConnectionId, Session> m_Sessions;
  std::map<UserId, Player> m_Players;
  std::map<UserId, bool> m_OperatorMailed;
  std::unordered_map<std::string, UserId> m_ById;    // lower-cased login id
  std::unordered_map<std::string, UserId> m_ByNick;  // lower-cased nick
  std::vector<RoomEntry> m_Rooms;                    // room number = index + 1
};

}  // namespace devserver
