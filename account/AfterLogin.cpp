#include "account/AfterLogin.h"

#include <exception>
#include <optional>

#include "core/GameClient.h"
#include "core/PlayerInfo.h"
#include "core/ProtocolTag.h"
#include "core/ReplyWait.h"
#include "engine/Log.h"

namespace account {

using WebSockClient::GameClient;
using WebSockClient::PlayerInfo;
using WebSockClient::ProtocolTag;
using WebSockClient::WaitForReply;
using WebSockClient::WaitResult;

engine::Routine LoadPlayerAfterLogin(GameClient& client, std::int32_t userIdx, std::function<bool()> stillOn,
                                     bool& done) {
  done = false;
  GameClient::Send_UserInfo(userIdx);
  std::optional<GameClient::RecvNode> reply;
  WaitResult waited;
  co_await WaitForReply(client, ProtocolTag::UserInfo, reply, waited, stillOn);
  if (waited == WaitResult::Stopped) co_return;
  // No record in time: the login stands, as for a failed reply; the screens after it refresh it.
  if (reply) {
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
  }

  // A deposit account left from an earlier login on this connection must not end the wait.
  PlayerInfo::DepositAccount.reset();
  GameClient::Send_GetDepositAccount();
  std::function<bool()> hasAccount = [] { return PlayerInfo::DepositAccount.has_value(); };
  co_await WaitForReply(ProtocolTag::DepositAccount, hasAccount, waited, stillOn);
  if (waited == WaitResult::Stopped) co_return;
  // Without an answer in time the login still stands: the channel screen opens without it.
  done = true;
}

}  // namespace account
