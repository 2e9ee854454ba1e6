// The socket wrapper and ClientNetwork against a loopback server in this process.

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>

#include "core/ClientNetwork.h"
#include "core/GameClient.h"
#include "core/WebSocket.h"
#include "engine/Log.h"
#include "tests/core/ClientTestSupport.h"

using namespace WebSockClient;
using namespace clienttest;

namespace {

struct NetworkTest : EngineFixture {
  Peer peer;
  ClientNetwork client{EngineClock(engine)};

  void ConnectToPeer() {
    ASSERT_TRUE(Connect(client, peer.Url()));
    ASSERT_TRUE(client.IsConnect());
    ASSERT_TRUE(peer.WaitOpen());
  }
  bool WaitQueued(size_t n) {
    return StepUntil(engine, [&] { return client.Sock()->QueuedCount() >= n; });
  }
};

TEST_F(NetworkTest, MessagesAreRawDeflateBothWays) {
  ConnectToPeer();
  const std::string request = "<protocol>login</protocol><id>Бат</id><pass>x</pass>";
  client.Send(request);
  ASSERT_TRUE(peer.WaitReceived(1));
  const Bytes wire = peer.Received()[0];
  EXPECT_NE(ToText(wire), request);
  EXPECT_EQ(Inflated(wire), request);  // raw DEFLATE: a zlib or gzip wrapper would not inflate

  const std::string reply = "<protocol>userinfo</protocol><nick>Бат</nick>";
  ASSERT_TRUE(peer.SendToClient(Deflated(reply)));
  ASSERT_TRUE(WaitQueued(1));
  EXPECT_EQ(client.GetRecvString(), reply);
  EXPECT_EQ(client.GetRecvString(), std::nullopt);
}

TEST_F(NetworkTest, EmptyKeepAliveIsTheCompressedFormOfNothingAndRestartsTheSendClock) {
  ConnectToPeer();
  engine.Step(12.5);
  EXPECT_EQ(client.LastSendTimeSapn(), 12500ms);
  client.Send(std::string());
  EXPECT_EQ(client.LastSendTimeSapn(), 0ms);
  ASSERT_TRUE(peer.WaitReceived(1));
  const Bytes wire = peer.Received()[0];
  EXPECT_FALSE(wire.empty());
  EXPECT_EQ(Inflated(wire), "");
}

TEST_F(NetworkTest, WithoutAConnectionNothingIsSentOrReceived) {
  engine.Step(3);
  client.Send("<protocol>login</protocol>");
  client.Send(TagNode{});
  EXPECT_EQ(client.LastSendTimeSapn(), 3s);
  EXPECT_EQ(client.GetRecvString(), std::nullopt);
  EXPECT_FALSE(client.IsConnect());
}

TEST_F(NetworkTest, SendOfATreeSendsItsChildren) {
  ConnectToPeer();
  TagNode request;
  request.AddChild("protocol", "userinfo");
  request.AddChild("useridx", "42");
  client.Send(request);
  ASSERT_TRUE(peer.WaitReceived(1));
  EXPECT_EQ(Inflated(peer.Received()[0]), "<protocol>userinfo</protocol><useridx>42</useridx>");
}

TEST_F(NetworkTest, QueuedMessagesAreReadInArrivalOrder) {
  ConnectToPeer();
  ASSERT_TRUE(peer.SendToClient(Deflated("<n>1</n>")));
  ASSERT_TRUE(peer.SendToClient(Deflated("<n>2</n>")));
  ASSERT_TRUE(WaitQueued(2));
  EXPECT_EQ(client.GetRecvString(), "<n>1</n>");
  EXPECT_EQ(client.GetRecvString(), "<n>2</n>");
  EXPECT_EQ(client.GetRecvString(), std::nullopt);
}

// A bad payload is logged and dropped; the message behind it is read in the same frame.
TEST_F(NetworkTest, BadPayloadIsLoggedAndTheNextOneIsReadInTheSameFrame) {
  GameClient game(EngineClock(engine));
  game.Init();
  std::vector<std::string> hooked;
  game.onLog = [&](const std::string& s) { hooked.push_back(s); };
  ASSERT_TRUE(Connect(game, peer.Url()));
  ASSERT_TRUE(peer.WaitOpen());

  ASSERT_TRUE(peer.SendToClient({0xFF, 0xFF, 0xFF, 0xFF}));  // reserved block type: not DEFLATE
  ASSERT_TRUE(peer.SendToClient(Deflated("<protocol>meslist</protocol>")));
  ASSERT_TRUE(StepUntil(engine, [&] { return game.Sock()->QueuedCount() >= 2; }));

  engine::LogCapture log;
  game.Update();
  ASSERT_EQ(hooked.size(), 1u);
  EXPECT_TRUE(log.Contains(hooked[0]));
  EXPECT_TRUE(game.PopRecvData("meslist"));
}

// Inflated payloads over 4 MiB are invalid, and a text over 1 MiB is dropped: a small message
// must not grow into a huge allocation for every later reader.
TEST_F(NetworkTest, OversizedMessagesAreDroppedAndLogged) {
  ConnectToPeer();
  const std::string atLimit(ClientNetwork::kMaxMessageText, 'a');
  ASSERT_TRUE(peer.SendToClient(Deflated(atLimit)));
  ASSERT_TRUE(peer.SendToClient(Deflated(atLimit + "b")));
  ASSERT_TRUE(peer.SendToClient(Deflated(std::string(engine::net::kMaxInflatedSize + 1, 'c'))));
  ASSERT_TRUE(peer.SendToClient(Deflated("<n>after</n>")));
  ASSERT_TRUE(WaitQueued(4));

  engine::LogCapture log;
  EXPECT_EQ(client.GetRecvString(), atLimit);
  EXPECT_EQ(client.GetRecvString(), std::nullopt);
  EXPECT_TRUE(log.Contains("Received message of 1048577 bytes is over the limit of 1048576 bytes; dropped"));
  EXPECT_EQ(client.GetRecvString(), std::nullopt);
  EXPECT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(client.GetRecvString(), "<n>after</n>");
}

TEST_F(NetworkTest, ConnectWhileOpenDoesNothing) {
  ConnectToPeer();
  const auto sock = client.Sock();
  host->StartRoutine(client.Connect(peer.Url()), "again");
  EXPECT_FALSE(host->IsRoutineRunning("again"));  // ended at once, before any wait
  EXPECT_EQ(client.Sock(), sock);
  engine.Step(0);
  EXPECT_EQ(peer.Opens(), 1);
}

// Plain mode puts the UTF-8 text itself on the wire. Bytes that are not UTF-8 pass as well:
// the messages are binary frames (a text frame with them would end the connection).
TEST_F(NetworkTest, PlainModeSendsTheTextItselfInBinaryFrames) {
  PlainPackets plain;
  ConnectToPeer();
  const std::string notUtf8 = "<nick>\xFF\xFE</nick>";
  client.Send(notUtf8);
  client.Send("<protocol>userinfo</protocol>");
  ASSERT_TRUE(peer.WaitReceived(2));
  EXPECT_EQ(ToText(peer.Received()[0]), notUtf8);
  EXPECT_EQ(ToText(peer.Received()[1]), "<protocol>userinfo</protocol>");
  EXPECT_TRUE(client.IsConnect());

  // Received bytes that are not UTF-8 become U+FFFD, as the platform decoder makes them.
  ASSERT_TRUE(peer.SendToClient(ToBytes("<nick>\xFF\xD0\x91</nick>")));
  ASSERT_TRUE(peer.SendToClient(ToBytes("<n>text frame</n>"), /*binary=*/false));
  ASSERT_TRUE(WaitQueued(2));
  EXPECT_EQ(client.GetRecvString(), "<nick>\xEF\xBF\xBD\xD0\x91</nick>");
  EXPECT_EQ(client.GetRecvString(), "<n>text frame</n>");
}

TEST_F(NetworkTest, RefusedConnectionEndsTheRoutineWithTheErrorKept) {
  ASSERT_TRUE(Connect(client, "ws://127.0.0.1:" + std::to_string(ClosedPort()) + "/"));
  EXPECT_FALSE(client.IsConnect());
  const auto failed = client.Sock();
  ASSERT_NE(failed, nullptr);
  EXPECT_TRUE(failed->error().has_value());
  EXPECT_FALSE(failed->error()->empty());

  // A bad address ends the next attempt with its error and keeps the failed wrapper.
  std::string error;
  auto attempt = [&]() -> engine::Routine {
    try {
      co_await client.Connect("http://127.0.0.1:1/");
    } catch (const std::invalid_argument& e) {
      error = e.what();
    }
  };
  host->StartRoutine(attempt());
  EXPECT_EQ(error, "Unsupported protocol: http");
  EXPECT_EQ(client.Sock(), failed);

  // A retry makes a new wrapper.
  ASSERT_TRUE(Connect(client, peer.Url()));
  EXPECT_TRUE(client.IsConnect());
  EXPECT_NE(client.Sock(), failed);
}

TEST(WebSocketAddress, OnlyWsAndWssAreAccepted) {
  const struct {
    std::string url;
    std::string error;  // empty: accepted
  } cases[] = {
      {"ws://127.0.0.1:7000", ""},
      {"WSS://example.org/game", ""},
      {"http://127.0.0.1:7000/", "Unsupported protocol: http"},
      {"FTP://host/", "Unsupported protocol: ftp"},
      {"wsx://host/", "Unsupported protocol: wsx"},
      {"127.0.0.1:7000", "Invalid address: not an absolute URI"},
      {"ws://", "Invalid address: malformed ws address"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    try {
      WebSocket socket(c.url);
      EXPECT_EQ(c.error, "");
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(e.what(), c.error);
    }
  }
}

TEST_F(NetworkTest, WrapperReportsOpenAndCloseEvents) {
  WebSocket socket(peer.Url());
  std::atomic<int> connects = 0, disconnects = 0;
  socket.OnConnect = [&] { ++connects; };
  socket.OnDisconnect = [&] { ++disconnects; };
  host->StartRoutine(socket.Connect(), "connect");
  ASSERT_TRUE(StepUntil(engine, [&] { return !host->IsRoutineRunning("connect"); }));
  EXPECT_TRUE(socket.IsConnected());
  EXPECT_EQ(connects, 1);

  ASSERT_TRUE(peer.WaitOpen());
  peer.CloseClient();
  ASSERT_TRUE(StepUntil(engine, [&] { return disconnects == 1; }));
  EXPECT_FALSE(socket.IsConnected());
  EXPECT_TRUE(socket.IsClosed());
  EXPECT_EQ(socket.error(), std::nullopt);
  EXPECT_THROW(socket.Send(ToBytes("late")), std::runtime_error);
}

// What was sent just before Disconnect still reaches the server, then the connection closes.
TEST_F(NetworkTest, DisconnectFlushesSentMessagesAndForgetsTheConnection) {
  ConnectToPeer();
  client.Send("<protocol>roomout</protocol>");
  client.Disconnect();
  EXPECT_EQ(client.Sock(), nullptr);
  EXPECT_FALSE(client.IsConnect());
  ASSERT_TRUE(peer.WaitClosed());
  ASSERT_EQ(peer.Received().size(), 1u);
  EXPECT_EQ(Inflated(peer.Received()[0]), "<protocol>roomout</protocol>");

  engine.Step(1);
  client.Send("<protocol>late</protocol>");  // no connection: nothing, the clock keeps running
  EXPECT_EQ(client.LastSendTimeSapn(), 1s);
}

// A failed send is reported through the hook and does not count as a send.
TEST_F(NetworkTest, FailedSendKeepsTheLastSendTime) {
  ConnectToPeer();
  std::vector<std::string> hooked;
  client.onLog = [&](const std::string& s) { hooked.push_back(s); };
  peer.CloseClient();
  ASSERT_TRUE(StepUntil(engine, [&] { return !client.IsConnect(); }));
  engine.Step(2);
  client.Send("<protocol>userinfo</protocol>");
  EXPECT_EQ(client.LastSendTimeSapn(), 2s);
  EXPECT_EQ(hooked, (std::vector<std::string>{"WebSocket is not open; message not sent"}));
}

TEST(ClientNetworkBytes, CopyToMovesEverythingInBlocks) {
  std::string data(20'000, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  std::istringstream in(data);
  std::ostringstream out;
  ClientNetwork::CopyTo(in, out);
  EXPECT_EQ(out.str(), data);
}

TEST(ClientNetworkBytes, TimeStringIsFourteenDigits) {
  const std::string t = ClientNetwork::GetTimeString();
  ASSERT_EQ(t.size(), 14u);
  EXPECT_EQ(t.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_EQ(t.substr(0, 2), "20");
}

}  // namespace
