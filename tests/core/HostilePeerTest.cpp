// The client, with its per-frame driver, against servers that misbehave: for each bad server the
// frames keep coming, what the client holds stays bounded, it sends nothing but keep-alives, and it
// works again as soon as a sane server is there.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/ClientObject.h"
#include "core/PlayerInfo.h"
#include "core/ReplyWait.h"
#include "core/RoomInfo.h"
#include "core/UserMessageData.h"
#include "core/WebSocket.h"
#include "engine/Log.h"
#include "tests/core/ClientTestSupport.h"

using namespace WebSockClient;
using namespace clienttest;

namespace {

constexpr double kFrame = 1.0 / 60;
// A reply the client keeps for polling: sent after the bad input, it shows the link still works.
const std::string kSentinel = "<protocol>mescou2</protocol><result>success</result><unreadcou>1</unreadcou>";

std::string Repeat(std::string_view s, size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

// Bounds the client must keep whatever the server does.
constexpr size_t kMaxPending = 24 * GameClient::kMaxPendingPerProtocol;  // 24 protocols have handlers
constexpr size_t kMaxQueued = WebSocket::kMaxQueuedBytes + ClientNetwork::kMaxMessageText + 64;

struct HostilePeerTest : EngineFixture {
  // The server's send queue must hold a whole flood while the client holds it back.
  Peer peer{[] {
    engine::net::WebSocketServerOptions o;
    o.maxQueuedBytes = size_t{1} << 30;
    return o;
  }()};
  GameClient client{EngineClock(engine)};
  ClientObject* driver = nullptr;
  size_t maxPending = 0, maxQueued = 0;
  int frames = 0;
  std::chrono::steady_clock::duration slowestFrame{};

  void SetUp() override {
    EngineFixture::SetUp();
    client.Init();
    ASSERT_TRUE(Connect(client, peer.Url()));
    ASSERT_TRUE(peer.WaitOpen());
    driver = ClientObject::Instance();
    driver->m_Client = &client;
    driver->m_QuitProcess = [] {};
    driver->SetTimer(std::make_unique<ManualTimer>());
  }
  void TearDown() override {
    client.Disconnect();
    PlayerInfo::ZeroSet();
  }

  void Frame() {
    const auto start = std::chrono::steady_clock::now();
    engine.Step(kFrame);
    slowestFrame = std::max(slowestFrame, std::chrono::steady_clock::now() - start);
    ++frames;
    maxPending = std::max(maxPending, client.PendingRecvData().size());
    if (const auto sock = client.Sock()) maxQueued = std::max(maxQueued, sock->QueuedBytes());
  }
  // Frames until pred holds; bounded in frames and in real time (loaded CI, sanitizers).
  bool FramesUntil(const std::function<bool()>& pred, int limit = 200'000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int i = 0; i < limit && std::chrono::steady_clock::now() < deadline; ++i) {
      if (pred()) return true;
      Frame();
      if (i % 16 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));  // let the socket thread run
    }
    return pred();
  }

  void ExpectOnlyKeepAlivesSent() {
    for (const Bytes& p : peer.Received()) EXPECT_EQ(Inflated(p), "");
  }

  // A new, sane server: texts and replies left from the bad link are gone, and a login works.
  void ExpectRecoveryOnASaneServer() {
    client.AddRecvString("<protocol>roomin</protocol><result>success</result><idx>3</idx>");  // left unprocessed
    client.Disconnect();
    // The driver's connection watch takes the player to the start scene first, as in the program;
    // the connection is made from there.
    ASSERT_TRUE(FramesUntil([&] { return engine.scenes().ActiveSceneName() == "0_Intro"; }));
    Frame();
    Peer sane;
    ASSERT_TRUE(Connect(client, sane.Url()));
    ASSERT_TRUE(client.IsConnect());
    ASSERT_TRUE(sane.WaitOpen());
    EXPECT_TRUE(client.PendingRecvData().empty());
    const WebSockClient::ReplyTicket asked = client.Ask(WebSockClient::Request("login2"));
    ASSERT_TRUE(sane.WaitReceived(1));
    ASSERT_TRUE(sane.SendToClient(Deflated("<protocol>login2</protocol><result>fail</result>")));
    EXPECT_TRUE(FramesUntil([&] { return asked->answered(); }));
    EXPECT_FALSE(client.PopRecvData("roomin"));
    client.Disconnect();
  }
};

