#pragma once
// Which server addresses the start scene may hand the stored login to. A bare host:port line
// means plain ws, where the password travels in the clear: that is allowed only for this
// machine and for hosts the player's own config.json names. A server this install has once
// reached over wss is never reached over plain ws again (remembered with the stored login), so a
// forged address page cannot talk the client down.

#include <string>
#include <string_view>
#include <vector>

#include "core/Config.h"
#include "engine/net/WebSocketClient.h"

namespace account {

class LinkTrust {
 public:
  enum class Verdict {
    Allowed,
    ClearToRemote,  // plain ws to a host that is neither this machine nor in config.json
    Downgrade,      // plain ws to a host this install has spoken wss to
  };

  LinkTrust() = default;
  // `plainHosts`: hosts plain ws may go to besides this machine. `remoteForTest`: loopback
  // addresses to treat as another machine (tests only, so no test traffic leaves loopback).
  LinkTrust(std::vector<std::string> plainHosts, std::vector<std::string> remoteForTest);
  // The hosts of every address in `config`, and its test-only remote list.
  static LinkTrust FromConfig(const WebSockClient::Config& config);

  // Reads what was remembered beside the stored login (account::SpokeSecure).
  Verdict Check(const engine::net::WebSocketUrl& url) const;
  bool IsThisMachine(std::string_view host) const;

  // The log line and the status line for a refusal.
  static std::string LogText(Verdict verdict, const std::string& address);
  static std::string ScreenText(Verdict verdict, const std::string& host);

 private:
  std::vector<std::string> m_PlainHosts;
  std::vector<std::string> m_RemoteForTest;
};

}  // namespace account
