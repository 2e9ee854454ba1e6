#pragma once
// Every scene of the client: a builder per scene, registered by name. Each scene has one root
// object "Canvas" stretched over the portrait canvas; automation and tests find objects by their
// paths of names from there ("Canvas/StatusText").

#include <string>

#include "core/Config.h"
#include "engine/SceneManager.h"

namespace scenes {

inline constexpr const char* kStartScene = "0_Intro";
inline constexpr const char* kTitleScene = "1_Title";
inline constexpr const char* kChannelScene = "2_1Channel";
inline constexpr const char* kLobbyScene = "3_LobbyHoldem";
inline constexpr const char* kShopScene = "2_2Shop";
// The second title scene, where the avatar catalogue's download button leads: the same screen.
inline constexpr const char* kTitleWmScene = "1_Title_wm";

// The scenes that talk to servers take their endpoints from `config` (copied into each builder).
// The table keeps its hand files under `dataDir` ("hands/"); without one it keeps none.
void RegisterAll(engine::SceneManager& scenes, const WebSockClient::Config& config, const std::string& dataDir = {});

// The start scene: felt, emblem, title ribbon, a spinner and the status text, and the start-up
// script that finds a server on the address page of `config` and logs in.
void BuildIntro(engine::Scene& scene, const WebSockClient::Config& config);
// Dims the table scene under a cover with the reconnect banner and reconnects from there (see
// Intro); a cover already there is left as it is. Always true.
inline constexpr const char* kOutageCover = "OutageCover";
bool CoverOutage(engine::Scene& table, const WebSockClient::Config& config);

// The title screen: log in, sign up or leave.
void BuildTitle(engine::Scene& scene);

// The channel screen (main menu after login): player panel, hold'em and shop, notice, update
// and exit dialogs, with the version and notice pages of `config`.
void BuildChannel(engine::Scene& scene, const WebSockClient::Config& config);

// The room list: pages of rooms to swipe through, the create-room dialog, the way to the table.
void BuildLobby(engine::Scene& scene);

// The avatar shop: a sideways strip of avatars with prices and bonuses, and the buy panel.
void BuildShop(engine::Scene& scene);

}  // namespace scenes
