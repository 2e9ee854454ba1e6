#pragma once
// A WebSocket (RFC 6455) client for one connection attempt, with its own IO thread.
//
//   WebSocketClient ws;
//   ws.onOpen = [] { ... };
//   ws.onMessage = [](std::vector<uint8_t> payload) { ... };
//   ws.Connect("wss://example.org:7000/game");   // returns at once
//   ws.Send(bytes);                               // one binary message, from any thread
//   ws.Close();
//
// Events, all raised on the IO thread, in this order:
//   - exactly one of onOpen (handshake done) or onError (the attempt failed: refused, name not
//     found, certificate rejected, time-out, Close() before open, ...);
//   - after onOpen: onMessage for every received text or binary message, in the order sent;
//   - after onOpen, exactly once when the connection ends for any reason: onClose, preceded by
//     onError when the end was not a clean close handshake (reset, idle time-out, ...).
// Connect takes a copy of the callbacks; later changes are not seen. No callback runs after
// the destructor returns; destroy the client before anything its callbacks touch (declare it
// after those members). Destroying the client inside one of its own callbacks is allowed.
//
// A received message over `maxMessageSize` is read to its end and dropped with a debug log
// line; the connection stays open. A failed attempt logs its reason (resolve, refuse, TLS,
// time-out) and an ended connection its close code and reason, naming only host:port.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::net {

// The parts of a ws:// or wss:// address.
struct WebSocketUrl {
  bool secure = false;  // wss
  std::string host;     // name or IP literal, without IPv6 brackets
  uint16_t port = 0;    // default 80 (ws) or 443 (wss)
  std::string target;   // path and query, "/" when empty

  // Parses "ws[s]://host[:port][/path][?query]". Returns nothing for any other scheme, a user
  // part, a fragment, a missing host or a bad port.
  static std::optional<WebSocketUrl> Parse(std::string_view url);
};

struct WebSocketClientOptions {
  // From the start of Connect to the end of the WebSocket handshake; past it onError fires.
  std::chrono::milliseconds connectTimeout{10'000};
  // A PEM file of extra trusted CA certificates for wss, besides the system's. Empty: none.
  std::string caFile;
  // Largest incoming message delivered; bigger ones are dropped.
  size_t maxMessageSize = size_t{1} << 20;
  // With nothing received for this long a ping is sent; after twice this long without any data
  // the connection is ended (onError then onClose). Zero turns keep-alive pings off.
  std::chrono::milliseconds pingInterval{30'000};
};

class WebSocketClient {
 public:
  explicit WebSocketClient(WebSocketClientOptions options = {});
  ~WebSocketClient();
  WebSocketClient(const WebSocketClient&) = delete;
  WebSocketClient& operator=(const WebSocketClient&) = delete;

  std::function<void()> onOpen;
  std::function<void()> onClose;
  std::function<void(const std::string& error)> onError;
  std::function<void(std::vector<uint8_t> payload)> onMessage;

  // Starts connecting and returns at once. Throws std::invalid_argument for an address that
  // WebSocketUrl::Parse refuses, std::logic_error when called a second time.
  void Connect(std::string_view url);

  // Queues `payload` as one binary message; writes go out in call order. Returns false (and
  // drops the payload) when the connection is not open or is closing. Thread-safe.
  bool Send(std::vector<uint8_t> payload);

  // Starts the close handshake once queued messages are written (or abandons a pending
  // attempt, which raises onError). Thread-safe; repeated calls do nothing.
  void Close();

  // True from onOpen until the connection starts closing or ends.
  bool IsOpen() const;

  // Flow control for a receiver that falls behind: while paused no more data is read from the
  // socket (the message being read is finished first), so the peer is held back by TCP instead
  // of filling memory. Thread-safe, also from onMessage.
  void PauseReading();
  void ResumeReading();

 private:
  struct Impl;
  std::shared_ptr<Impl> m_Impl;  // shared with the IO thread, which may outlive us (see above)
};

}  // namespace engine::net
