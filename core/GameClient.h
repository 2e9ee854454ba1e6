#pragma once
// The one protocol client of the program. On top of the connection (ClientNetwork) it parses
// every received text into a tag tree, hands the tree to the handler registered for its
// `protocol` value, and keeps the trees no handler consumed in a pending list that scene
// routines poll by protocol name (PopRecvData).
//
// The handler table is filled by Init from the message list (core/MessageList). The handlers of
// each family are defined in its own file (GameClientUser.cpp, GameClientRoom.cpp,
// GameClientGame.cpp, GameClientCash.cpp, GameClientMessage.cpp).
//
// A message answered by one reply per request (ReplyKind::Answer) is matched by order: Ask books
// the request, and each reply goes to the oldest booked request of its protocol, also when that
// request's waiter gave up; a reply with none booked is dropped and logged. A new connection
// drops every booking.
//
// Main thread only, except the two pending lists, which are locked, and Disconnect.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/ClientNetwork.h"
#include "core/GameData.h"
#include "core/PendingReply.h"
#include "core/Request.h"
#include "engine/Event.h"
#include "core/PlayerInfo.h"
#include "core/TagNode.h"

namespace WebSockClient {

class UserMessageData;  // one mailbox message; defined with the mail messages


class GameClient : public ClientNetwork {
 public:
  // A handler: true when it consumed the message, false to keep it for polling.
  using dRecvWork = std::function<bool(const std::shared_ptr<TagNode>& root)>;

  // One pending message.
  struct RecvNode {
    std::string protocol;
    std::shared_ptr<TagNode> data;
    std::shared_ptr<void> obj;  // free slot
  };

  class RoomInfo;  // one room as the server describes it; defined with the room messages

  // The message conventions.
  static inline const std::string Protocol{"protocol"};
  static inline const std::string ResultTag{"result"};
  static inline const std::string SuccessTagValue{"success"};
  static inline const std::string UserIdxTag{"useridx"};

  // Optional hook for failures of the receive path; empty by default.
  static inline std::function<void(const std::string&)> m_Log;

  // The program's client, made on first use and kept to the end of the process. Tests make
  // their own GameClient objects instead and hand them to the driver.
  static GameClient& Instance();

  explicit GameClient(TimeSource now = {});

  // Registers every handler; a name already present keeps its handler. Safe to call again.
  void Init();

  // The per-frame tick: parse and dispatch received texts, oldest first, for at most the tick
  // budget (at least one text), reading them from the socket only as they are handled. What is
  // left waits for the next frame, and the socket stops reading while its queue is full, so a
  // flood can neither freeze a frame nor pile up.
  void Update();
  static constexpr std::chrono::milliseconds kTickBudget{4};
  void SetTickBudget(std::chrono::steady_clock::duration budget) { m_TickBudget = budget; }

  void AddRecvString(std::string str);
  std::optional<std::string> PopRecvString();
  // Handles the oldest received text; false when there was none or it was dropped (a reply
  // without a handler, a failing handler: logged). Dropping never stops the tick.
  bool ProcessRecvString();

  // Unpolled replies beyond this many of one protocol are dropped, oldest first, with a debug
  // line (the first, then every thousandth): a waiting routine wants the newest, and replies nobody polls (the channel's periodic
  // `userinfo`, `gamedata` after the table closed) must not pile up for the life of the link.
  static constexpr std::size_t kMaxPendingPerProtocol = 4;
  void AddRecvData(RecvNode n);
  void ClearRecvData();
  // Removes and returns the oldest pending message of that protocol (exact match).
  std::optional<RecvNode> PopRecvData(std::string_view protocol);
  // Pending messages, oldest first (a copy).
  std::vector<RecvNode> PendingRecvData() const;

  // Adds a handler unless the name already has one; true when it was added.
  bool AddRecvWork(const std::string& protocol, dRecvWork work);

  // Sends the request; for an answered message also books its place in the reply order. Null
  // when nothing was sent (an unsafe value). A message without an answer gets a ticket that is
  // never answered.
  ReplyTicket Ask(const Request& request);
  // Books a reply without sending anything: for tools and tests that feed replies by hand.
  ReplyTicket Expect(std::string_view protocol);
  // How many requests of that protocol wait for their replies, given-up ones included.
  std::size_t Outstanding(std::string_view protocol) const;
  // The newest booked request of that protocol whose waiter still waits; null when none.
  ReplyTicket NewestWaiting(std::string_view protocol) const;
  // Replies this client dispatches answer the requests `sender` books: for a scene client that
  // is not the one the senders go through (tests feed replies into a client of their own).
  void AnswerRequestsOf(GameClient& sender) { m_Outstanding = sender.m_Outstanding; }

