#pragma once
// Drives a GameService the way the network does: request texts are parsed by the client's own
// parser, replies are parsed back and kept per connection, and time is a manual clock.

#include <gtest/gtest.h>

#include <unistd.h>

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/TagParser.h"
#include "devserver/protocol/GameService.h"

namespace devserver::testing {

using Tags = std::vector<std::pair<std::string, std::string>>;

// A fresh database file in the test's temporary directory, removed at the end.
class TempDatabase {
 public:
  TempDatabase() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_Path = (std::filesystem::temp_directory_path() /
              ("tamblor-devserver-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
               std::to_string(::getpid()) + ".sqlite"))
                 .string();
    Remove();
  }
  ~TempDatabase() { Remove(); }
  const std::string& Path() const { return m_Path; }

 private:
  void Remove() {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(m_Path + suffix);
  }
  std::string m_Path;
};

inline ServiceConfig TestConfig() {
  ServiceConfig c;
  c.seed = 5;
  c.hashCost = HashCost::Minimum;
  c.dateText = [] { return std::string("20240131235959"); };
  c.payment = {"TEST-ACC", "Test Bank 1", "pp-client", "pp-secret", "st-public", "st-secret"};
  return c;
}

class Harness {
 public:
  explicit Harness(Store& store, ServiceConfig config = TestConfig(), GameService::OffloadFunction offload = {})
      : m_Service(
            std::move(config), store,
            [this](ConnectionId conn, std::string text) { m_Inbox[conn].push_back(WebSockClient::TagParser::Parser(text)); },
            std::move(offload)) {}

  GameService& Service() { return m_Service; }

  // Sends a request built like the client builds it: protocol first, then the tags in order.
  void Send(ConnectionId conn, const std::string& protocol, const Tags& tags = {}) {
    WebSockClient::TagNode request;
    request.AddChild("protocol", protocol);
    for (const auto& [name, value] : tags) request.AddChild(name, value);
    SendText(conn, request.GetString());
  }
  void SendText(ConnectionId conn, const std::string& text) {
    m_Service.Open(conn);
    m_Service.Handle(conn, *WebSockClient::TagParser::Parser(text));
  }

  // The oldest reply of `protocol` to `conn`; null (and a test failure) when there is none.
  std::shared_ptr<WebSockClient::TagNode> Take(ConnectionId conn, const std::string& protocol) {
    auto& box = m_Inbox[conn];
    for (auto it = box.begin(); it != box.end(); ++it) {
      if ((*it)->GetNodeValue("protocol") == protocol) {
        auto node = *it;
        box.erase(it);
        return node;
      }
    }
    ADD_FAILURE() << "no " << protocol << " reply for conn " << conn;
    return std::make_shared<WebSockClient::TagNode>();
  }
  std::string Result(ConnectionId conn, const std::string& protocol) {
    return Take(conn, protocol)->GetNodeValue("result").value_or("(none)");
  }
  // A request and the result text of its reply.
  std::string Ask(ConnectionId conn, const std::string& protocol, const Tags& tags = {}) {
    Send(conn, protocol, tags);
    return Result(conn, ReplyName(protocol));
  }
  // Registrations of both forms are answered as "userregister".
  static std::string ReplyName(const std::string& protocol) {
    return protocol == "userregister2" ? "userregister" : protocol;
  }
  std::shared_ptr<WebSockClient::TagNode> Reply(ConnectionId conn, const std::string& protocol, const Tags& tags = {}) {
    Send(conn, protocol, tags);
    return Take(conn, protocol);
  }
  size_t Pending(ConnectionId conn) { return m_Inbox[conn].size(); }
  void Drop(ConnectionId conn) { m_Inbox[conn].clear(); }

  // Registers and logs in on `conn`; returns the user index.
  UserId Join(ConnectionId conn, const std::string& id, const std::string& nick = "") {
    const std::string name = nick.empty() ? id + "N" : nick;
    EXPECT_EQ(Ask(conn, "userregister2", {{"id", id}, {"pass", "secret-" + id}, {"nick", name}, {"name", "Test"},
                                          {"phone", "99"}, {"clientdvn", "mn"}}),
              "success");
    auto reply = Reply(conn, "login2", {{"id", id}, {"pass", "secret-" + id}, {"clientdvn", "mn"}});
    EXPECT_EQ(reply->GetNodeValue("result"), "success");
    return std::stoi(reply->GetNodeValue("useridx").value_or("-1"));
  }

  // Enters the room and shows its table once, as a client does: the player is dealt in from the
  // next hand.
  void Sit(ConnectionId conn, int room) {
    const std::string idx = std::to_string(room);
    EXPECT_EQ(Reply(conn, "roomin", {{"idx", idx}})->GetNodeValue("idx"), idx);
    Reply(conn, "gamedata", {{"idx", idx}});
  }

  void Advance(Duration dt) { m_Service.Advance(dt); }

 private:
  std::map<ConnectionId, std::deque<std::shared_ptr<WebSockClient::TagNode>>> m_Inbox;
  GameService m_Service;
};

inline std::string Value(const std::shared_ptr<WebSockClient::TagNode>& node, const std::string& tag) {
  return node ? node->GetNodeValue(tag).value_or("(none)") : "(null)";
}

}  // namespace devserver::testing
