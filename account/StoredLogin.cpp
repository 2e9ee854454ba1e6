/*
 * Keeps the login between runs, split over two places: settings hold the id, the server host and
 * the name of the last written entry, while the credential store holds the password.
 * SetLoginServer has to run before ReadStoredLogin or KeepLogin, since both build the entry name
 * from the stored host. The file also records which hosts were reached securely and finds the
 * client for scene scripts.
 */
#include "account/StoredLogin.h"

#include <algorithm>

#include "core/ClientObject.h"
#include "core/GameClient.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace account {

namespace {

const std::string kSecurePrefix{"SecureLink/"};

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Drops the scheme and everything from the first slash, question mark or hash, then lowercases. A
// port stays: "Host:81/a" gives "host:81". Input without a scheme is read from its start.
std::string HostOf(std::string_view url) {
  const size_t scheme = url.find("://");
  std::string_view rest = scheme == std::string_view::npos ? url : url.substr(scheme + 3);
  return Lower(rest.substr(0, rest.find_first_of("/?#")));
}

}  // namespace

// Gives "LoginPass/host/id". Changing this shape would leave passwords already stored under names
// no longer looked up.
std::string PassEntry(std::string_view server, std::string_view id) {
  return kLoginPassKey + "/" + std::string(server) + "/" + std::string(id);
}

void SetLoginServer(const std::string& addressPage) {
  engine::Engine::Current().settings().SetString(kLoginServerKey, HostOf(addressPage));
}

StoredLogin ReadStoredLogin() {
  engine::Engine& e = engine::Engine::Current();
  engine::CredentialStore& store = e.credentials();
  StoredLogin login;
  login.id = e.settings().GetString(kLoginIDKey, "");
  if (login.id.empty()) {
    // Logged out: the password goes with the id.
    if (const auto entry = e.settings().GetString(kLoginPassEntryKey)) {
      store.Clear(*entry);
      e.settings().DeleteKey(kLoginPassEntryKey);
    }
    return login;
  }
  const std::string entry = PassEntry(e.settings().GetString(kLoginServerKey, ""), login.id);
  login.pass = store.Lookup(entry).value_or("");
  // An empty stored password counts as none, so the older entry is tried.
  if (login.pass.empty()) {
    if (auto old = store.Lookup(kLoginPassKey); old && !old->empty()) {
      engine::Log::Debug("Stored login moved to its per-server entry");
      login.pass = *old;
      // The old entry is cleared only once the new one is stored. If storing fails, the password
      // is still returned for this run and the move is tried again at the next read.
      if (store.Store(entry, *old)) {
        store.Clear(kLoginPassKey);
        e.settings().SetString(kLoginPassEntryKey, entry);
      }
    }
  }
  return login;
}

void KeepLogin(const std::string& id, const std::string& pass) {
  engine::Engine& e = engine::Engine::Current();
  // The id is saved before the store is checked, so it is remembered even when the password cannot
  // be.
  e.settings().SetString(kLoginIDKey, id);
  engine::CredentialStore& store = e.credentials();
  if (!store.available()) {
    engine::Log::Debug("No credential store: the password is not kept, the next start logs in on the title screen");
    return;
  }
  const std::string entry = PassEntry(e.settings().GetString(kLoginServerKey, ""), id);
  // Another account's password on this install is not kept once this one logged in.
  if (const auto last = e.settings().GetString(kLoginPassEntryKey); last && *last != entry) store.Clear(*last);
  if (!store.Store(entry, pass)) {
    engine::Log::Debug("The credential store did not keep the password: the next start logs in on the title screen");
    return;
  }
  // Written only after the store accepted the password.
  e.settings().SetString(kLoginPassEntryKey, entry);
}

// A host without a record reads as false. Both functions lowercase the host but do not trim it, so
// callers must pass the same form, with or without a port, to each.
bool SpokeSecure(std::string_view host) {
  return engine::Engine::Current().settings().GetString(kSecurePrefix + Lower(host), "") == "t";
}

void RememberSecure(std::string_view host) {
  engine::Engine::Current().settings().SetString(kSecurePrefix + Lower(host), "t");
}

WebSockClient::GameClient& SceneClient() {
  // Looked up rather than made: a title scene opened on its own (tests, tools) gets no driver.
  if (auto* driver = engine::FindObjectOfType<WebSockClient::ClientObject>(true)) {
    // A driver that has no client yet falls through to the program's instance.
    if (driver->m_Client) return *driver->m_Client;
  }
  return WebSockClient::GameClient::Instance();
}

}  // namespace account
