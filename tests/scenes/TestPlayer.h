#pragma once
// The logged-in player the menu screens expect, for the scene tests, and the clean slate after.

#include <cstdint>
#include <memory>

#include "account/LoginSession.h"
#include "core/GameClient.h"
#include "core/PlayerInfo.h"

namespace scenetest {

// Player "abc" (index 7) with 50,000,000 in the wallet and `bank` in the bank.
inline void SignInTestPlayer(std::int64_t bank = 0) {
  WebSockClient::PlayerInfo::ZeroSet();
  LoginSession::Instance().Init();
  LoginSession::Instance().m_LoginID = "abc";
  WebSockClient::PlayerInfo::Player = std::make_shared<WebSockClient::UserInfo>();
  WebSockClient::PlayerInfo::Player->UserIdx = 7;
  WebSockClient::PlayerInfo::Player->Money = 50'000'000;
  WebSockClient::PlayerInfo::Player->Bank = bank;
}

inline void SignOutTestPlayer() {
  WebSockClient::GameClient::Instance().ClearRecvData();
  WebSockClient::PlayerInfo::ZeroSet();
  LoginSession::Instance().Init();
}

}  // namespace scenetest
