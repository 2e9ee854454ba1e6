#include "core/WebSocket.h"

#include <stdexcept>

namespace WebSockClient {

namespace {

// The scheme as URIs compare it: the text before "://", lower-cased. Empty when the address
// has no scheme part.
std::string SchemeOf(const std::string& url) {
  const size_t end = url.find("://");
  if (end == std::string::npos) return {};
  std::string scheme = url.substr(0, end);
  for (char& c : scheme) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return scheme;
}

}  // namespace

WebSocket::WebSocket(std::string url, engine::net::WebSocketClientOptions options)
    : mUrl(std::move(url)), m_Options(std::move(options)) {
  const std::string scheme = SchemeOf(mUrl);
  if (scheme.empty()) throw std::invalid_argument("Invalid address: not an absolute URI");
  if (scheme != "ws" && scheme != "wss") throw std::invalid_argument("Unsupported protocol: " + scheme);
  // The address itself stays out of the text: it may carry a token in its query.
  if (!engine::net::WebSocketUrl::Parse(mUrl)) throw std::invalid_argument("Invalid address: malformed " + scheme + " address");
}

WebSocket::~WebSocket() = default;

void WebSocket::Start() {
  auto socket = std::make_unique<engine::net::WebSocketClient>(m_Options);
  // The flags are set before the callbacks so a callback that looks at this wrapper sees the
  // new state. The user callbacks are called last: they may drop the last reference to us.
  socket->onMessage = [this, raw = socket.get()](std::vector<std::uint8_t> payload) {
    std::lock_guard lock(m_Lock);
    m_QueuedBytes += payload.size() + 1;  // an empty message still costs its queue slot
    m_Messages.push_back(std::move(payload));
    if (!m_ReadingPaused && m_QueuedBytes > kMaxQueuedBytes) {
      m_ReadingPaused = true;
      raw->PauseReading();
    }
  };
  socket->onOpen = [this, onConnect = OnConnect] {
    m_IsConnected = true;
    if (onConnect) onConnect();
  };
  socket->onClose = [this, onDisconnect = OnDisconnect] {
    m_IsConnected = false;
    m_IsClosed = true;
    if (onDisconnect) onDisconnect();
  };
  socket->onError = [this](const std::string& message) {
    m_IsConnected = false;
    {
      std::lock_guard lock(m_Lock);
      m_Error = message;
    }
    // An error before open ends the attempt: no close event follows it.
    m_IsClosed = true;
  };
  engine::net::WebSocketClient* raw = socket.get();
  {
    std::lock_guard lock(m_Lock);
    m_Socket = std::move(socket);
  }
  raw->Connect(mUrl);
}

engine::Routine WebSocket::Connect() {
  if (!Socket()) Start();
  // Without the closed check a connection that opened and closed cleanly between two frames
  // would leave this routine waiting for ever.
  while (!IsConnected() && !error() && !IsClosed()) co_await engine::NextFrame();
}

std::optional<std::string> WebSocket::error() const {
  std::lock_guard lock(m_Lock);
  return m_Error;
}

engine::net::WebSocketClient* WebSocket::Socket() const {
  std::lock_guard lock(m_Lock);
  return m_Socket.get();
}

void WebSocket::Send(std::vector<std::uint8_t> buffer) {
  engine::net::WebSocketClient* socket = Socket();
  if (!socket) throw std::runtime_error("WebSocket is not connected");
  if (!socket->Send(std::move(buffer))) throw std::runtime_error("WebSocket is not open; message not sent");
}

std::optional<std::vector<std::uint8_t>> WebSocket::Recv() {
  std::lock_guard lock(m_Lock);
  if (m_Messages.empty()) return std::nullopt;
  std::vector<std::uint8_t> payload = std::move(m_Messages.front());
  m_Messages.pop_front();
  m_QueuedBytes -= payload.size() + 1;
  if (m_ReadingPaused && m_QueuedBytes <= kMaxQueuedBytes / 4) {
    m_ReadingPaused = false;
    if (m_Socket) m_Socket->ResumeReading();
  }
  return payload;
}

std::size_t WebSocket::QueuedCount() const {
  std::lock_guard lock(m_Lock);
  return m_Messages.size();
}

std::size_t WebSocket::QueuedBytes() const {
  std::lock_guard lock(m_Lock);
  return m_QueuedBytes;
}

void WebSocket::Close() {
  // The socket lives as long as this wrapper, and the caller holds the wrapper.
  if (engine::net::WebSocketClient* socket = Socket()) socket->Close();
}

}  // namespace WebSockClient
