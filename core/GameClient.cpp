/*
 * A text moves from the socket's queue to m_RecvStringList, is parsed, and is routed by its
 * protocol value. Replies to booked requests end in a ticket from m_Outstanding; the others go to
 * a handler, and what it declines waits in m_RecvList for a poller. Handlers must be registered
 * before the first Update, since a reply without one is dropped. The two lists have separate
 * locks, and neither is held while a handler runs, so handlers may use the lists themselves.
 */
#include "core/GameClient.h"

#include <algorithm>
#include <utility>

#include "core/GameClientUtil.h"
#include "core/MessageList.h"
#include "core/TagParser.h"
#include "engine/Log.h"

namespace WebSockClient {

GameClient& GameClient::Instance() {
  // Never destroyed: the pause timer and the socket threads may still reach it while static
  // objects are torn down at exit.
  static GameClient* const m_sInstance = new GameClient();
  return *m_sInstance;
}

GameClient::GameClient(TimeSource now) : ClientNetwork(std::move(now)) {}

void GameClient::Init() {
  for (const MessageDef& m : Messages()) {
    if (m.handler) AddRecvWork(std::string(m.protocol), Work(m.handler));
  }
}

ReplyTicket GameClient::Ask(const Request& request) {
  // Sending comes before booking: a booking for a refused request would take the next reply and
  // shift every later one by one place.
  if (!request.SendWith(*this)) return nullptr;
  const MessageDef* m = FindMessage(request.protocol());
  if (m && m->reply == ReplyKind::Answer) return Expect(request.protocol());
  return std::make_shared<PendingReply>(request.protocol());
}

ReplyTicket GameClient::Expect(std::string_view protocol) {
  // The queue and the caller share one ticket, which is how Answer reaches the waiter.
  auto ticket = std::make_shared<PendingReply>(std::string(protocol));
  (*m_Outstanding)[std::string(protocol)].push_back(ticket);
  return ticket;
}

std::size_t GameClient::Outstanding(std::string_view protocol) const {
  // A lookup with find adds no empty entry for a protocol that was never asked for.
  const auto it = m_Outstanding->find(std::string(protocol));
  return it == m_Outstanding->end() ? 0 : it->second.size();
}

ReplyTicket GameClient::NewestWaiting(std::string_view protocol) const {
  const auto it = m_Outstanding->find(std::string(protocol));
  if (it == m_Outstanding->end()) return nullptr;
  for (auto t = it->second.rbegin(); t != it->second.rend(); ++t) {
    if (!(*t)->gaveUp()) return *t;
  }
  return nullptr;
}

bool GameClient::AddRecvWork(const std::string& protocol, dRecvWork work) {
  return m_OnRecvWork.try_emplace(protocol, std::move(work)).second;
}

GameClient::dRecvWork GameClient::Work(bool (GameClient::*handler)(const std::shared_ptr<TagNode>&)) {
  return [this, handler](const std::shared_ptr<TagNode>& root) { return (this->*handler)(root); };
}

void GameClient::Update() {
  // Wall time, not the engine's clock: the budget bounds the real length of a frame.
  const auto start = std::chrono::steady_clock::now();
  try {
    // The budget is tested after the work, so one slow text can overrun it but the queue still
    // advances. Texts already in the list go before the socket is read, which keeps the order of
    // arrival.
    do {
      if (!HasRecvString() && !PullRecvString()) break;
      ProcessRecvString();  // a dropped text was logged there; the next one follows
    } while (std::chrono::steady_clock::now() - start < m_TickBudget);
  } catch (const std::exception& e) {
    engine::Log::Debug(e.what());
  }
}

bool GameClient::HasRecvString() {
  std::lock_guard lock(m_RecvStringLock);
  return !m_RecvStringList.empty();
}

bool GameClient::PullRecvString() {
  const std::shared_ptr<WebSocket> sock = Sock();
  if (!sock || sock->QueuedCount() == 0) return false;
  // A payload that cannot be read was logged and is gone; it still counts as handled.
  if (std::optional<std::string> str = GetRecvString()) AddRecvString(std::move(*str));
  // When the payload was bad the list is still empty; ProcessRecvString then returns false and the
  // loop goes on to the next payload.
  return true;
}

void GameClient::OnNewConnection() {
  std::size_t texts = 0, replies = 0;
  {
    std::lock_guard lock(m_RecvStringLock);
    texts = std::exchange(m_RecvStringList, {}).size();
  }
  {
    std::lock_guard lock(m_Lock);
    replies = std::exchange(m_RecvList, {}).size();
    m_Dropped.clear();
  }
  std::size_t booked = 0;
  // The map is emptied in place, not replaced, so a client sharing it through AnswerRequestsOf
  // loses the bookings too. The tickets are dropped without a delivery.
  for (const auto& [protocol, tickets] : std::exchange(*m_Outstanding, {})) booked += tickets.size();
  if (texts || replies || booked) {
    engine::Log::Debug("New connection: dropped " + std::to_string(texts) + " texts and " + std::to_string(replies) +
                       " replies of the previous one, and " + std::to_string(booked) + " requests it left unanswered");
  }
}

void GameClient::AddRecvString(std::string str) {
  std::lock_guard lock(m_RecvStringLock);
  m_RecvStringList.push_back(std::move(str));
}

std::optional<std::string> GameClient::PopRecvString() {
  std::lock_guard lock(m_RecvStringLock);
  if (m_RecvStringList.empty()) return std::nullopt;
  std::string str = std::move(m_RecvStringList.front());
  m_RecvStringList.pop_front();
  return str;
}

bool GameClient::ProcessRecvString() {
  std::shared_ptr<TagNode> root;
  std::string protocol;
  try {
    std::optional<std::string> str = PopRecvString();
    if (!str) return false;
    root = TagParser::Parser(*str);
    const std::shared_ptr<TagNode> node = root->GetNode(Protocol);
    if (!node) return true;  // not a reply: dropped, the next text follows in this tick
    protocol = node->Value;
  } catch (const std::exception& e) {
    // This is the static Log of this class, which hides the base's, so the text goes to m_Log and
    // not to onLog.
    Log(e.what());
    engine::Log::Debug(e.what());
    return false;
  }

  const auto work = m_OnRecvWork.find(protocol);
  if (work == m_OnRecvWork.end()) {
    engine::Log::Debug(protocol + " - no handler for this protocol");
    return false;
  }
  const MessageDef* message = FindMessage(protocol);
  // Answers never enter m_RecvList, whatever their handler returns.
  if (message && message->reply == ReplyKind::Answer) return Answer(protocol, root, work->second);
  try {
    if (!work->second(root)) AddRecvData(RecvNode{protocol, root, nullptr});
    return true;
  } catch (const std::exception& e) {
    engine::Log::Debug(protocol + " - " + e.what());
    return false;
  }
}

bool GameClient::Answer(const std::string& protocol, const std::shared_ptr<TagNode>& root, const dRecvWork& work) {
  const auto booked = m_Outstanding->find(protocol);
  if (booked == m_Outstanding->end() || booked->second.empty()) {
    // A reply from an earlier connection or one nobody sent a request for: never taken for the
    // answer to a request sent later.
    engine::Log::Debug("Dropped a " + protocol + " reply with no request outstanding");
    return false;
  }
  // The ticket leaves the queue before the handler runs. A handler that throws then cannot leave
  // it in front to catch the next reply, and one that books a request may rehash the map and
  // invalidate `booked`, which is not used again.
  const ReplyTicket ticket = std::move(booked->second.front());
  booked->second.pop_front();
  bool handled = true;
  try {
    work(root);  // applies what the reply says (balances), whoever still waits for it
  } catch (const std::exception& e) {
    engine::Log::Debug(protocol + " - " + e.what());
    handled = false;
  }
  if (ticket->gaveUp()) engine::Log::Debug("A late " + protocol + " reply went to the request that gave up on it");
  // Delivery comes after the handler, so the waiter finds the balances already updated. It also
  // happens when the handler threw, or the waiter would go on waiting.
  ticket->Deliver(root);
  return handled;
}

void GameClient::AddRecvData(RecvNode n) {
  std::lock_guard lock(m_Lock);
  const auto same = [&](const RecvNode& k) { return k.protocol == n.protocol; };
  // With four replies of this protocol held, the oldest is erased and the new one appended, so
  // four remain. Other protocols keep their entries and order.
  if (static_cast<std::size_t>(std::count_if(m_RecvList.begin(), m_RecvList.end(), same)) >= kMaxPendingPerProtocol) {
    m_RecvList.erase(std::find_if(m_RecvList.begin(), m_RecvList.end(), same));
    // The first drop and then every thousandth: a flood must not become a flood of log lines.
    const std::size_t dropped = ++m_Dropped[n.protocol];
    if (dropped == 1) engine::Log::Debug("Dropped an unpolled " + n.protocol + " reply");
    if (dropped % 1000 == 0) engine::Log::Debug("Dropped " + std::to_string(dropped) + " unpolled " + n.protocol + " replies");
  }
  m_RecvList.push_back(std::move(n));
}

void GameClient::ClearRecvData() {
  std::lock_guard lock(m_Lock);
  // m_Dropped is kept, so the count behind the log lines runs on until a new connection.
  m_RecvList.clear();
}

std::optional<GameClient::RecvNode> GameClient::PopRecvData(std::string_view protocol) {
  std::lock_guard lock(m_Lock);
  const auto found =
      std::find_if(m_RecvList.begin(), m_RecvList.end(), [&](const RecvNode& n) { return n.protocol == protocol; });
  if (found == m_RecvList.end()) return std::nullopt;
  RecvNode n = std::move(*found);
  m_RecvList.erase(found);
  return n;
}

std::vector<GameClient::RecvNode> GameClient::PendingRecvData() const {
  std::lock_guard lock(m_Lock);
  // The nodes are copied but their trees are shared with the list.
  return {m_RecvList.begin(), m_RecvList.end()};
}

void GameClient::Log(const std::string& str) {
  if (m_Log) m_Log(str);
}

// Only the exact text counts: "true" and "T" are both false.
bool GameClient::StringBool(const std::optional<std::string>& s) { return s && *s == "t"; }

std::int32_t GameClient::StringInt(const std::optional<std::string>& s) {
  if (!s) return -1;
  // A sent "-1" looks the same as an absent or unreadable value.
  return GameClientUtil::TryParseInt32(*s).value_or(-1);
}

std::int64_t GameClient::StringInt64(const std::optional<std::string>& s) {
  if (!s) return -1;
  // "3000000000" is read here, while StringInt gives -1 for it because it does not fit 32 bits.
  return GameClientUtil::TryParseInt64(*s).value_or(-1);
}

}  // namespace WebSockClient
