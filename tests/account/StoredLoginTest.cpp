// The stored login's password entry: one per address page host and login id, so installs and
// accounts sharing one desktop secret store keep their own; the old single entry moves once.

#include <gtest/gtest.h>

#include <memory>

#include "account/StoredLogin.h"
#include "engine/Engine.h"
#include "engine/services/CredentialStore.h"
#include "engine/services/Settings.h"

namespace {

// The desktop session's one secret store, seen by several installs.
struct SharedStore : engine::CredentialStore {
  explicit SharedStore(engine::MemoryCredentialStore& s) : store(s) {}
  bool available() override { return true; }
  bool Store(const std::string& k, const std::string& v) override { return store.Store(k, v); }
  std::optional<std::string> Lookup(const std::string& k) override { return store.Lookup(k); }
  void Clear(const std::string& k) override { store.Clear(k); }
  engine::MemoryCredentialStore& store;
};

// One data directory's settings.
struct SharedSettings : engine::Settings {
  explicit SharedSettings(engine::MemorySettings& s) : settings(s) {}
  std::optional<std::string> GetString(const std::string& k) const override { return settings.GetString(k); }
  void SetString(const std::string& k, const std::string& v) override { settings.SetString(k, v); }
  void DeleteKey(const std::string& k) override { settings.DeleteKey(k); }
  using Settings::GetString;
  engine::MemorySettings& settings;
};

// One data directory with its own address page, over the desktop's one secret store. Each run
// of the client is an engine of its own.
struct Install {
  engine::MemoryCredentialStore& desktop;
  std::string addressPage;
  engine::MemorySettings kept;
  std::unique_ptr<engine::Engine> Run() {
    engine::Services services;
    services.settings = std::make_unique<SharedSettings>(kept);
    services.credentials = std::make_unique<SharedStore>(desktop);
    auto e = std::make_unique<engine::Engine>(std::move(services));
    account::SetLoginServer(addressPage);
    return e;
  }
};

TEST(StoredLogin, InstallsAndAccountsSharingOneSecretStoreKeepTheirOwnPasswords) {
  engine::MemoryCredentialStore desktop;
  Install a{desktop, "https://pages.example/servers.txt"};
  Install b{desktop, "https://pages.example/servers.txt"};
  Install c{desktop, "https://other.example:8443/list.txt"};
  const struct {
    Install* install;
    const char* id;
    const char* pass;
  } logins[] = {{&a, "alice", "pw-a"}, {&b, "bold", "pw-b"}, {&c, "alice", "pw-c"}};
  for (const auto& l : logins) {
    const auto run = l.install->Run();
    account::KeepLogin(l.id, l.pass);
  }
  for (const auto& l : logins) {
    SCOPED_TRACE(l.pass);
    const auto run = l.install->Run();
    const account::StoredLogin read = account::ReadStoredLogin();
    EXPECT_EQ(read.id, l.id);
    EXPECT_EQ(read.pass, l.pass);
  }
  EXPECT_EQ(desktop.Lookup("LoginPass/other.example:8443/alice"), "pw-c");
}

TEST(StoredLogin, AnEntryInTheOldShapeIsReadOnceAndMoved) {
  engine::MemoryCredentialStore desktop;
  Install a{desktop, "https://pages.example/servers.txt"};
  const auto run = a.Run();
  a.kept.SetString("LoginID", "alice");
  desktop.Store("LoginPass", "pw-old");
  EXPECT_EQ(account::ReadStoredLogin().pass, "pw-old");
  EXPECT_EQ(desktop.Lookup("LoginPass"), std::nullopt);
  EXPECT_EQ(desktop.Lookup("LoginPass/pages.example/alice"), "pw-old");
  EXPECT_EQ(account::ReadStoredLogin().pass, "pw-old");
}

// The log-out empties "LoginID" (and clears the old entry name only); the start scene that
// follows at once reads the stored login and drops the password with it.
TEST(StoredLogin, AfterALogOutThePasswordEntryIsRemoved) {
  engine::MemoryCredentialStore desktop;
  Install a{desktop, "https://pages.example/servers.txt"};
  const auto run = a.Run();
  account::KeepLogin("alice", "pw-a");
  a.kept.SetString("LoginID", "");
  desktop.Clear("LoginPass");
  const account::StoredLogin read = account::ReadStoredLogin();
  EXPECT_TRUE(read.id.empty());
  EXPECT_TRUE(read.pass.empty());
  EXPECT_EQ(desktop.Lookup("LoginPass/pages.example/alice"), std::nullopt);
  // Another account logging in on this install replaces the first one's entry.
  account::KeepLogin("alice", "pw-a");
  account::KeepLogin("bold", "pw-b");
  EXPECT_EQ(desktop.Lookup("LoginPass/pages.example/alice"), std::nullopt);
  EXPECT_EQ(desktop.Lookup("LoginPass/pages.example/bold"), "pw-b");
}

}  // namespace
