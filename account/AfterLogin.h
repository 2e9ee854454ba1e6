#pragma once
// The steps both login flows take once the server accepted a login: ask for the player's record
// and store it, then ask for the operator's deposit account and wait until it is there (every
// login waits for it before the channel screen opens).

#include <cstdint>
#include <functional>

#include "engine/Routine.h"

namespace WebSockClient {
class GameClient;
}

namespace account {

// Polls `client` once per frame. `stillOn` is asked on every frame of the waits; when it answers
// false the routine ends early and `done` stays false. On reaching the end `done` is true.
engine::Routine LoadPlayerAfterLogin(WebSockClient::GameClient& client, std::int32_t userIdx,
                                     std::function<bool()> stillOn, bool& done);

}  // namespace account
