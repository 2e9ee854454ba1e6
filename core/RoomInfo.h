#pragma once
// One room as the server describes it in a `roominfo` reply.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameClient.h"
#include "core/PlayerInfo.h"

namespace WebSockClient {

class GameClient::RoomInfo {
 public:
  std::int32_t RoomIdx = 0;
  std::optional<std::string> RoomName;
  std::int32_t BlindType = 0;  // 0 to 4
  std::int32_t UserCou = 0;
  // One entry per seat in seat order; null for an empty seat. An occupied seat's record holds
  // only UserIdx, UserNick, Avatar and Money.
  std::vector<std::shared_ptr<UserInfo>> Memeber;
};

}  // namespace WebSockClient
