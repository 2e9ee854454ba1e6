/*
 * Splits the kept login between the engine's settings (id) and its credential store (password), so
 * a caller must expect an id with an empty password, and picks the client that scene scripts talk
 * through.
 */
#include "account/StoredLogin.h"

#include "core/ClientObject.h"
#include "core/GameClient.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace account {

StoredLogin ReadStoredLogin() {
  engine::Engine& e = engine::Engine::Current();
  StoredLogin login;
  login.id = e.settings().GetString(kLoginIDKey, "");
  login.pass = e.credentials().Lookup(kLoginPassKey).value_or("");
  return login;
}

void KeepLogin(const std::string& id, const std::string& pass) {
  engine::Engine& e = engine::Engine::Current();
  // Written before the store is tested, so the id is kept even when the password cannot be.
  e.settings().SetString(kLoginIDKey, id);
  engine::CredentialStore& store = e.credentials();
  if (!store.available()) {
    engine::Log::Debug("No credential store: the password is not kept, the next start logs in on the title screen");
    return;
  }
  if (!store.Store(kLoginPassKey, pass)) {
    engine::Log::Debug("The credential store did not keep the password: the next start logs in on the title screen");
  }
}

WebSockClient::GameClient& SceneClient() {
  // Looked up rather than made: a title scene opened on its own (tests, tools) gets no driver.
  if (auto* driver = engine::FindObjectOfType<WebSockClient::ClientObject>(true)) {
    // A driver that has no client yet falls through to the program's own.
    if (driver->m_Client) return *driver->m_Client;
  }
  return WebSockClient::GameClient::Instance();
}

}  // namespace account
