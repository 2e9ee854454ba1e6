#pragma once
// Secrets the client keeps between runs (the "LoginPass" password), by key. The desktop backend
// is the system's secret service; there is never a plain-file fallback. Main thread only.

#include <map>
#include <optional>
#include <string>

namespace engine {

class CredentialStore {
 public:
  virtual ~CredentialStore() = default;

  // Whether secrets can be kept at all. When not, Store keeps nothing and returns false.
  virtual bool available() = 0;
  // Keeps `secret` under `key`, replacing what was there. An empty secret clears the key.
  virtual bool Store(const std::string& key, const std::string& secret) = 0;
  virtual std::optional<std::string> Lookup(const std::string& key) = 0;
  virtual void Clear(const std::string& key) = 0;
};

// For tests: keeps secrets in memory; `isAvailable = false` acts out a device without storage.
class MemoryCredentialStore : public CredentialStore {
 public:
  bool available() override { return isAvailable; }
  bool Store(const std::string& key, const std::string& secret) override;
  std::optional<std::string> Lookup(const std::string& key) override;
  void Clear(const std::string& key) override { m_Secrets.erase(key); }

  bool isAvailable = true;

 private:
  std::map<std::string, std::string> m_Secrets;
};

}  // namespace engine
