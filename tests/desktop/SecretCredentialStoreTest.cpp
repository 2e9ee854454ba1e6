// The secret-service store against a real service, where one is reachable: run under
// scripts/with-session-bus for a private bus with an unlocked keyring. Elsewhere it skips.

#include "engine/desktop/SecretCredentialStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/Log.h"

using namespace engine;

namespace {

// A schema of its own, so a developer's real keyring never sees the client's own items touched.
SecretCredentialStoreOptions TestSchema(const std::string& name = "org.tamblor.Credentials.Test") {
  SecretCredentialStoreOptions o;
  o.schemaName = name;
  return o;
}

TEST(SecretCredentialStore, StoreLookupOverwriteAndClearAgainstTheRealService) {
  LogCapture log;
  SecretCredentialStore store(TestSchema());
  if (!store.available()) GTEST_SKIP() << "no secret service reachable; run under scripts/with-session-bus";
  const std::string key = "LoginPass-" + std::to_string(getpid());
  const std::string other = key + "-other";

  EXPECT_EQ(store.Lookup(key), std::nullopt);
  ASSERT_TRUE(store.Store(key, "first secret"));
  ASSERT_TRUE(store.Store(other, "other"));
  EXPECT_EQ(store.Lookup(key), "first secret");
  // Kept by the service, not by this object.
  EXPECT_EQ(SecretCredentialStore(TestSchema()).Lookup(key), "first secret");
  // The schema is part of the item's identity.
  EXPECT_EQ(SecretCredentialStore(TestSchema("org.tamblor.Credentials.Elsewhere")).Lookup(key), std::nullopt);

  ASSERT_TRUE(store.Store(key, "second, with ünïcödé"));
  EXPECT_EQ(store.Lookup(key), "second, with ünïcödé");
  store.Clear(key);
  EXPECT_EQ(store.Lookup(key), std::nullopt);
  EXPECT_EQ(store.Lookup(other), "other");
  EXPECT_TRUE(store.Store(other, ""));  // an empty secret clears
  EXPECT_EQ(store.Lookup(other), std::nullopt);
  store.Clear(other);  // nothing left to clear: no failure

  EXPECT_TRUE(store.available());
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