  // The player's balances changed by a reply (bank transfer, cash purchase, money set).
  engine::Event<> onBalancesChanged;
  // How many records of the player's own ("userinfo") this client has read: a routine that asked
  // for one waits for this to move.
  std::uint64_t PlayerRecordCount() const { return m_PlayerRecords; }
  // How many "userinfo" requests went out: with PlayerRecordCount, whether one is still unanswered.
  std::uint64_t PlayerRecordAskCount() const { return m_PlayerRecordAsks; }

  static void Log(const std::string& str);

  // Lenient readers of wire values: never fail.
  // true exactly when s is present and "t".
  static bool StringBool(const std::optional<std::string>& s);
  // -1 when s is absent or not a decimal number of the type (blanks around it and a sign are
  // accepted); otherwise its value.
  static std::int32_t StringInt(const std::optional<std::string>& s);
  static std::int64_t StringInt64(const std::optional<std::string>& s);

  // The table's snapshots; empty leaves them for polling.
  std::function<void(std::shared_ptr<GameData>)> OnGameData;

  std::unordered_map<std::string, dRecvWork> m_OnRecvWork;

  // Handlers registered by Init. These keep or consume their message and do nothing else.
  bool RecvRoomOut(const std::shared_ptr<TagNode>& root);
  bool RecvWithdraw(const std::shared_ptr<TagNode>& root);
  bool RecvDeposit(const std::shared_ptr<TagNode>& root);
  bool RecvAddAccountRequest(const std::shared_ptr<TagNode>& root);
  bool RecvMessageList(const std::shared_ptr<TagNode>& root);
  bool RecvUnreadMessage(const std::shared_ptr<TagNode>& root);

  // --- account, room, mail and avatar messages
  // Senders build their request with Request and send it through Instance(); each returns
  // false when nothing was sent (a value holding '<' or '>' was refused, or the player's own
  // record was asked for without a player), so that a screen can show an alert. Decoders are pure functions of a reply's root, except
  // where they update PlayerInfo as noted. Pollers take the oldest pending reply of their
  // protocol from `client` (the program's client unless a test or tool passes its own).

  // The outcome of a login or registration reply.
  struct DefRecvData {
    bool success = false;
    std::optional<std::string> result;
  };
  // A user record reply: the record on success, otherwise none and the result text.
  struct UserInfoRecvData {
    std::shared_ptr<UserInfo> info;
    std::string result;
  };
  // A money reply.
  struct MoneyData {
    std::int32_t UserIdx = 0;
    std::int64_t Money = 0;
    std::int64_t Bank = 0;
    bool success = false;
    std::string result;
  };

  static ReplyTicket Send_Login(std::string_view id, std::string_view pass);
  static ReplyTicket Send_Login2(std::string_view id, std::string_view pass, std::string_view clientdvn);
  static bool Send_Register(std::string_view id, std::string_view pass, std::string_view nickname,
                            std::string_view name, std::string_view phonenumber);
  static bool Send_Register2(std::string_view id, std::string_view pass, std::string_view nickname,
                             std::string_view name, std::string_view phonenumber, std::string_view clientdvn);
  static bool Send_UserInfo(std::int32_t UserIdx);
  // The player's own record; sends nothing (and logs) without a logged-in player.
  static bool Send_UserInfo();
  static bool Send_GetUserMoney(std::int32_t UserIdx);
  static bool Send_SetUserMoney(std::int32_t UserIdx, std::int64_t money, std::int64_t bank);
  static bool Send_GetDepositAccount();

  // On success stores a new PlayerInfo::Player holding the user index. Throws for a
  // malformed `useridx`.
  static DefRecvData sOnLogin(const TagNode& RecvData);
  static DefRecvData sOnRegister(const TagNode& recv);
  // Also refreshes PlayerInfo when the record is the player's own. Throws for an absent or
  // malformed `useridx` in a successful reply.
  static UserInfoRecvData sOnUserInfo(const TagNode& recv);
  // Throws for malformed numbers in a successful reply.
  static MoneyData sOnUserMoney(const TagNode& recv);

