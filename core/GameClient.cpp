/*
 * Turns received text into handler calls and pollable replies. Init must run before Update, since
 * a text whose protocol has no table entry is logged and dropped. Each tick moves a payload from
 * the socket to the text list, parses it and looks up its handler; a handler that returns false
 * leaves the tree in the pending list, where PopRecvData finds it by protocol. The text list and
 * the pending list have separate locks, which are not held together here or during a handler call,
 * so a handler may itself add or take replies.
 */
#include "core/GameClient.h"

#include <algorithm>
#include <utility>

#include "core/GameClientUtil.h"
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
  // AddRecvWork keeps the first handler of a name, so if two steps registered the same name, the
  // earlier step would win.
  UserInfoInit();
  RoomInit();
  GameWorkInit();
  CashInit();
  MessageInit();
}

bool GameClient::AddRecvWork(const std::string& protocol, dRecvWork work) {
  return m_OnRecvWork.try_emplace(protocol, std::move(work)).second;
}

GameClient::dRecvWork GameClient::Work(bool (GameClient::*handler)(const std::shared_ptr<TagNode>&)) {
  // The entry holds a bare pointer to this object. That is sound while it stays in this object's
  // own table, but a copy kept elsewhere must not outlive the client.
  return [this, handler](const std::shared_ptr<TagNode>& root) { return (this->*handler)(root); };
}

void GameClient::Update() {
  // Wall time, not the engine's clock: the budget bounds the real length of a frame.
  const auto start = std::chrono::steady_clock::now();
  try {
    // Time is checked after a text, not during one: with a 4 ms budget, a handler that takes 10 ms
    // finishes and then the loop ends.
    do {
      // Texts already in the list go before the socket's, which keeps arrival order; the socket is
      // asked only when the list is empty.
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
  // After an unreadable payload the list is still empty, so ProcessRecvString returns false and
  // the loop goes on to the next payload.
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
    // With the counts cleared, the first drop of each protocol on the new connection is logged
    // again.
    m_Dropped.clear();
  }
  if (texts || replies) {
    engine::Log::Debug("New connection: dropped " + std::to_string(texts) + " texts and " + std::to_string(replies) +
                       " replies of the previous one");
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
    Log(e.what());
    engine::Log::Debug(e.what());
    return false;
  }

  try {
    const auto work = m_OnRecvWork.find(protocol);
    // Thrown so that an unknown protocol takes the same log-and-drop path as a failing handler.
    if (work == m_OnRecvWork.end()) throw std::out_of_range("no handler for this protocol");
    // A handler that throws skips this call, so its message is not kept for polling.
    if (!work->second(root)) AddRecvData(RecvNode{protocol, root, nullptr});
    return true;
  } catch (const std::exception& e) {
    engine::Log::Debug(protocol + " - " + e.what());
    return false;
  }
}

void GameClient::AddRecvData(RecvNode n) {
  std::lock_guard lock(m_Lock);
  const auto same = [&](const RecvNode& k) { return k.protocol == n.protocol; };
  // Counted before the new reply is added: with four `userinfo` replies pending, the oldest goes
  // and the new one becomes the fourth. Other protocols keep theirs.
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
  // The drop counts stay, so the thousandth-drop logging carries on from where it was.
  m_RecvList.clear();
}

std::optional<GameClient::RecvNode> GameClient::PopRecvData(std::string_view protocol) {
  std::lock_guard lock(m_Lock);
  const auto found =
      std::find_if(m_RecvList.begin(), m_RecvList.end(), [&](const RecvNode& n) { return n.protocol == protocol; });
  if (found == m_RecvList.end()) return std::nullopt;
  // Moved out before the erase, which destroys the element and invalidates the iterator.
  RecvNode n = std::move(*found);
  m_RecvList.erase(found);
  return n;
}

std::vector<GameClient::RecvNode> GameClient::PendingRecvData() const {
  std::lock_guard lock(m_Lock);
  // The list is copied but the trees are shared with it, so a change to a tree shows in both.
  return {m_RecvList.begin(), m_RecvList.end()};
}

void GameClient::Log(const std::string& str) {
  if (m_Log) m_Log(str);
}

bool GameClient::StringBool(const std::optional<std::string>& s) { return s && *s == "t"; }

std::int32_t GameClient::StringInt(const std::optional<std::string>& s) {
  if (!s) return -1;
  // A wire value of "-1" gives the same result as an absent or malformed one, so callers cannot
  // tell them apart.
  return GameClientUtil::TryParseInt32(*s).value_or(-1);
}

std::int64_t GameClient::StringInt64(const std::optional<std::string>& s) {
  if (!s) return -1;
  return GameClientUtil::TryParseInt64(*s).value_or(-1);
}

}  // namespace WebSockClient
