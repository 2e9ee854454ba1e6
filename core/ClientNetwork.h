#pragma once
// The connection layer under the protocol client: it owns the socket wrapper, turns a tag tree
// into bytes (UTF-8, then raw DEFLATE unless CompressPacket is off), sends them, turns received
// bytes back into text, and remembers when it last sent anything (for the driver's keep-alive).
//
// Main thread, except Disconnect (and IsConnect), which the pause timer may call.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/TagNode.h"
#include "core/WebSocket.h"
#include "engine/Routine.h"
#include "engine/net/WebSocketClient.h"

namespace WebSockClient {

class ClientNetwork {
 public:
  // Monotonic, so a change of the wall clock neither fires nor holds back a keep-alive. The
  // time source is injectable: tests feed the engine's manual clock.
  using Clock = std::chrono::steady_clock;
  using TimeSource = std::function<Clock::time_point()>;

  // A received message text longer than this is dropped and logged.
  static constexpr std::size_t kMaxMessageText = std::size_t{1} << 20;

  explicit ClientNetwork(TimeSource now = {});
  virtual ~ClientNetwork();
  ClientNetwork(const ClientNetwork&) = delete;
  ClientNetwork& operator=(const ClientNetwork&) = delete;

  // When true every outgoing message is raw-DEFLATE compressed and every incoming one inflated.
  static inline bool CompressPacket = true;

  // Receives the text of every failure caught here; unset by default.
  std::function<void(const std::string&)> onLog;

  // True when there is a connection and it is open.
  bool IsConnect() const;
  // Now minus the time of the last successful send (or of construction).
  Clock::duration LastSendTimeSapn() const;

  // Ends at once when a connection is open; otherwise makes a new wrapper for `ip` (a full
  // address such as "ws://host:port") and waits until it is open or has failed. A bad address
  // ends the routine with std::invalid_argument and keeps the previous wrapper.
  engine::Routine Connect(std::string ip);
  // Closes the connection and forgets it.
  void Disconnect();

  // Sends the serialised children of the request node.
  void Send(const TagNode& n);
  // Sends one text message. Failures go to Log only; a failed send keeps m_LastSendTime.
  void Send(const std::string& str);
  // The oldest received message as text; none when nothing is waiting or the payload was bad
  // (logged; the payload is lost).
  std::optional<std::string> GetRecvString();

  static std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> buffer);
  // Throws engine::net::DeflateError for bad data or an inflated size over 4 MiB.
  static std::vector<std::uint8_t> Decompress(std::span<const std::uint8_t> buffer);
  // Copies `source` to `destination` in blocks of up to 8192 bytes until a read gives none.
  static void CopyTo(std::istream& source, std::ostream& destination);
  // The current local time as "yyyyMMddHHmmss".
  static std::string GetTimeString();

  void Log(const std::string& str) const;

  // Socket settings (connect time-out, extra CA file) used by the next Connect.
  void SetSocketOptions(engine::net::WebSocketClientOptions options);
  // Replaces the time source; the last-send time restarts at its "now".
  void SetTimeSource(TimeSource now);

  // The current wrapper, or null. A copy, so it stays valid while the caller uses it.
  std::shared_ptr<WebSocket> Sock() const;

 protected:
  // Called on the main thread when Connect replaces the wrapper by a new one, before it opens.
  virtual void OnNewConnection() {}

 private:
  Clock::time_point Now() const { return m_Now(); }

  TimeSource m_Now;
  Clock::time_point m_LastSendTime;
  engine::net::WebSocketClientOptions m_SocketOptions;

  mutable std::mutex m_SockLock;  // m_Sock and m_Closing; Disconnect may run on the timer thread
  std::shared_ptr<WebSocket> m_Sock;
  // Disconnected wrappers kept until their close handshake is over, so that the messages sent
  // just before a Disconnect still go out.
  std::vector<std::shared_ptr<WebSocket>> m_Closing;
};

}  // namespace WebSockClient