  bool OnLogin(const std::shared_ptr<TagNode>& root);
  bool OnRegister(const std::shared_ptr<TagNode>& root);
  bool OnUserInfo(const std::shared_ptr<TagNode>& root);
  bool OnUserMoney(const std::shared_ptr<TagNode>& root);
  bool OnSetUserMoney(const std::shared_ptr<TagNode>& root);
  // "dpacc": stores the operator's deposit account and the payment settings; always consumes.
  // Registered with the cash messages.
  bool RecvDepositAccount(const std::shared_ptr<TagNode>& root);

  static bool Send_RoomIdxList(std::int32_t blindType);
  static bool Send_RoomInfo(std::int32_t roomIdx);
  static ReplyTicket Send_CreateRoom(std::string_view roomName, std::int32_t blindType);
  static ReplyTicket Send_RoonIn(std::int32_t roomIdx);

  // None (and a log line) without `cou`; throws for a malformed count or a missing or
  // malformed room index.
  static std::optional<std::vector<std::int32_t>> sRecvRoomIdxList(const TagNode& recv);
  // None for a failed reply; throws for a missing or malformed number or `user`N element.
  static std::shared_ptr<RoomInfo> RecvRoomInfoData(const TagNode& recv);
  // The room index, or -1 (logged) for a failed reply; throws for a missing or malformed `idx`.
  static std::int32_t sRecvCreateRoom(const TagNode& recv);
  static std::int32_t sRecvRoomIn(const TagNode& recv);

  bool RecvRoomInfo(const std::shared_ptr<TagNode>& root);
  bool RecvRoomIdxList(const std::shared_ptr<TagNode>& root);
  bool RecvCreateRoom(const std::shared_ptr<TagNode>& root);
  bool RecvRoomIn(const std::shared_ptr<TagNode>& root);

  // Room pollers. A reply that cannot be decoded is still taken (and logged): the list poller
  // then appends nothing and the room poller yields no record, so a waiting routine always
  // moves on.
  static bool CheckRecvRoomIdxList(std::vector<std::int32_t>& idxList, GameClient& client = Instance());
  static bool CheckRecvRoomInfo(std::shared_ptr<RoomInfo>& roomInfo, GameClient& client = Instance());

  static bool Send_GetMessageCount2();
  static bool Send_GetMessageList2(std::int32_t page);
  static bool Send_GetUnreadMessage(std::int32_t MesIndex);
  static bool Send_MessageRead(std::int32_t MesIndex);
  static bool Send_GetMessageList();

  // Mail pollers: false when nothing is pending, or when the reply had no `result` value (it
  // is taken all the same); true otherwise, with the output none for a failed result. A `mes`N
  // element missing from a list is skipped, so a wrong count never blocks or pads the list.
  // cou: [unreadcou, readcou], each -1 when absent or not a number.
  static bool sRecvMessageCount2(std::optional<std::vector<std::int32_t>>& cou, GameClient& client = Instance());
  static bool sRecvMessageList2(std::optional<std::vector<UserMessageData>>& mes, GameClient& client = Instance());
  static bool sRecvUnreadMessage(std::optional<std::vector<UserMessageData>>& mes, GameClient& client = Instance());
  static bool sRecvMessageList(std::optional<std::vector<UserMessageData>>& mes, GameClient& client = Instance());

  static bool Send_SetAvatar(std::int32_t AvatarNum);
  // --- end of account, room, mail and avatar messages

  // --- table and money messages
  // The table's requests, the snapshot decoding, and the bank, gift, cash, charge and account
  // requests. Senders return false when Request refused a value (one holding '<' or '>'); none of
  // the table's requests has a reply of its own: the effect shows in the following snapshots.

  static bool Send_GameData(std::int32_t roomIdx);
  static bool Send_Call();  // also the check: there is no check request
  static bool Send_Betting(std::int64_t money);
  static bool Send_Fold();
  static bool Send_ExitReady(bool exit);
  static bool Send_ShowCard(bool show);
  static bool Send_RoomOut();

