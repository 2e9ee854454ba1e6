#pragma once
// The wrapper around one connection attempt to the game server: it opens the connection,
// records whether it is open or has failed, and queues the raw payload of every received
// message for the main thread.
//
// The socket's IO thread only appends to the queue and sets the state flags; everything else
// runs on the main thread, except Close, which the pause timer may call too. A wrapper is never
// reused: every new attempt makes a new one.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/net/WebSocketClient.h"

namespace WebSockClient {

class WebSocket {
 public:
  // Throws std::invalid_argument "Unsupported protocol: <scheme>" when the scheme is neither ws
  // nor wss, and another std::invalid_argument for an address that is not a ws address at all.
  explicit WebSocket(std::string url, engine::net::WebSocketClientOptions options = {});
  ~WebSocket();
  WebSocket(const WebSocket&) = delete;
  WebSocket& operator=(const WebSocket&) = delete;

  // Called on the socket's thread after the open and the close event. Set them before Connect:
  // the connection takes its copies then.
  std::function<void()> OnConnect;
  std::function<void()> OnDisconnect;

  // Starts connecting and ends, frame by frame, once the connection is open or has failed (or
  // ended before this routine saw it open). A second call only waits for the same attempt.
  engine::Routine Connect();

  bool IsConnected() const { return m_IsConnected.load(); }
  // The text of the last error event; never cleared.
  std::optional<std::string> error() const;
  // True once the connection has ended (close event) or the attempt failed.
  bool IsClosed() const { return m_IsClosed.load(); }

  // Hands the bytes to the socket as one binary message. Throws std::runtime_error when the
  // socket is not open, so the caller can tell a sent message from a lost one.
  void Send(std::vector<std::uint8_t> buffer);
  // The oldest received payload; none when the queue is empty.
  std::optional<std::vector<std::uint8_t>> Recv();
  // Payloads waiting in the queue, and their bytes.
  std::size_t QueuedCount() const;
  std::size_t QueuedBytes() const;

  // Past this many queued bytes the socket stops reading until the queue is down to a quarter,
  // so a peer that sends faster than the frames handle is held back instead of filling memory.
  static constexpr std::size_t kMaxQueuedBytes = std::size_t{8} << 20;
  // Asks the socket to close (after what was already sent). Safe from any thread.
  void Close();

  const std::string& url() const { return mUrl; }

 private:
  void Start();
  engine::net::WebSocketClient* Socket() const;

  const std::string mUrl;
  const engine::net::WebSocketClientOptions m_Options;

  mutable std::mutex m_Lock;  // m_Messages, m_Error and the m_Socket pointer
  std::deque<std::vector<std::uint8_t>> m_Messages;
  std::size_t m_QueuedBytes = 0;
  bool m_ReadingPaused = false;
  std::optional<std::string> m_Error;
  std::atomic<bool> m_IsConnected{false};
  std::atomic<bool> m_IsClosed{false};
  // Last: destroyed first, so no socket event runs after the members above are gone.
  std::unique_ptr<engine::net::WebSocketClient> m_Socket;
};

}  // namespace WebSockClient
