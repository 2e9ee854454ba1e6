#pragma once
// The one way a screen routine waits for the server: frame by frame, for at most a time-out of
// engine time, so that a reply that never comes (while keep-alives hold the link open) cannot
// leave a screen waiting for ever.
//
//   ReplyTicket asked = GameClient::Send_BankInOut(amount, true);
//   WaitResult waited;
//   co_await WaitForReply(asked, waited, [this] { return IsOpen(); });
//   if (waited == WaitResult::TimedOut) { ... the outcome is not known yet ... }
//
// A time-out writes "<what>: no reply in 15 s" to the debug log. A request whose wait timed out
// or stopped stays booked with the client, so its late reply is consumed by it (PendingReply).

#include <functional>
#include <optional>
#include <string>

#include "core/GameClient.h"
#include "core/PendingReply.h"
#include "engine/Routine.h"

namespace WebSockClient {

inline constexpr double kReplyTimeout = 15.0;  // seconds

// What a screen tells the player when a wait for a reply that moves no money timed out.
inline const std::string kServerDidNotAnswer{"Сервер хариу өгсөнгүй. Дахин оролдоно уу."};

enum class WaitResult {
  Ready,     // the reply (or the state waited for) is there
  TimedOut,  // none within the time-out; logged
  Stopped,   // stillOn answered false
};

// Waits until ready() holds. ready() is asked at once and then once per frame; stillOn(), when
// set, is asked before each frame's wait and ends the wait early when it answers false.
engine::Routine WaitForReply(std::string what, std::function<bool()> ready, WaitResult& result,
                             std::function<bool()> stillOn = {}, double timeout = kReplyTimeout);

// Waits for the reply of one booked request. Unless it came, the request is given up (it stays
// booked). A null ticket (nothing was sent) ends at once as Stopped.
engine::Routine WaitForReply(ReplyTicket ticket, WaitResult& result, std::function<bool()> stillOn = {},
                             double timeout = kReplyTimeout);

// Waits for a reply of `protocol` and takes it into `reply`: for an answered message, the reply
// of the newest request of it still waited for; for any other, the oldest pending reply.
engine::Routine WaitForReply(GameClient& client, std::string protocol, std::optional<GameClient::RecvNode>& reply,
                             WaitResult& result, std::function<bool()> stillOn = {}, double timeout = kReplyTimeout);

}  // namespace WebSockClient
