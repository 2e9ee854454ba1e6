#include "scenes/Scenes.h"

#include "scenes/Table.h"

namespace scenes {

void RegisterAll(engine::SceneManager& manager, const WebSockClient::Config& config) {
  manager.Register(kStartScene, [config](engine::Scene& scene) { BuildIntro(scene, config); });
  manager.Register(kTitleScene, BuildTitle);
  manager.Register(kChannelScene, [config](engine::Scene& scene) { BuildChannel(scene, config); });
  manager.Register(kLobbyScene, BuildLobby);
  manager.Register(kShopScene, BuildShop);
  manager.Register(kTitleWmScene, BuildTitle);
  manager.Register(kTableScene, BuildTable);
}

}  // namespace scenes
