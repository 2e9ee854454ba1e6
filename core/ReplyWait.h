#pragma once
// The one way a screen routine waits for the server: frame by frame, for at most a time-out of
// engine time, so that a reply that never comes (while keep-alives hold the link open) cannot
// leave a screen waiting for ever.
//
//   std::optional<GameClient::RecvNode> reply;
//   WaitResult waited;
//   co_await WaitForReply(client, ProtocolTag::Login, reply, waited, [this] { return CheckConnect(); });
//   if (waited == WaitResult::TimedOut) { ... the screen's failure path ... }
//
// A time-out writes "<what>: no reply in 15 s" to the debug log.

#include <functional>
#include <optional>
#include <string>

#include "core/GameClient.h"
#include "engine/Routine.h"

namespace WebSockClient {

inline constexpr double kReplyTimeout = 15.0;  // seconds

enum class WaitResult {
  Ready,     // the reply (or the state waited for) is there
  TimedOut,  // none within the time-out; logged
  Stopped,   // stillOn answered false
};

// Waits until ready() holds. ready() is asked at once and then once per frame; stillOn(), when
// set, is asked before each frame's wait and ends the wait early when it answers false.
engine::Routine WaitForReply(std::string what, std::function<bool()> ready, WaitResult& result,
                             std::function<bool()> stillOn = {}, double timeout = kReplyTimeout);

// Waits for the oldest pending reply of `protocol` and takes it into `reply`.
engine::Routine WaitForReply(GameClient& client, std::string protocol, std::optional<GameClient::RecvNode>& reply,
                             WaitResult& result, std::function<bool()> stillOn = {}, double timeout = kReplyTimeout);

}  // namespace WebSockClient
