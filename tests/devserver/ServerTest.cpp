// The whole server over loopback: a WebSocket peer that speaks the game protocol the way the
// client does (raw DEFLATE both ways, the empty keep-alive), and HTTP GETs of the pages. Tables
// run at high speed; every wait is bounded.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "core/TagParser.h"
#include "devserver/DevServer.h"
#include "engine/net/Deflate.h"
#include "engine/net/WebSocketClient.h"
#include "tamblor/Version.h"
#include "tests/devserver/NetPeer.h"
#include "tests/devserver/ProtocolHarness.h"

namespace devserver {
namespace {

using namespace std::chrono_literals;
using testing::Tags;
using testing::Value;
using testing::NetPeer;
using Node = std::shared_ptr<WebSockClient::TagNode>;

// A plain HTTP GET on loopback: the status line's code and the body.
std::pair<int, std::string> HttpGet(std::uint16_t port, const std::string& target) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The limit applies to each recv, not to the whole exchange, so a server that goes quiet ends
  // the read loop after 5 s.
  timeval timeout{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A failed connect yields status 0, which no expected code in the tests equals, so it shows up
  // as a plain mismatch.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return {0, ""};
  }
  // "Connection: close" matters to the read loop below, which stops at end of stream; on a
  // connection kept open it would sit out the receive timeout.
  const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  (void)::send(fd, request.data(), request.size(), 0);
  std::string response;
  char buffer[4096];
  for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) response.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  const size_t body = response.find("\r\n\r\n");
  // Twelve characters is the length of "HTTP/1.1 200", the least that holds a full status code at
  // offsets 9 to 11.
  if (response.size() < 12 || body == std::string::npos) return {0, response};
  // For "HTTP/1.1 404 ..." the three characters from offset 9 give 404; the body starts after the
  // four characters of the blank line.
  return {std::stoi(response.substr(9, 3)), response.substr(body + 4)};
}

// Gives each test its own database and a running server, with one room and a fixed seed. The tests
// talk to the server through its two ports and go to the game thread only for what they need to
// read directly.
class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DevServer::Settings settings;
    settings.databasePath = db.Path();
    settings.config = DefaultServerConfig();
    settings.config.service.hashCost = HashCost::Minimum;
    settings.config.service.speed = 50;
    settings.config.service.botsPerTable = 2;
    settings.config.service.seed = 3;
    settings.config.service.rooms = {{"Holdem 50K", 0}};
    server = std::make_unique<DevServer>(std::move(settings));
  }
  // Destroys the server while its database still exists. This also runs after a test that has
  // already called Stop().
  void TearDown() override { server.reset(); }

  int HandsAt(int roomIdx) {
    int hands = 0;
    // The lambda writes to a local by reference, so this relies on RunOnGameThread returning only
    // after the lambda has run. Looking up the table and reading its count in one call keeps both
    // on the game thread.
    server->RunOnGameThread([&](GameService& s) { hands = s.Room().GetTable(s.TableOfRoom(roomIdx)).HandsPlayed(); });
    return hands;
  }

  // Declared before the server so that it is destroyed after it.
  testing::TempDatabase db;
  std::unique_ptr<DevServer> server;
};

