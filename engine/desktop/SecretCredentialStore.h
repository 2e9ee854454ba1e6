#pragma once
// The CredentialStore on the desktop secret service (libsecret over the D-Bus session bus), one
// item per key under its own schema. Every call to the service is bounded by a time-out: a bus
// that is absent, slow or waiting on an unlock prompt cannot hold the frame for long. When the
// service cannot be used, the store turns unavailable for the rest of the run and says so in one
// log line; it never falls back to a file.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/CredentialStore.h"

namespace engine {

struct SecretCredentialStoreOptions {
  std::string schemaName = "org.tamblor.Credentials";
  std::chrono::milliseconds timeout{3000};  // per call to the service
};

class SecretCredentialStore : public CredentialStore {
 public:
  explicit SecretCredentialStore(SecretCredentialStoreOptions options = {});
  ~SecretCredentialStore() override;
  SecretCredentialStore(const SecretCredentialStore&) = delete;
  SecretCredentialStore& operator=(const SecretCredentialStore&) = delete;

  // The first call of any of these connects to the service.
  bool available() override;
  bool Store(const std::string& key, const std::string& secret) override;
  std::optional<std::string> Lookup(const std::string& key) override;
  void Clear(const std::string& key) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_Impl;
};

}  // namespace engine
