#pragma once
// A small WebSocket (RFC 6455) server for loopback use: the tests' peer and the development
// game server. Plain ws, or wss when given a certificate chain and key (PEM files).
//
//   WebSocketServerHandlers h;
//   h.onMessage = [&](ConnectionId id, std::vector<uint8_t> payload) { server->Send(id, reply); };
//   WebSocketServer server(h);              // listens on 127.0.0.1 and a free port
//   ws://127.0.0.1:<server.Port()>/
//
// Handlers run on the server's IO threads. Events of one connection never overlap and come in
// order: onOpen (handshake done), onMessage for each received message (text and binary
// alike), then onClose exactly once, when the connection ends for any reason. With more than
// one IO thread, events of different connections may run at the same time. A peer that breaks
// the protocol, sends a message over the size limit, stops reading or stays silent past the
// idle time-out is disconnected; nothing a peer sends can crash the server.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::net {

using ConnectionId = uint64_t;

struct WebSocketServerHandlers {
  std::function<void(ConnectionId)> onOpen;
  std::function<void(ConnectionId, std::vector<uint8_t> payload)> onMessage;
  std::function<void(ConnectionId)> onClose;
};

struct WebSocketServerOptions {
  std::string host = "127.0.0.1";
  uint16_t port = 0;  // 0: a free port, see Port()
  // Both set: wss with this certificate chain and private key.
  std::string certFile;
  std::string keyFile;
  size_t maxMessageSize = size_t{1} << 20;  // a bigger incoming message ends the connection
  size_t maxQueuedBytes = size_t{8} << 20;  // unsent data past this ends the connection
  size_t maxConnections = 256;              // further peers are turned away at once
  std::chrono::milliseconds handshakeTimeout{10'000};
  // Silence this long ends a connection; a ping goes out halfway. Zero: no idle limit.
  std::chrono::milliseconds idleTimeout{120'000};
  int threads = 1;
};

class WebSocketServer {
 public:
  // Binds, listens and starts the IO threads. Throws std::runtime_error when the address cannot
  // be bound or the certificate or key cannot be loaded.
  explicit WebSocketServer(WebSocketServerHandlers handlers, WebSocketServerOptions options = {});
  ~WebSocketServer();  // Stop()
  WebSocketServer(const WebSocketServer&) = delete;
  WebSocketServer& operator=(const WebSocketServer&) = delete;

  uint16_t Port() const;  // the bound port
  bool Secure() const;

  // Queues one message to a connection (binary, or text when `binary` is false). Returns false
  // when the connection is unknown or no longer open. Thread-safe, callable from handlers.
  bool Send(ConnectionId id, std::vector<uint8_t> payload, bool binary = true);

  // Starts the close handshake after the queued messages. Thread-safe, callable from handlers.
  void Close(ConnectionId id);

  // Stops listening, ends every connection (raising onClose for the open ones) and joins the IO
  // threads. No handler runs after it returns. Must not be called from a handler.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> m_Impl;
};

}  // namespace engine::net
