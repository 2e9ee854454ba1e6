/*
 * Pins down which addresses WebSocketUrl::Parse accepts, how it splits them into secure flag,
 * host, port and target, and which forms it turns down. The last test checks that Connect throws
 * for such an address and keeps the password out of the message.
 */
#include <gtest/gtest.h>

#include "engine/net/WebSocketClient.h"

namespace engine::net {
namespace {

TEST(WebSocketUrl, ParsesAddresses) {
  struct Case {
    const char* url;
    bool secure;
    const char* host;
    uint16_t port;
    const char* target;
  };
  // Without a port the scheme decides: 80 for ws, 443 for wss. The scheme matches in either case
  // while the host keeps its spelling, a bare "?q" gains a leading slash, and IPv6 brackets are
  // dropped.
  const Case cases[] = {
      {"ws://127.0.0.1:7000", false, "127.0.0.1", 7000, "/"},
      {"ws://game.example:81/play?x=1", false, "game.example", 81, "/play?x=1"},
      {"WSS://Game.Example/", true, "Game.Example", 443, "/"},
      {"ws://host", false, "host", 80, "/"},
      {"ws://host?q", false, "host", 80, "/?q"},
      {"wss://[::1]:9000/a", true, "::1", 9000, "/a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const auto url = WebSocketUrl::Parse(c.url);
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->secure, c.secure);
    EXPECT_EQ(url->host, c.host);
    EXPECT_EQ(url->port, c.port);
    EXPECT_EQ(url->target, c.target);
  }
}

TEST(WebSocketUrl, RefusesOtherForms) {
  // Ports 0 and 65536 lie just outside the accepted range.
  const char* bad[] = {
      "http://host:80",        "host:80",           "ws://",          "ws://:80",
      "ws://host:",            "ws://host:0",       "ws://host:65536", "ws://host:80x",
      "ws://user:pw@host",     "ws://host/a#frag",  "ws://host/a b",  "ws://host/\r\nX: y",
      "ws://[::1",             "ws://[nothost]:80", "ftp://host",
  };
  for (const char* url : bad) {
    EXPECT_FALSE(WebSocketUrl::Parse(url).has_value()) << url;
  }
}

TEST(WebSocketUrl, ConnectRefusesBadAddressWithoutEchoingIt) {
  WebSocketClient client;
  try {
    client.Connect("ws://user:secret@host/");
    FAIL() << "expected std::invalid_argument";
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos);
  }
}

}  // namespace
}  // namespace engine::net
