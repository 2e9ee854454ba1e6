#include "core/ReplyWait.h"

#include <cmath>
#include <utility>

#include "core/MessageList.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace WebSockClient {

engine::Routine WaitForReply(std::string what, std::function<bool()> ready, WaitResult& result,
                             std::function<bool()> stillOn, double timeout) {
  const double deadline = engine::Time::time() + timeout;
  for (;;) {
    if (ready()) {
      result = WaitResult::Ready;
      co_return;
    }
    if (stillOn && !stillOn()) {
      result = WaitResult::Stopped;
      co_return;
    }
    if (engine::Time::time() >= deadline) {
      result = WaitResult::TimedOut;
      engine::Log::Debug(what + ": no reply in " + std::to_string(std::lround(timeout)) + " s");
      co_return;
    }
    co_await engine::NextFrame();
  }
}

engine::Routine WaitForReply(ReplyTicket ticket, WaitResult& result, std::function<bool()> stillOn, double timeout) {
  if (!ticket) {
    result = WaitResult::Stopped;
    co_return;
  }
  // Named, not built inside the co_await expression: g++ 12 may destroy such temporaries twice.
  std::function<bool()> answered = [&ticket] { return ticket->answered(); };
  co_await WaitForReply(ticket->protocol(), std::move(answered), result, std::move(stillOn), timeout);
  if (result != WaitResult::Ready) ticket->GiveUp();
}

engine::Routine WaitForReply(GameClient& client, std::string protocol, std::optional<GameClient::RecvNode>& reply,
                             WaitResult& result, std::function<bool()> stillOn, double timeout) {
  reply.reset();
  const MessageDef* message = FindMessage(protocol);
  if (message && message->reply == ReplyKind::Answer) {
    ReplyTicket ticket = client.NewestWaiting(protocol);
    co_await WaitForReply(ticket, result, std::move(stillOn), timeout);
    if (result == WaitResult::Ready) reply = GameClient::RecvNode{protocol, ticket->reply(), nullptr};
    co_return;
  }
  // By reference: the predicate lives inside this routine's frame, which outlives the wait.
  std::function<bool()> take = [&client, &protocol, &reply] { return (reply = client.PopRecvData(protocol)).has_value(); };
  co_await WaitForReply(protocol, std::move(take), result, std::move(stillOn), timeout);
}

}  // namespace WebSockClient