  // "gamedata": false (kept pending) while OnGameData is empty; otherwise decodes the reply's
  // `gamedata` node, hands the snapshot to OnGameData and consumes it. A reply without that
  // node is consumed unread. Throws for a reply that cannot be decoded (see ReadGameData).
  bool OnRecvGameData(const std::shared_ptr<TagNode>& root);
  // The snapshot of a `gamedata` node, as the server's texts; it writes nothing else (the table
  // moves the wallet once a snapshot has read whole). Throws for a missing or malformed
  // `seatcou`, a missing `seat`N below that count, or a malformed `evtv` while `event` is "t".
  static std::shared_ptr<GameData> ReadGameData(const TagNode& gamedata);
  // `jackpotcou` winners `jackpotu`N; missing ones are skipped, a bad count reads none.
  static std::vector<GameData::JackpotList> ReadJackpot(const TagNode& n);
  // The history word's type: exact words only, anything else is Err.
  static GameData::GameHistroyType GetType(std::string_view str);
  // The player's wallet becomes Money when UserIdx is the logged-in player's.
  static void CheckPlayerInfo(std::int32_t UserIdx, std::int64_t Money);

  static ReplyTicket Send_BankInOut(std::int64_t money, bool isIn);  // isIn: wallet to bank
  static ReplyTicket Send_Withdrawal(std::int64_t Money, std::string_view nickName);
  // The outcome of a money request's reply ("bankinout", "withdraw", "buycash", "deposit").
  struct MoneyResult {
    bool success = false;
    std::string result;  // the server's text; "" on success
  };
  static MoneyResult sMoneyResult(const TagNode& recv);

  // "bankinout": on success the player's wallet and bank take the reply's `money` and `bank`
  // (both or neither), then onBalancesChanged runs. The reply goes to its request.
  bool OnBankInOut(const std::shared_ptr<TagNode>& root);

  static bool Send_AddAccountRequest();
  static bool Send_CheckAccountRequest();
  static ReplyTicket Send_DepositRequest(std::int64_t Money, std::string_view Message, std::string_view ClientDvn);
  static bool Send_DepositRequestOverlap(std::string_view Date, std::string_view Name, std::string_view NameAcc,
                                         std::string_view Account);
  static ReplyTicket Send_UseCashMoney(std::int64_t Cash, std::int64_t Money);
  // Has no wire form: it sends nothing and refuses nothing (true). The cash balance arrives
  // with the player's user record.
  static bool Send_GetCashData();
  static bool Send_AddCashMoney(std::int32_t CashMoney, std::string_view Dvn);

  // "getcash": on success PlayerInfo::Cash takes `cash`; otherwise logged. Always consumes.
  // Throws for a missing or malformed `cash` in a successful reply.
  bool RecvCash(const std::shared_ptr<TagNode>& root);
  // "chkaccreq": on success AccountRequestState takes `state` when it is a number. Always
  // consumes.
  bool RecvCheckAccountRequest(const std::shared_ptr<TagNode>& root);
  // "buycash": on success the player's wallet and PlayerInfo::Cash take `money` and `cash`,
  // then onBalancesChanged runs; when those do not read as numbers the balances are kept (and
  // logged) and the purchase still counts as done, since the server made it. The reply goes to
  // its request.
  bool RecvBuyCash(const std::shared_ptr<TagNode>& root);
  // --- end of table and money messages

 private:
  // A new connection starts clean: texts and replies of the old one are dropped.
  void OnNewConnection() override;
  // Moves one received payload from the socket to the text list; false when none was waiting.
  bool PullRecvString();
  bool HasRecvString();

  // Hands an answer to the oldest booked request of its protocol, after its handler ran.
  bool Answer(const std::string& protocol, const std::shared_ptr<TagNode>& root, const dRecvWork& work);
  // A handler table entry calling a member function of this object.
  dRecvWork Work(bool (GameClient::*handler)(const std::shared_ptr<TagNode>&));

  mutable std::mutex m_Lock;  // m_RecvList, m_Dropped
  std::deque<RecvNode> m_RecvList;
  std::unordered_map<std::string, std::size_t> m_Dropped;  // per protocol, on this connection
  std::mutex m_RecvStringLock;  // m_RecvStringList
  std::deque<std::string> m_RecvStringList;
  std::chrono::steady_clock::duration m_TickBudget = kTickBudget;
  // Per protocol, the booked requests, oldest first (main thread only).
  using Bookings = std::unordered_map<std::string, std::deque<ReplyTicket>>;
  std::shared_ptr<Bookings> m_Outstanding = std::make_shared<Bookings>();
  std::uint64_t m_PlayerRecords = 0;
  std::uint64_t m_PlayerRecordAsks = 0;
};

}  // namespace WebSockClient
