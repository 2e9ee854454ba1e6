// The client against the in-process server on 127.0.0.1. Every wait is bounded: a condition
// variable with a time-out, never a sleep.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "engine/net/WebSocketClient.h"
#include "engine/net/WebSocketServer.h"
#include "tests/net/TestPki.h"

namespace engine::net {
namespace {

using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

constexpr auto kWait = 5s;

Bytes ToBytes(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Whatever happened, recorded from the IO threads; tests wait on it.
class Events {
 public:
  void Add(std::string event) {
    // Notify under the lock: a waiter may destroy this object as soon as it wakes.
    std::lock_guard lock(m_Mutex);
    m_Events.push_back(std::move(event));
    m_Changed.notify_all();
  }
  // Waits until `pred` holds over the list so far; false after the time-out.
  bool WaitFor(const std::function<bool(const std::vector<std::string>&)>& pred) {
    std::unique_lock lock(m_Mutex);
    // The predicate runs under the lock and before the first sleep, so events recorded before the
    // wait count too. It must not call back into this object, whose mutex is not recursive.
    return m_Changed.wait_for(lock, kWait, [&] { return pred(m_Events); });
  }
  // Matches whole event texts and returns as soon as at least `n` are there; more may follow, so a
  // test that forbids extra events compares All() afterwards.
  bool WaitForCount(const std::string& event, size_t n = 1) {
    return WaitFor([&](const auto& all) { return size_t(std::count(all.begin(), all.end(), event)) >= n; });
  }
  bool WaitForSize(size_t n) {
    return WaitFor([&](const auto& all) { return all.size() >= n; });
  }
  // Hands out a copy, so callers can index and compare it while IO threads keep appending.
  std::vector<std::string> All() const {
    std::lock_guard lock(m_Mutex);
    return m_Events;
  }

 private:
  mutable std::mutex m_Mutex;
  std::condition_variable m_Changed;
  std::vector<std::string> m_Events;
};

// The handlers hold `events` by reference, so it must outlive the client: tests declare Events
// before WebSocketClient, which destroys the client first. Call this before Connect so that no
// early event is lost; a test may then replace a single handler.
void Record(WebSocketClient& client, Events& events) {
  client.onOpen = [&events] { events.Add("open"); };
  client.onClose = [&events] { events.Add("close"); };
  client.onError = [&events](const std::string& e) { events.Add("error: " + e); };
  client.onMessage = [&events](Bytes p) { events.Add("message: " + std::string(p.begin(), p.end())); };
}

// A server that records its events; `echo` sends every message back.
struct TestServer {
  explicit TestServer(WebSocketServerOptions options = {}, bool echo = false)
      : server(Handlers(echo), std::move(options)) {}

  // Called while `server` is being constructed. The lambdas capture `this`; `events`, `mutex` and
  // `lastId` are declared earlier and so exist before the server can raise an event.
  WebSocketServerHandlers Handlers(bool echo) {
    WebSocketServerHandlers h;
    // The id is stored before "open" is recorded, so a test that has waited for "open" gets this
    // connection's id from LastId(). The inner scope releases `mutex` before `events` takes its
    // own lock.
    h.onOpen = [this](ConnectionId id) {
      {
        std::lock_guard lock(mutex);
        lastId = id;
      }
      events.Add("open");
    };
    h.onClose = [this](ConnectionId) { events.Add("close"); };
    h.onMessage = [this, echo](ConnectionId id, Bytes p) {
      // The text is copied out of `p` first, because the echo moves the buffer into Send.
      events.Add("message: " + std::string(p.begin(), p.end()));
      if (echo) server.Send(id, std::move(p));
    };
    return h;
  }

  ConnectionId LastId() {
    std::lock_guard lock(mutex);
    return lastId;
  }
  std::string Url() const { return "ws://127.0.0.1:" + std::to_string(server.Port()) + "/"; }

  Events events;
  std::mutex mutex;
  ConnectionId lastId = 0;
  WebSocketServer server;  // last: stopped before the members its handlers use go away
};

// Keeps the payloads in arrival order without the nine-character prefix: {"open", "message: a",
// "message: "} gives {"a", ""}. rfind at position 0 tests for a prefix.
std::vector<std::string> Messages(const std::vector<std::string>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) {
    if (e.rfind("message: ", 0) == 0) out.push_back(e.substr(9));
  }
  return out;
}

TEST(WebSocket, MessagesArriveInOrderBothWays) {
  TestServer server({}, /*echo=*/true);
  Events events;
  WebSocketClient client;
  Record(client, events);
  client.Connect(server.Url());
  ASSERT_TRUE(events.WaitForCount("open"));

  std::vector<std::string> sent;
  for (int i = 0; i < 200; ++i) sent.push_back("msg " + std::to_string(i));
  sent.push_back("");  // an empty message is a message too
  for (const auto& s : sent) ASSERT_TRUE(client.Send(ToBytes(s)));

  // 201 messages, 200 numbered and one empty, plus "open" make 202 events. The client's list holds
  // the echoes, so a match proves order in both directions; the server's list is then checked by
  // itself.
  ASSERT_TRUE(events.WaitForSize(1 + sent.size()));
  EXPECT_EQ(Messages(events.All()), sent);
  ASSERT_TRUE(server.events.WaitForSize(1 + sent.size()));
  EXPECT_EQ(Messages(server.events.All()), sent);
}

// The client sends binary frames: bytes that are not UTF-8 would make a text frame invalid,
// and the server would end the connection.
TEST(WebSocket, SendsBinaryFramesAndReceivesTextFrames) {
  TestServer server;
  Events events;
  WebSocketClient client;
  Record(client, events);
  client.Connect(server.Url());
  ASSERT_TRUE(events.WaitForCount("open"));
  ASSERT_TRUE(server.events.WaitForCount("open"));

  const Bytes notUtf8 = {0xFF, 0xFE, 0x00, 0xC3};
  ASSERT_TRUE(client.Send(notUtf8));
  ASSERT_TRUE(server.events.WaitForSize(2));
  EXPECT_EQ(server.events.All()[1], "message: " + std::string(notUtf8.begin(), notUtf8.end()));

  ASSERT_TRUE(server.server.Send(server.LastId(), ToBytes("as text"), /*binary=*/false));
  ASSERT_TRUE(server.server.Send(server.LastId(), ToBytes("as binary")));
  ASSERT_TRUE(events.WaitForSize(3));
  EXPECT_EQ(events.All(), (std::vector<std::string>{"open", "message: as text", "message: as binary"}));
  EXPECT_TRUE(client.IsOpen());
}

TEST(WebSocket, ServerCloseRaisesCloseOnly) {
  TestServer server;
  Events events;
  WebSocketClient client;
  Record(client, events);
  client.Connect(server.Url());
  ASSERT_TRUE(server.events.WaitForCount("open"));

  // Capturing starts before Close so that the log line cannot be missed. It is checked right after
  // the "close" event, so the client has to log before it calls onClose.
  engine::LogCapture log;
  server.server.Close(server.LastId());
  ASSERT_TRUE(events.WaitForCount("close"));
  EXPECT_EQ(events.All(), (std::vector<std::string>{"open", "close"}));
  EXPECT_TRUE(log.Contains("WebSocket: connection to 127.0.0.1:" + std::to_string(server.server.Port()) +
                           " closed (close code 1000)"));
  EXPECT_FALSE(client.IsOpen());
  EXPECT_FALSE(client.Send(ToBytes("late")));
  EXPECT_TRUE(server.events.WaitForCount("close"));
}

// Close writes what was queued before it, then ends the connection on both sides.
TEST(WebSocket, ClientCloseFlushesQueuedMessages) {
  TestServer server;
  Events events;
  WebSocketClient client;
  Record(client, events);
  client.Connect(server.Url());
  ASSERT_TRUE(events.WaitForCount("open"));

  // 500,000 bytes are handed over without waiting, so that Close can find part of them still
  // queued. The 50 messages counted on the server show that none was dropped, and the Send after
  // Close is refused at once.
  for (int i = 0; i < 50; ++i) client.Send(ToBytes(std::string(10'000, char('a' + i % 26))));
  client.Close();
  EXPECT_FALSE(client.Send(ToBytes("after close")));
  ASSERT_TRUE(events.WaitForCount("close"));
  ASSERT_TRUE(server.events.WaitForCount("close"));
  EXPECT_EQ(Messages(server.events.All()).size(), 50u);
  EXPECT_EQ(events.All(), (std::vector<std::string>{"open", "close"}));
}

TEST(WebSocket, ServerStopClosesClients) {
  auto server = std::make_unique<TestServer>();
  Events events;
  WebSocketClient client;
  Record(client, events);
  client.Connect(server->Url());
  ASSERT_TRUE(server->events.WaitForCount("open"));
  server->server.Stop();
  // Compared without a wait: Stop must have raised the server's close event by the time it
  // returns. The client learns of it on its own thread, hence the wait below.
  EXPECT_EQ(server->events.All(), (std::vector<std::string>{"open", "close"}));
  ASSERT_TRUE(events.WaitForCount("close"));
  EXPECT_FALSE(server->server.Send(server->LastId(), ToBytes("x")));
}

// A port that nobody listens on: bound, never listening.
uint16_t UnusedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed `sin_port` asks the kernel for a free port, which getsockname then reads back.
  // Connecting to it is refused while nothing listens there.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

// Accepts TCP connections in the kernel and never answers the handshake.
class SilentListener {
 public:
  // listen without accept is enough: up to the backlog, the kernel finishes TCP handshakes by
  // itself, so a client gets past connect and hangs in the TLS or HTTP exchange.
  SilentListener() {
    m_Fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_Fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(m_Fd, 8);
    socklen_t len = sizeof addr;
    ::getsockname(m_Fd, reinterpret_cast<sockaddr*>(&addr), &len);
    m_Port = ntohs(addr.sin_port);
  }
  ~SilentListener() { ::close(m_Fd); }
  uint16_t Port() const { return m_Port; }
  int Fd() const { return m_Fd; }

 private:
  int m_Fd = -1;
  uint16_t m_Port = 0;
};

TEST(WebSocket, FailedAttemptsRaiseErrorOnly) {
  SilentListener silent;
  const uint16_t refusedPort = UnusedPort();
  struct Case {
    std::string url;
    std::string error;
  };
  const std::string silentAt = "127.0.0.1:" + std::to_string(silent.Port());
  // The first URL fails in the TCP connect. The other two connect and then stall, `ws` waiting for
  // the HTTP answer and `wss` for the TLS one, yet must report the same time-out text.
  const Case cases[] = {
      {"ws://127.0.0.1:" + std::to_string(refusedPort) + "/",
       "error: Cannot connect to 127.0.0.1:" + std::to_string(refusedPort) + ": Connection refused"},
      {"ws://" + silentAt + "/", "error: Connection to " + silentAt + " timed out after 200 ms"},
      {"wss://" + silentAt + "/", "error: Connection to " + silentAt + " timed out after 200 ms"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    WebSocketClientOptions options;
    // Far below kWait, so the client's own time-out fires before the test's wait gives up.
    options.connectTimeout = 200ms;
    Events events;
    engine::LogCapture log;
    WebSocketClient client(options);
    Record(client, events);
    client.Connect(c.url);
    ASSERT_TRUE(events.WaitForSize(1));
    EXPECT_EQ(events.All(), std::vector<std::string>{c.error});
    // The reason is logged too, naming only host and port.
    EXPECT_TRUE(log.Contains("WebSocket: " + c.error.substr(std::string("error: ").size())));
    EXPECT_FALSE(client.IsOpen());
    EXPECT_FALSE(client.Send(ToBytes("x")));
  }
}

// Completes the opening handshake, then reads and ignores everything: pings go unanswered.
class MutePeer {
 public:
  MutePeer() {
    m_Thread = std::thread([this] { Serve(); });
  }
  // Serve has bounded waits, so the join ends even if no client comes. With a client, it ends when
  // that client hangs up, or after five seconds without data.
  ~MutePeer() { m_Thread.join(); }
  uint16_t Port() const { return m_Listener.Port(); }

 private:
  void Serve() {
    // accept has no time-out of its own; polling first keeps a missing client from blocking the
    // thread, and with it the destructor, for good.
    pollfd p{m_Listener.Fd(), POLLIN, 0};
    if (::poll(&p, 1, 5000) != 1) return;
    const int fd = ::accept(m_Listener.Fd(), nullptr, nullptr);
    timeval tv{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<size_t>(n));
    }
    const std::string response = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
                                 "Connection: Upgrade\r\nSec-WebSocket-Accept: " +
                                 AcceptKey(request) + "\r\n\r\n";
    ::send(fd, response.data(), response.size(), MSG_NOSIGNAL);
    while (::recv(fd, buf, sizeof buf, 0) > 0) {
    }
    ::close(fd);
  }

  // The accept value of RFC 6455: the client's key followed by the protocol's fixed GUID, hashed
  // with SHA-1 and base64-encoded. The client needs the right value to regard the handshake as
  // complete. The 20-byte digest encodes to 28 characters plus a terminator, well within 64 bytes.
  static std::string AcceptKey(const std::string& request) {
    const std::string field = "Sec-WebSocket-Key: ";
    const size_t at = request.find(field);
    if (at == std::string::npos) return {};
    const size_t start = at + field.size();
    const std::string key =
        request.substr(start, request.find("\r\n", start) - start) + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(key.data()), key.size(), digest);
    unsigned char encoded[64];
    const int n = EVP_EncodeBlock(encoded, digest, SHA_DIGEST_LENGTH);
    return std::string(reinterpret_cast<char*>(encoded), static_cast<size_t>(n));
  }

  SilentListener m_Listener;
  std::thread m_Thread;
};

// A peer that stops answering is found out by the keep-alive pings and the connection ends.
TEST(WebSocket, UnansweredPingsEndTheConnection) {
  MutePeer peer;
  WebSocketClientOptions options;
  options.pingInterval = 100ms;
  Events events;
  WebSocketClient client(options);
  Record(client, events);
  client.Connect("ws://127.0.0.1:" + std::to_string(peer.Port()) + "/");
  ASSERT_TRUE(events.WaitForCount("close"));
  // This connection did open, so the loss brings "error" and then "close", unlike a failed
  // attempt, which brings the error alone. Waiting for "close" suffices because it comes last.
  EXPECT_EQ(events.All(), (std::vector<std::string>{
                              "open",
                              "error: Connection to 127.0.0.1:" + std::to_string(peer.Port()) +
                                  " lost: The socket was closed due to a timeout",
                              "close"}));
}

TEST(WebSocket, CloseBeforeOpenRaisesError) {
  SilentListener silent;
  Events events;
  WebSocketClient client;
  Record(client, events);
  client.Connect("ws://127.0.0.1:" + std::to_string(silent.Port()));
  // The listener does not answer, so the attempt is still pending here and Close has to cancel it.
  // The result is the error of a failed attempt, with no "close" event.
  client.Close();
  ASSERT_TRUE(events.WaitForSize(1));
  EXPECT_EQ(events.All(), std::vector<std::string>{"error: Connection to 127.0.0.1:" +
                                                   std::to_string(silent.Port()) +
                                                   " closed before it opened"});
}

TEST(WebSocket, ConnectTwiceIsRefused) {
  SilentListener silent;
  WebSocketClient client;
  client.Connect("ws://127.0.0.1:" + std::to_string(silent.Port()));
  EXPECT_THROW(client.Connect("ws://127.0.0.1:1"), std::logic_error);
}

// A message over the limit is dropped with a log line; the connection carries on, and a
// message of exactly the limit is still delivered.
TEST(WebSocket, OversizeMessageIsDroppedAndConnectionKept) {
  constexpr size_t kLimit = size_t{1} << 20;
  LogCapture log;
  TestServer server;
  Events events;
  std::vector<size_t> sizes;
  WebSocketClient client;
  Record(client, events);
  // Replaces the handler set by Record, to store sizes in place of megabyte texts. `sizes` has no
  // lock of its own: it is written before events.Add and read after WaitForCount, and the mutex in
  // Events orders the two.
  client.onMessage = [&](Bytes p) {
    sizes.push_back(p.size());
    events.Add("message");
  };
  client.Connect(server.Url());
  ASSERT_TRUE(server.events.WaitForCount("open"));
  const ConnectionId id = server.LastId();

  server.server.Send(id, Bytes(kLimit + 1, 'a'));
  server.server.Send(id, Bytes(kLimit, 'b'));
  server.server.Send(id, ToBytes("small"));
  ASSERT_TRUE(events.WaitForCount("message", 2));
  // Three messages are sent and two arrive; "small" coming last shows that the connection outlived
  // the drop.
  EXPECT_EQ(sizes, (std::vector<size_t>{kLimit, 5}));
  EXPECT_TRUE(client.IsOpen());
  EXPECT_TRUE(log.Contains("WebSocket: dropped a message of 1048577 bytes from 127.0.0.1:" +
                           std::to_string(server.server.Port()) + " (limit 1048576)"));
}

TEST(WebSocket, DestructionIsSafeAtAnyTime) {
  SilentListener silent;
  TestServer server({}, /*echo=*/true);
  {  // while the attempt hangs
    WebSocketClient client;
    // The block ends with the attempt pending. Destruction must cancel it silently: an onError
    // call, during or after, fails the test.
    client.onError = [](const std::string&) { ADD_FAILURE() << "callback after destruction"; };
    client.Connect("ws://127.0.0.1:" + std::to_string(silent.Port()));
  }
  {  // while messages are in flight both ways
    Events events;
    WebSocketClient client;
    Record(client, events);
    client.Connect(server.Url());
    ASSERT_TRUE(events.WaitForCount("open"));
    // 5,000,000 bytes go out while echoes come back. `client` is declared after `events` and so is
    // destroyed first, with its handlers still pointing at a live list.
    for (int i = 0; i < 100; ++i) client.Send(Bytes(50'000, 'z'));
  }
  {  // from inside its own callback
    Events events;
    auto client = std::make_unique<WebSocketClient>();
    WebSocketClient* raw = client.get();
    // Destroys the client on the thread that runs its callback, so the destructor must not wait
    // for that thread. `events` is reached through the lambda's captures after the reset, so the
    // running handler has to stay alive until it returns.
    raw->onOpen = [&] {
      client.reset();
      events.Add("destroyed");
    };
    raw->Connect(server.Url());
    ASSERT_TRUE(events.WaitForCount("destroyed"));
  }
  {  // never connected
    WebSocketClient client;
  }
}

TEST(WebSocket, ThrowingHandlerIsLoggedNotFatal) {
  LogCapture log;
  TestServer server({}, /*echo=*/true);
  Events events;
  WebSocketClient client;
  Record(client, events);
  // The message is recorded before the throw, so both echoes are counted. "yy" arriving after "x"
  // threw shows that the client keeps delivering.
  client.onMessage = [&](Bytes p) {
    events.Add("message");
    if (p.size() == 1) throw std::runtime_error("boom");
  };
  client.Connect(server.Url());
  ASSERT_TRUE(events.WaitForCount("open"));
  client.Send(ToBytes("x"));
  client.Send(ToBytes("yy"));
  ASSERT_TRUE(events.WaitForCount("message", 2));
  EXPECT_TRUE(log.Contains("WebSocket: event handler failed: boom"));
}

// ---- The server against bad peers ----

int ConnectRaw(uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Writes `bytes`, then reads until the server hangs up (bounded by a receive time-out).
bool ServerHangsUpAfter(uint16_t port, const std::string& bytes) {
  const int fd = ConnectRaw(port);
  if (fd < 0) return false;
  timeval tv{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  char buf[4096];
  bool closed = false;
  // Reads discard whatever the server answers, such as its handshake response. 0 is an orderly
  // close; ECONNRESET counts as well, because a server that closes with unread input may reset the
  // connection. Another error, such as the time-out, leaves `closed` false.
  for (;;) {
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n == 0 || (n < 0 && errno == ECONNRESET)) {
      closed = true;
      break;
    }
    if (n < 0) break;  // time-out
  }
  ::close(fd);
  return closed;
}

const std::string kUpgrade =
    "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";

TEST(WebSocketServer, DisconnectsBadPeersAndKeepsServing) {
  WebSocketServerOptions options;
  options.maxMessageSize = 1024;
  TestServer server(options, /*echo=*/true);
  const uint16_t port = server.server.Port();

  // The binary strings carry explicit lengths because some contain zero bytes, where a plain
  // literal would end. 0x82 is a final binary frame and 0x03 a length of 3 with the mask bit
  // clear; 0x83 is opcode 3, and 0x80 sets the mask bit with length 0. In 0xFF the mask bit is set
  // and length 127 announces an eight-byte length. "abc" is a separate literal so that its letters
  // are not read as part of the hex escape.
  const std::pair<const char*, std::string> peers[] = {
      {"not HTTP", std::string("\x16\x03\x01\x00\xff garbage\r\n\r\n", 18)},
      {"HTTP without upgrade", "GET / HTTP/1.1\r\nHost: x\r\n\r\n"},
      // Client frames must be masked.
      {"unmasked frame", kUpgrade + std::string("\x82\x03" "abc", 5)},
      {"reserved opcode", kUpgrade + std::string("\x83\x80\x01\x02\x03\x04", 6)},
      // A frame header announcing 2^63 bytes: over the size limit before any payload.
      {"huge length", kUpgrade + std::string("\x82\xFF\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x01\x02\x03\x04", 14)},
  };
  for (const auto& [what, bytes] : peers) {
    EXPECT_TRUE(ServerHangsUpAfter(port, bytes)) << what;
  }

  // A real client over the size limit is disconnected too.
  Events events;
  WebSocketClient big;
  Record(big, events);
  big.Connect(server.Url());
  ASSERT_TRUE(events.WaitForCount("open"));
  big.Send(Bytes(2000, 'x'));
  ASSERT_TRUE(events.WaitForCount("close"));

  // And the server still answers a well-behaved one.
  Events good;
  WebSocketClient client;
  Record(client, good);
  client.Connect(server.Url());
  ASSERT_TRUE(good.WaitForCount("open"));
  client.Send(ToBytes("still here"));
  EXPECT_TRUE(good.WaitForCount("message: still here"));
}

TEST(WebSocketServer, RefusesUnknownConnectionsAndBadAddresses) {
  TestServer server;
  EXPECT_FALSE(server.server.Send(12345, ToBytes("x")));
  server.server.Close(12345);  // nothing to do, nothing breaks

  WebSocketServerOptions taken;
  // The first server still holds this port, so the second cannot bind it and its constructor
  // throws.
  taken.port = server.server.Port();
  EXPECT_THROW(WebSocketServer({}, taken), std::runtime_error);
  WebSocketServerOptions notIp;
  notIp.host = "localhost";
  EXPECT_THROW(WebSocketServer({}, notIp), std::runtime_error);
  WebSocketServerOptions missingCert;
  missingCert.certFile = "/nonexistent/cert.pem";
  missingCert.keyFile = "/nonexistent/key.pem";
  EXPECT_THROW(WebSocketServer({}, missingCert), std::runtime_error);
}

// ---- wss ----

struct TlsCase {
  const char* what;
  const char* altNames;  // what the server certificate is valid for
  bool trustCa;
  const char* host;  // how the client names the server
  const char* expected;  // first client event, or the start of the error text
};

TEST(WebSocketTls, CertificateIsCheckedAgainstTrustedCaAndHostName) {
  const TlsCase cases[] = {
      {"trusted, by address", "IP:127.0.0.1,DNS:localhost", true, "127.0.0.1", "open"},
      {"trusted, by name", "IP:127.0.0.1,DNS:localhost", true, "localhost", "open"},
      {"unknown CA", "IP:127.0.0.1,DNS:localhost", false, "127.0.0.1",
       "error: TLS handshake with 127.0.0.1:PORT failed: certificate verify failed "
       "(unable to get local issuer certificate)"},
      {"address not in certificate", "DNS:elsewhere.example", true, "127.0.0.1",
       "error: TLS handshake with 127.0.0.1:PORT failed: certificate verify failed "
       "(IP address mismatch)"},
      {"name not in certificate", "IP:127.0.0.1,DNS:elsewhere.example", true, "localhost",
       "error: TLS handshake with localhost:PORT failed: certificate verify failed "
       "(hostname mismatch)"},
  };
  for (const TlsCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh certificate for each case, since the names in it differ. `pki` is declared first so
    // that its files outlive the server and client that load them.
    test::TestPki pki(c.altNames);
    WebSocketServerOptions serverOptions;
    serverOptions.certFile = pki.CertFile();
    serverOptions.keyFile = pki.KeyFile();
    TestServer server(serverOptions, /*echo=*/true);
    ASSERT_TRUE(server.server.Secure());
    const std::string port = std::to_string(server.server.Port());

    WebSocketClientOptions options;
    // Without this the test CA is unknown to the client, and the handshake must fail although the
    // certificate names the right address.
    if (c.trustCa) options.caFile = pki.CaFile();
    Events events;
    engine::LogCapture log;
    WebSocketClient client(options);
    Record(client, events);
    client.Connect(std::string("wss://") + c.host + ":" + port + "/");
    ASSERT_TRUE(events.WaitForSize(1));
    std::string expected = c.expected;
    // The port is known once the server runs, so the table holds PORT in its place; "open" has
    // none and stays as it is.
    if (size_t at = expected.find("PORT"); at != std::string::npos) expected.replace(at, 4, port);
    EXPECT_EQ(events.All()[0], expected);
    if (expected != "open") {
      EXPECT_TRUE(log.Contains("WebSocket: " + expected.substr(std::string("error: ").size())));
    }
    if (expected == "open") {
      client.Send(ToBytes("over tls"));
      EXPECT_TRUE(events.WaitForCount("message: over tls"));
    }
  }
}

TEST(WebSocketTls, UnreadableCaFileIsAnError) {
  WebSocketClientOptions options;
  options.caFile = "/nonexistent/ca.pem";
  Events events;
  WebSocketClient client(options);
  Record(client, events);
  // Connect does not throw here: the failure arrives through onError like other connection errors.
  client.Connect("wss://127.0.0.1:1/");
  ASSERT_TRUE(events.WaitForSize(1));
  EXPECT_EQ(events.All()[0].rfind("error: Cannot load CA file /nonexistent/ca.pem: ", 0), 0u)
      << events.All()[0];
}

}  // namespace
}  // namespace engine::net