struct BadServer {
  const char* name;
  std::function<void(Peer&)> send;
  // Run after the sentinel arrived: what the client made of the bad replies.
  std::function<void(GameClient&)> check = [](GameClient&) {};
  // The link ends instead (as RFC 6455 asks for a text frame that is not UTF-8).
  bool dropsLink = false;
};

// Test listings name the case, not the bytes of its callbacks.
void PrintTo(const BadServer& server, std::ostream* out) { *out << server.name; }

void SendAll(Peer& peer, const std::vector<std::string>& texts) {
  for (const auto& t : texts) ASSERT_TRUE(peer.SendToClient(Deflated(t)));
}

const BadServer kBadServers[] = {
    {"malformed and unbalanced tags",
     [](Peer& p) {
       SendAll(p, {"<protocol>login</protocol><result>succ<ess</re", "<<<>>>", "</a></b></protocol>", "<protocol>",
                   "<protocol>roomidxlist</protocol><cou>2</cou><room0>1</room0>", "<protocol></protocol><a><b>",
                   "<protocol>gamedata</protocol><gamedata><seatcou>x</seatcou>", std::string(1000, '<')});
     }},
    {"nesting far past the depth cap",
     [](Peer& p) { SendAll(p, {"<protocol>userinfo</protocol>" + Repeat("<a>", 100'000) + "x" + Repeat("</a>", 100'000)}); }},
    {"a DEFLATE bomb",
     [](Peer& p) { ASSERT_TRUE(p.SendToClient(engine::net::Compress(ToBytes(std::string(size_t{16} << 20, '<'))))); }},
    {"an oversized frame",
     [](Peer& p) { ASSERT_TRUE(p.SendToClient(Bytes(size_t{3} << 20, 0x5a))); }},
    {"invalid UTF-8",
     [](Peer& p) { SendAll(p, {"<protocol>userinfo</protocol><nick>\xff\xfe\xc0\xaf\xed\xa0\x80</nick>"}); },
     [](GameClient& c) {
       const auto reply = c.PopRecvData("userinfo");
       ASSERT_TRUE(reply);
       EXPECT_EQ(reply->data->GetNodeValue("nick"), Repeat("\xEF\xBF\xBD", 7));
     }},
    {"text frames",
     [](Peer& p) { ASSERT_TRUE(p.SendToClient(ToBytes("<protocol>login</protocol><result>success</result>"), false)); }},
    {"a text frame that is not UTF-8",
     [](Peer& p) { ASSERT_TRUE(p.SendToClient(Bytes{0xff, 0xfe, 0x00, 0xc0}, false)); },
     [](GameClient&) {}, true},
    {"enormous counts in list replies",
     [](Peer& p) {
       SendAll(p, {"<protocol>roomidxlist</protocol><cou>2147483647</cou><room0>1</room0>",
                   "<protocol>roominfo</protocol><result>success</result><roominfo><idx>1</idx><blind>0</blind>"
                   "<usercou>1</usercou><seatcou>2147483647</seatcou><user0><seat>empty</seat></user0></roominfo>",
                   "<protocol>meslist</protocol><result>success</result><cou>2147483647</cou><mes2147483646><idx>5</idx>"
                   "</mes2147483646>",
                   "<protocol>gamedata</protocol><gamedata><seatcou>2147483647</seatcou><jackpotcou>2147483647"
                   "</jackpotcou><seat0></seat0></gamedata>"});
     },
     [](GameClient& c) {
       std::vector<std::int32_t> rooms;
       EXPECT_TRUE(GameClient::CheckRecvRoomIdxList(rooms, c));
       EXPECT_TRUE(rooms.empty());
       std::shared_ptr<GameClient::RoomInfo> room;
       EXPECT_TRUE(GameClient::CheckRecvRoomInfo(room, c));
       EXPECT_FALSE(room);
       std::optional<std::vector<UserMessageData>> mail;
       EXPECT_TRUE(GameClient::sRecvMessageList(mail, c));
       ASSERT_TRUE(mail);
       EXPECT_EQ(mail->size(), 1u);
     }},
    {"a flood of unsolicited replies",
     [](Peer& p) {
       const Bytes userinfo = Deflated("<protocol>userinfo</protocol><result>success</result><useridx>9</useridx>"
                                       "<nick>Flood</nick><money>1</money>");
       const Bytes unhandled = Deflated("<protocol>setava</protocol><result>success</result>");
       for (int i = 0; i < 40'000; ++i) {
         ASSERT_TRUE(p.SendToClient(userinfo));
         ASSERT_TRUE(p.SendToClient(unhandled));
       }
       // Big ones too, more than the client queues before it stops reading.
       std::string pad;
       for (std::uint32_t x = 1; pad.size() < 6000; x = x * 1103515245u + 12345u) pad += static_cast<char>('a' + (x >> 16) % 26);
       const Bytes big = Deflated("<protocol>gamedata</protocol><pad>" + pad + "</pad>");
       for (int i = 0; i < 3'000; ++i) ASSERT_TRUE(p.SendToClient(big));
     },
     [](GameClient& c) {
       size_t userinfo = 0;
       for (const auto& n : c.PendingRecvData()) userinfo += n.protocol == "userinfo";
       EXPECT_EQ(userinfo, GameClient::kMaxPendingPerProtocol);
     }},
};

class HostilePeerCase : public HostilePeerTest, public ::testing::WithParamInterface<BadServer> {};

TEST_P(HostilePeerCase, ClientStaysResponsiveBoundedQuietAndRecovers) {
  GetParam().send(peer);
  if (GetParam().dropsLink) {
    ASSERT_TRUE(FramesUntil([&] { return !client.IsConnect(); }));
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(engine.scenes().ActiveSceneName(), "0_Intro");  // the driver's connection watch
  } else {
    ASSERT_TRUE(peer.SendToClient(Deflated(kSentinel)));
    // The sentinel comes after everything bad: once it is there, all of it went through the dispatch.
    ASSERT_TRUE(FramesUntil([&] { return client.PopRecvData("mescou2").has_value(); }));
    EXPECT_TRUE(client.IsConnect());
  }
  GetParam().check(client);
  EXPECT_LE(maxPending, kMaxPending);
  EXPECT_LE(maxQueued, kMaxQueued);
  // Figures for the record, not checked: they depend on the machine.
  std::printf("[ figures ] %s: %d frames, slowest %.2f ms, at most %zu pending, %zu bytes queued, rss %ld KiB\n",
              GetParam().name, frames, std::chrono::duration<double, std::milli>(slowestFrame).count(), maxPending,
              maxQueued, ResidentKiB());
  ExpectOnlyKeepAlivesSent();
  ExpectRecoveryOnASaneServer();
}

INSTANTIATE_TEST_SUITE_P(BadServers, HostilePeerCase, ::testing::ValuesIn(kBadServers), [](const auto& info) {
  std::string name = info.param.name;
  std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
});

// Keep-alives hold the link open, so a reply that never comes can only end by the time-out.
TEST_F(HostilePeerTest, AReplyThatNeverComesEndsTheWaitAfterFifteenSeconds) {
  engine::LogCapture log;
  std::optional<GameClient::RecvNode> reply;
  WaitResult result = WaitResult::Ready;
  const WebSockClient::ReplyTicket asked = client.Ask(WebSockClient::Request("login"));
  host->StartRoutine(WaitForReply(client, "login", reply, result), "wait");
  for (int i = 0; i < 14 * 4; ++i) engine.Step(0.25);
  EXPECT_TRUE(host->IsRoutineRunning("wait"));
  for (int i = 0; i < 8 && host->IsRoutineRunning("wait"); ++i) engine.Step(0.25);
  EXPECT_FALSE(host->IsRoutineRunning("wait"));
  EXPECT_EQ(result, WaitResult::TimedOut);
  EXPECT_FALSE(reply);
  EXPECT_TRUE(log.Contains("login: no reply in 15 s"));
  EXPECT_TRUE(client.IsConnect());
  // Given up, still booked: a late reply is consumed by it, not by the next login.
  EXPECT_TRUE(asked->gaveUp());
  EXPECT_EQ(client.Outstanding("login"), 1u);
}

// A server that completes the handshake, starts a frame and drops the link in its middle.
class MidFrameDropServer {
 public:
  MidFrameDropServer() {
    m_Listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_Listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(m_Listen, 1);
    socklen_t len = sizeof addr;
    ::getsockname(m_Listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_Port = ntohs(addr.sin_port);
    m_Thread = std::thread([this] { Serve(); });
  }
  ~MidFrameDropServer() {
    ::shutdown(m_Listen, SHUT_RDWR);
    ::close(m_Listen);
    m_Thread.join();
  }
  std::string Url() const { return "ws://127.0.0.1:" + std::to_string(m_Port) + "/"; }

 private:
  void Serve() {
    const int fd = ::accept(m_Listen, nullptr, nullptr);
    if (fd < 0) return;
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n <= 0) break;
      request.append(buffer, static_cast<size_t>(n));
    }
    const std::string field = "Sec-WebSocket-Key: ";
    const size_t at = request.find(field);
    const std::string key = at == std::string::npos ? "" : request.substr(at + field.size(), 24);
    const std::string magic = key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(magic.data()), magic.size(), digest);
    unsigned char accept[64] = {};
    EVP_EncodeBlock(accept, digest, SHA_DIGEST_LENGTH);
    const std::string response = std::string("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n") +
                                 "Connection: Upgrade\r\nSec-WebSocket-Accept: " + reinterpret_cast<char*>(accept) +
                                 "\r\n\r\n";
    // A binary frame announcing 100,000 bytes, of which only 1,000 follow.
    std::string frame = "\x82\x7f";
    for (int shift = 56; shift >= 0; shift -= 8) frame += static_cast<char>((100'000ull >> shift) & 0xff);
    frame += std::string(1000, 'x');
    const std::string all = response + frame;
    (void)!::write(fd, all.data(), all.size());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let the client read the start of it
    ::close(fd);
  }
  int m_Listen = -1;
  std::uint16_t m_Port = 0;
  std::thread m_Thread;
};

TEST_F(HostilePeerTest, ALinkDroppedInTheMiddleOfAFrameEndsCleanlyAndTheClientReconnects) {
  client.Disconnect();
  MidFrameDropServer bad;
  engine::LogCapture log;
  ASSERT_TRUE(Connect(client, bad.Url()));
  ASSERT_TRUE(FramesUntil([&] { return client.Sock() && client.Sock()->IsClosed(); }, 100'000));
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_FALSE(client.IsConnect());
  EXPECT_EQ(engine.scenes().ActiveSceneName(), "0_Intro");  // the driver's connection watch
  const std::vector<std::string> lines = log.Texts();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& t) {
    return t.starts_with("WebSocket: Connection to 127.0.0.1:") && t.find(" lost: ") != std::string::npos;
  }));
  EXPECT_TRUE(client.PendingRecvData().empty());
  ExpectRecoveryOnASaneServer();
}

}  // namespace
