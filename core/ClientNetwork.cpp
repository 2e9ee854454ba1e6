#include "core/ClientNetwork.h"

#include <algorithm>
#include <ctime>
#include <istream>
#include <ostream>
#include <utility>

#include "core/TagParser.h"
#include "engine/Log.h"
#include "engine/net/Deflate.h"

namespace WebSockClient {

namespace {

// At most this many closing wrappers linger; older ones are dropped (and so abandoned).
constexpr std::size_t kMaxClosing = 4;

// Length of the valid UTF-8 sequence at the start of s, or 0 with `consumed` set to the length
// of the maximal invalid prefix to replace by one U+FFFD (at least 1).
std::size_t ValidSequence(std::span<const std::uint8_t> s, std::size_t& consumed) {
  const std::uint8_t b0 = s[0];
  consumed = 1;
  if (b0 < 0x80) return 1;
  std::size_t length = 0;
  std::uint8_t lo = 0x80, hi = 0xBF;  // range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= s.size()) return 0;
    const std::uint8_t b = s[i];
    if (i == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF)) return 0;
    consumed = i + 1;
  }
  return length;
}

// Decodes UTF-8 as the platform decoder does: valid text unchanged, each maximal invalid
// sequence replaced by U+FFFD, so that every later reader gets valid text.
std::string DecodeUtf8(std::span<const std::uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t consumed = 0;
    const std::size_t n = ValidSequence(bytes.subspan(i), consumed);
    if (n) {
      out.append(reinterpret_cast<const char*>(bytes.data() + i), n);
      i += n;
    } else {
      out += "\xEF\xBF\xBD";
      i += consumed;
    }
  }
  return out;
}

}  // namespace

ClientNetwork::ClientNetwork(TimeSource now)
    : m_Now(now ? std::move(now) : TimeSource([] { return Clock::now(); })), m_LastSendTime(m_Now()) {}

ClientNetwork::~ClientNetwork() = default;

std::shared_ptr<WebSocket> ClientNetwork::Sock() const {
  std::lock_guard lock(m_SockLock);
  return m_Sock;
}

bool ClientNetwork::IsConnect() const {
  const auto sock = Sock();
  return sock && sock->IsConnected();
}

ClientNetwork::Clock::duration ClientNetwork::LastSendTimeSapn() const { return Now() - m_LastSendTime; }

void ClientNetwork::SetSocketOptions(engine::net::WebSocketClientOptions options) { m_SocketOptions = std::move(options); }

void ClientNetwork::SetTimeSource(TimeSource now) {
  m_Now = now ? std::move(now) : TimeSource([] { return Clock::now(); });
  m_LastSendTime = m_Now();
}

engine::Routine ClientNetwork::Connect(std::string ip) {
  if (IsConnect()) co_return;
  // Made before it replaces anything: a refused address keeps the previous wrapper.
  auto sock = std::make_shared<WebSocket>(std::move(ip), m_SocketOptions);
  std::shared_ptr<WebSocket> previous;
  {
    std::lock_guard lock(m_SockLock);
    previous = std::exchange(m_Sock, sock);
  }
  previous.reset();  // outside the lock: ending a wrapper waits for its socket thread
  OnNewConnection();
  // `sock` keeps the wrapper alive while its routine runs, even if Disconnect drops it.
  co_await sock->Connect();
}

void ClientNetwork::Disconnect() {
  std::shared_ptr<WebSocket> sock;
  std::vector<std::shared_ptr<WebSocket>> finished;  // ended outside the lock
  {
    std::lock_guard lock(m_SockLock);
    sock = std::exchange(m_Sock, nullptr);
    for (auto it = m_Closing.begin(); it != m_Closing.end();) {
      if ((*it)->IsClosed()) {
        finished.push_back(std::move(*it));
        it = m_Closing.erase(it);
      } else {
        ++it;
      }
    }
    if (sock) {
      if (m_Closing.size() >= kMaxClosing) {
        finished.push_back(std::move(m_Closing.front()));
        m_Closing.erase(m_Closing.begin());
      }
      m_Closing.push_back(sock);
    }
  }
  if (sock) sock->Close();
}

void ClientNetwork::Send(const TagNode& n) { Send(n.GetString()); }

void ClientNetwork::Send(const std::string& str) {
  const auto sock = Sock();
  if (!sock) return;
  try {
    // The text is UTF-8 already; it goes out as it is.
    std::vector<std::uint8_t> bytes(str.begin(), str.end());
    if (CompressPacket) bytes = Compress(bytes);
    sock->Send(std::move(bytes));
    m_LastSendTime = Now();
  } catch (const std::exception& e) {
    Log(e.what());
  }
}

std::optional<std::string> ClientNetwork::GetRecvString() {
  const auto sock = Sock();
  if (!sock) return std::nullopt;
  try {
    std::optional<std::vector<std::uint8_t>> payload = sock->Recv();
    if (!payload) return std::nullopt;
    if (CompressPacket) *payload = Decompress(*payload);
    if (payload->size() > kMaxMessageText) {
      throw std::length_error("Received message of " + std::to_string(payload->size()) + " bytes is over the limit of " +
                              std::to_string(kMaxMessageText) + " bytes; dropped");
    }
    return DecodeUtf8(*payload);
  } catch (const std::exception& e) {
    Log(e.what());
    engine::Log::Debug(e.what());
    return std::nullopt;
  }
}

std::vector<std::uint8_t> ClientNetwork::Compress(std::span<const std::uint8_t> buffer) {
  return engine::net::Compress(buffer);
}

std::vector<std::uint8_t> ClientNetwork::Decompress(std::span<const std::uint8_t> buffer) {
  return engine::net::Decompress(buffer, engine::net::kMaxInflatedSize);
}

void ClientNetwork::CopyTo(std::istream& source, std::ostream& destination) {
  char block[8192];
  for (;;) {
    source.read(block, sizeof block);
    const std::streamsize n = source.gcount();
    if (n <= 0) break;
    destination.write(block, n);
  }
}

std::string ClientNetwork::GetTimeString() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  const std::size_t n = std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
  return std::string(text, n);
}

void ClientNetwork::Log(const std::string& str) const {
  if (onLog) onLog(str);
}

}  // namespace WebSockClient
