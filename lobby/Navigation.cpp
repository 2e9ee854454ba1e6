/*
 * Moves between scenes and clears the login on the way out. Loading first checks that the scene is
 * registered, so callers can use the returned bool to stay where they are.
 */
#include "lobby/Navigation.h"

#include "account/LoginSession.h"
#include "core/GameClient.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace lobby {

bool LoadSceneIfAvailable(const std::string& name, bool async) {
  engine::SceneManager& scenes = engine::Engine::Current().scenes();
  if (!scenes.IsRegistered(name)) {
    engine::Log::Debug("Scene " + name + " is not available in this build");
    return false;
  }
  if (async) {
    scenes.LoadSceneAsync(name);
  } else {
    scenes.LoadScene(name);
  }
  return true;
}

void ForgetStoredLogin() {
  // Touches the setting and the credential only; LogOut() empties the session itself.
  engine::Engine& e = engine::Engine::Current();
  e.settings().SetString("LoginID", "");
  e.credentials().Clear("LoginPass");
}

void LogOut(WebSockClient::GameClient* client) {
  if (client) client->Disconnect();
  LoginSession::Instance().Init();
  ForgetStoredLogin();
}

}  // namespace lobby