TEST_F(ServerTest, RegisterLoginPlayBankAndMailOverTheNetwork) {
  EXPECT_EQ(server->StartLine(), "tamblor-devserver ws=127.0.0.1:" + std::to_string(server->Port()) +
                                     " http=http://127.0.0.1:" + std::to_string(server->HttpPort()) +
                                     " version=" + tamblor::kVersion);
  NetPeer alice(server->Port());
  NetPeer bob(server->Port());
  ASSERT_TRUE(alice.IsOpen() && bob.IsOpen());

  const Tags aliceSignup = {{"id", "alice1"}, {"pass", "pw-alice"}, {"nick", "Alice"}, {"name", "A"}, {"phone", "1"},
                            {"clientdvn", "mn"}};
  EXPECT_EQ(alice.Result("userregister2", aliceSignup), "success");
  EXPECT_EQ(alice.Result("userregister2", aliceSignup), "overlap id");
  // No name, phone or clientdvn here, and registration still succeeds: those tags are optional.
  EXPECT_EQ(bob.Result("userregister2", {{"id", "bobby1"}, {"pass", "pw-bob"}, {"nick", "Bobby"}}), "success");
  auto login = alice.Ask("login2", {{"id", "alice1"}, {"pass", "pw-alice"}, {"clientdvn", "mn"}});
  ASSERT_EQ(Value(login, "result"), "success");
  const std::string me = Value(login, "useridx");
  // The password is right, so the refusal comes from Alice's session on the other connection. It
  // also shows that login respects a session opened by login2, and the next line that a refused
  // connection can still log in.
  EXPECT_EQ(bob.Result("login", {{"id", "alice1"}, {"pass", "pw-alice"}}), "overlap");
  EXPECT_EQ(bob.Result("login", {{"id", "bobby1"}, {"pass", "pw-bob"}}), "success");
  EXPECT_EQ(Value(alice.Ask("userinfo", {{"useridx", me}}), "money"), "50000000");
  EXPECT_EQ(Value(alice.Ask("dpacc"), "stripe-key"), "devserver-fake-stripe-secret-key");

  // The keep-alive and a payload that is not DEFLATE are both taken quietly.
  alice.SendRaw(engine::net::Compress({}));
  alice.SendRaw({0xff, 0xfe, 0xfd});
  // An answer here proves that the connection survived both odd payloads. The count is 1 because
  // Alice's own room does not exist yet.
  auto rooms = alice.Ask("roomidxlist", {{"blindtype", "0"}});
  EXPECT_EQ(Value(rooms, "cou"), "1");
  auto created = alice.Ask("createroom", {{"roomname", "alice1_Room_20240131-120000"}, {"blindtype", "1"}});
  // No join message follows: the test goes straight on to gamedata and betting, so creating the
  // room must also seat its creator.
  ASSERT_EQ(Value(created, "result"), "success");
  const std::string room = Value(created, "idx");

  // A few hands against the bots: call whenever it is our turn.
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  // Progress is read from the server itself, not from the snapshots. The loop also ends at the
  // deadline, so the assertion after it tells three hands played from time run out.
  while (HandsAt(std::stoi(room)) < 3 && std::chrono::steady_clock::now() < deadline) {
    auto snapshot = alice.Ask("gamedata", {{"idx", room}})->GetNode("gamedata");
    ASSERT_TRUE(snapshot);
    // Sent without waiting for a result, since the turn may have passed on after the snapshot was
    // taken.
    if (Value(snapshot, "bettinguseridx") == me) alice.Send("betting", {{"type", "call"}});
    std::this_thread::sleep_for(20ms);
  }
  ASSERT_GE(HandsAt(std::stoi(room)), 3);
  auto snapshot = alice.Ask("gamedata", {{"idx", room}})->GetNode("gamedata");
  EXPECT_EQ(Value(snapshot, "seatcou"), "9");
  EXPECT_EQ(Value(snapshot, "roomname"), "alice1_Room_20240131-120000");
  // Leaving comes before the wallet is read below, because chips still at the table are not part
  // of the wallet.
  EXPECT_EQ(alice.Result("roomout"), "success");
  std::string string;
  server->RunOnGameThread([&](GameService& s) { string = s.CheckInvariants(); });
  EXPECT_EQ(string, "");

  // Bank and a gift, then the recipient's mailbox.
  const std::string wallet = Value(alice.Ask("userinfo", {{"useridx", me}}), "money");
  // Alice began with 50,000,000, so she may lose up to 20,000,000 at the table. With less left,
  // the deposit of 30,000,000 could not be covered and the checks after it would mean nothing.
  ASSERT_GE(std::stoll(wallet), 30'000'000) << "lost most of it to the bots";
  auto in = alice.Ask("bankinout", {{"type", "in"}, {"money", "30000000"}});
  EXPECT_EQ(Value(in, "bank"), "30000000");
  // The deposit moves money, it does not create any: a wallet of 48,000,000 would become
  // 18,000,000 beside a bank of 30,000,000.
  EXPECT_EQ(Value(in, "money"), std::to_string(std::stoll(wallet) - 30'000'000));
  EXPECT_EQ(alice.Result("withdraw", {{"money", "30000000"}, {"nick", "Bobby"}}), "success");
  auto counts = bob.Ask("mescou2");
  EXPECT_EQ(Value(counts, "unreadcou"), "1");
  auto page = bob.Ask("meslist2", {{"page", "0"}});
  EXPECT_EQ(Value(page->GetNode("mes0"), "mes"), "Gift of 30,000,000 from Alice is in your bank.");
  // Nothing is awaited here; the next request goes over the same connection and so arrives after
  // this one, and its count of 0 shows that the message was marked.
  bob.Send("mesread", {{"idx", Value(page->GetNode("mes0"), "idx")}});
  EXPECT_EQ(Value(bob.Ask("mesunread", {{"idx", "0"}}), "cou"), "0");

  // Everything lands in the store when the server stops.
  server->Stop();
  Store store(db.Path());
  // Alice's bank is back to 0 because the gift was paid out of it, and Bobby's holds the full
  // amount.
  for (const UserRow& row : store.LoadUsers())
    EXPECT_EQ(row.bank, row.nick == "Bobby" ? 30'000'000 : 0) << row.nick;
}

