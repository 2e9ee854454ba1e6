#pragma once
// One request that waits for its reply. The wire carries no request ids, so replies are matched
// to requests by order: the client books one of these for every request it sends whose message
// is answered, and hands each reply of that protocol to the oldest booked request of the
// protocol. A waiter that gives up leaves its request booked, so that its late reply is consumed
// by it (and can still update the screen) instead of being taken for the answer to a later one.

#include <memory>
#include <string>

#include "core/TagNode.h"
#include "engine/Event.h"

namespace WebSockClient {

class PendingReply {
 public:
  explicit PendingReply(std::string protocol) : m_Protocol(std::move(protocol)) {}

  const std::string& protocol() const { return m_Protocol; }
  bool answered() const { return m_Reply != nullptr; }
  // The reply's root; null until it came.
  const std::shared_ptr<TagNode>& reply() const { return m_Reply; }

  // The waiter stopped waiting; the request stays booked until its reply comes or the
  // connection ends.
  void GiveUp() { m_GaveUp = true; }
  bool gaveUp() const { return m_GaveUp; }

  // Runs once, on the main thread, when the reply comes, after the client's own handler applied
  // it; also for a reply that comes after the waiter gave up.
  engine::Event<const TagNode&> onReply;

  // The client's side: the reply arrived.
  void Deliver(std::shared_ptr<TagNode> root) {
    m_Reply = std::move(root);
    onReply.Invoke(*m_Reply);
    onReply.RemoveAllListeners();
  }

 private:
  std::string m_Protocol;
  std::shared_ptr<TagNode> m_Reply;
  bool m_GaveUp = false;
};

// What a sender returns: the booked request, or null when nothing was sent.
using ReplyTicket = std::shared_ptr<PendingReply>;

}  // namespace WebSockClient
