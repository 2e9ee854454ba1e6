/*
 * Ties each scene name to the function that builds it. Builders that need settings are wrapped in
 * lambdas holding their own copies, so the caller's arguments need not outlive this call.
 */
#include "scenes/Scenes.h"

#include "scenes/HandLogPanel.h"
#include "scenes/Table.h"

namespace scenes {

void RegisterAll(engine::SceneManager& manager, const WebSockClient::Config& config, const std::string& dataDir) {
  manager.Register(kStartScene, [config](engine::Scene& scene) { BuildIntro(scene, config); });
  manager.Register(kTitleScene, BuildTitle);
  manager.Register(kChannelScene, [config](engine::Scene& scene) { BuildChannel(scene, config); });
  manager.Register(kLobbyScene, BuildLobby);
  manager.Register(kShopScene, BuildShop);
  manager.Register(kTitleWmScene, BuildTitle);
  // An empty dataDir stays empty instead of becoming "/hands" at the filesystem root.
  const std::string handsDir = dataDir.empty() ? std::string() : dataDir + "/hands";
  manager.Register(kTableScene, [handsDir](engine::Scene& scene) {
    BuildTable(scene, handsDir);
    AttachHandFiles(scene, handsDir);
  });
}

}  // namespace scenes
