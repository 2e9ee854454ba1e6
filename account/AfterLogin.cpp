#include "account/AfterLogin.h"

#include <exception>
#include <optional>

#include "core/GameClient.h"
#include "core/PlayerInfo.h"
#include "core/ProtocolTag.h"
#include "engine/Log.h"

namespace account {

using WebSockClient::GameClient;
using WebSockClient::PlayerInfo;
using WebSockClient::ProtocolTag;

engine::Routine LoadPlayerAfterLogin(GameClient& client, std::int32_t userIdx, std::function<bool()> stillOn,
                                     bool& done) {
  done = false;
  GameClient::Send_UserInfo(userIdx);
  std::optional<GameClient::RecvNode> reply;
  while (!(reply = client.PopRecvData(ProtocolTag::UserInfo))) {
    if (!stillOn()) co_return;
    co_await engine::NextFrame();
  }
  try {
    GameClient::UserInfoRecvData info = GameClient::sOnUserInfo(*reply->data);
    if (info.info) {
      PlayerInfo::Player = std::move(info.info);
    } else {
      // The login stands; the screens after it refresh the record on their own.
      engine::Log::Debug("userinfo result=" + info.result);
    }
  } catch (const std::exception& e) {
    engine::Log::Debug(std::string("userinfo - ") + e.what());
  }

  // A deposit account left from an earlier login on this connection must not end the wait.
  PlayerInfo::DepositAccount.reset();
  GameClient::Send_GetDepositAccount();
  while (!PlayerInfo::DepositAccount) {
    if (!stillOn()) co_return;
    co_await engine::NextFrame();
  }
  done = true;
}

}  // namespace account