TEST_F(ServerTest, ThePagesAreServedOverHttp) {
  // Fetched from the HTTP port, but the body names the WebSocket port. The comparison is exact, so
  // even a trailing newline would fail it.
  EXPECT_EQ(HttpGet(server->HttpPort(), "/servers.txt"),
            std::make_pair(200, "127.0.0.1:" + std::to_string(server->Port())));
  EXPECT_EQ(HttpGet(server->HttpPort(), "/version.txt"), std::make_pair(200, std::string(tamblor::kVersion)));
  // The query spells the pair MNT_usd while the answer's key is all upper case.
  EXPECT_EQ(HttpGet(server->HttpPort(), "/api/v7/convert?q=MNT_usd&compact=ultra&apiKey=test"),
            std::make_pair(200, std::string(R"({"MNT_USD":0.000351})")));
  EXPECT_EQ(HttpGet(server->HttpPort(), "/stripe").first, 200);
  EXPECT_EQ(HttpGet(server->HttpPort(), "/missing").first, 404);
  // "%zz" is not a valid percent escape, so the request is refused as malformed instead of being
  // looked up and not found.
  EXPECT_EQ(HttpGet(server->HttpPort(), "/bad%zz").first, 400);
}

}  // namespace
}  // namespace devserver

namespace devserver {
namespace {

// A logged-in client whose network vanished without FIN or RST: the socket stays open but
// nothing comes back, not even the answer to a ping.
class VanishedClient {
 public:
  // Speaks the WebSocket handshake and framing by hand, because a client library would answer
  // pings by itself. A failure at any step leaves open() false rather than throwing.
  VanishedClient(std::uint16_t port, const std::string& loginText) {
    m_Fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(m_Fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return;
    const std::string upgrade =
        "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    (void)::send(m_Fd, upgrade.data(), upgrade.size(), 0);
    timeval timeout{5, 0};
    ::setsockopt(m_Fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string response;
    // Read one byte at a time so that nothing beyond the blank line is consumed: what follows
    // already belongs to the first WebSocket frame, which ReadAll takes below.
    char c = 0;
    while (response.find("\r\n\r\n") == std::string::npos && ::recv(m_Fd, &c, 1, 0) == 1) response += c;
    m_Open = response.starts_with("HTTP/1.1 101");
    // One masked binary frame with the login, then silence; nothing is read any more.
    const auto payload = engine::net::Compress({reinterpret_cast<const std::uint8_t*>(loginText.data()), loginText.size()});
    // 0x82 is a final binary frame, 0x80 the mask bit, and 1, 2, 3, 4 the mask key. The length
    // shares its byte with the mask bit, so the compressed login must stay at 125 bytes or less;
    // 126 and 127 announce longer length fields.
    std::vector<std::uint8_t> frame{0x82, static_cast<std::uint8_t>(0x80 | payload.size()), 1, 2, 3, 4};
    // The key sits at frame[2] to frame[5], so payload byte 5 is masked with frame[3], which is 2.
    // Appending leaves those bytes as they are.
    for (size_t i = 0; i < payload.size(); ++i) frame.push_back(payload[i] ^ frame[2 + i % 4]);
    (void)::send(m_Fd, frame.data(), frame.size(), 0);
    // Its answer is read, so the login is known to be in; after that nothing is read any more.
    std::uint8_t header[4] = {};
    // A length under 126 stands in the second byte itself, and 126 means two more bytes follow.
    // The eight-byte form, 127, counts as no answer.
    m_Answered = ReadAll(header, 2) && (header[1] & 0x7f) != 127 &&
                 ((header[1] & 0x7f) < 126 || ReadAll(header + 2, 2));
    if (m_Answered) {
      // The extended length is big-endian: bytes 0x01 and 0x2C give 256 + 44 = 300.
      const size_t size = (header[1] & 0x7f) < 126 ? (header[1] & 0x7f) : (size_t{header[2]} << 8 | header[3]);
      std::vector<std::uint8_t> body(size);
      m_Answered = ReadAll(body.data(), size);
    }
  }
  // The socket closes only here, so the object must outlive the wait in the test; closing earlier
  // would end the link by an ordinary disconnect.
  ~VanishedClient() { ::close(m_Fd); }
  bool open() const { return m_Open && m_Answered; }

 private:
  // Loops because recv may deliver less than asked. A close, an error or the 5 s timeout gives
  // false; a size of 0 succeeds without reading.
  bool ReadAll(std::uint8_t* to, size_t n) {
    for (size_t got = 0; got < n;) {
      const ssize_t r = ::recv(m_Fd, to + got, n - got, 0);
      if (r <= 0) return false;
      got += static_cast<size_t>(r);
    }
    return true;
  }
  int m_Fd = -1;
  bool m_Open = false;
  bool m_Answered = false;
};

TEST(DeadLink, ASilentLinkIsEndedAndFreesTheAccountForTheNextLogin) {
  testing::TempDatabase db;
  DevServer::Settings settings;
  settings.databasePath = db.Path();
  settings.config = DefaultServerConfig();
  settings.config.service.hashCost = HashCost::Minimum;
  // The limit must also leave time for the "overlap" check below, which has to run before the link
  // is given up.
  settings.config.deadLinkAfter = 3s;  // room for the first login on a loaded machine
  DevServer server(std::move(settings));
  NetPeer peer(server.Port());
  ASSERT_EQ(peer.Result("userregister2", {{"id", "alice1"}, {"pass", "pw-alice"}, {"nick", "Alice"}}), "success");

  VanishedClient gone(server.Port(), "<protocol>login</protocol><id>alice1</id><pass>pw-alice</pass>");
  ASSERT_TRUE(gone.open());
  // Held while the link is not known to be dead.
  EXPECT_EQ(peer.Result("login", {{"id", "alice1"}, {"pass", "pw-alice"}}), "overlap");
  // Then the ping goes unanswered and the link ends: the same login now succeeds.
  std::string later;
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  // Refusals are expected until the link is dropped, so the login is simply repeated. The last
  // answer is kept, and a timeout then reports what the server said.
  while (later != "success" && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(200ms);
    later = peer.Result("login", {{"id", "alice1"}, {"pass", "pw-alice"}});
  }
  EXPECT_EQ(later, "success");
}

}  // namespace
}  // namespace devserver
