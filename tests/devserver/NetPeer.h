#pragma once
// A game-protocol peer for the server tests: speaks to the dev server the way the client does
// (raw DEFLATE both ways), and waits for replies by protocol, each wait bounded.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/TagNode.h"
#include "core/TagParser.h"
#include "engine/net/Deflate.h"
#include "engine/net/WebSocketClient.h"
#include "tests/devserver/ProtocolHarness.h"

namespace devserver::testing {

class NetPeer {
 public:
  using Node = std::shared_ptr<WebSockClient::TagNode>;
  static constexpr auto kWait = std::chrono::seconds(5);

  explicit NetPeer(std::uint16_t port) {
    m_Ws.onOpen = [this] { Set(m_Open); };
    m_Ws.onError = [this](const std::string&) { Set(m_Failed); };
    m_Ws.onClose = [this] { Set(m_Failed); };
    m_Ws.onMessage = [this](std::vector<std::uint8_t> payload) {
      const auto text = engine::net::Decompress(payload);
      auto root = WebSockClient::TagParser::Parser(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
      std::lock_guard lock(m_Lock);
      m_Inbox.push_back(std::move(root));
      m_Changed.notify_all();
    };
    m_Ws.Connect("ws://127.0.0.1:" + std::to_string(port) + "/");
    std::unique_lock lock(m_Lock);
    m_Changed.wait_for(lock, kWait, [this] { return m_Open || m_Failed; });
  }
  bool IsOpen() {
    std::lock_guard lock(m_Lock);
    return m_Open && !m_Failed;
  }

  void SendRaw(std::vector<std::uint8_t> bytes) { m_Ws.Send(std::move(bytes)); }
  void SendText(const std::string& text) {
    SendRaw(engine::net::Compress({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}));
  }
  void Send(const std::string& protocol, const Tags& tags = {}) {
    WebSockClient::TagNode request;
    request.AddChild("protocol", protocol);
    for (const auto& [name, value] : tags) request.AddChild(name, value);
    SendText(request.GetString());
  }
  // The oldest reply of `protocol`, waiting up to kWait; an empty node (and a failure) on time-out.
  Node Wait(const std::string& protocol) {
    std::unique_lock lock(m_Lock);
    Node found;
    m_Changed.wait_for(lock, kWait, [&] {
      for (auto it = m_Inbox.begin(); it != m_Inbox.end(); ++it) {
        if ((*it)->GetNodeValue("protocol") == protocol) {
          found = *it;
          m_Inbox.erase(it);
          return true;
        }
      }
      return false;
    });
    if (!found) {
      ADD_FAILURE() << "no " << protocol << " reply within the wait";
      return std::make_shared<WebSockClient::TagNode>();
    }
    return found;
  }
  Node Ask(const std::string& protocol, const Tags& tags = {}) {
    Send(protocol, tags);
    // Registrations of both forms are answered as "userregister".
    return Wait(protocol == "userregister2" ? "userregister" : protocol);
  }
  std::string Result(const std::string& protocol, const Tags& tags = {}) { return Value(Ask(protocol, tags), "result"); }

 private:
  void Set(bool& flag) {
    std::lock_guard lock(m_Lock);
    flag = true;
    m_Changed.notify_all();
  }
  std::mutex m_Lock;
  std::condition_variable m_Changed;
  std::deque<Node> m_Inbox;
  bool m_Open = false;
  bool m_Failed = false;
  engine::net::WebSocketClient m_Ws;  // last: its callbacks touch the members above
};


}  // namespace devserver::testing
