/*
 * Keeps secrets in a map; while isAvailable is false, Store and Lookup leave it untouched, so
 * earlier entries show again once the flag is back.
 */
#include "engine/services/CredentialStore.h"

namespace engine {

bool MemoryCredentialStore::Store(const std::string& key, const std::string& secret) {
  if (!isAvailable) return false;
  if (secret.empty()) {
    Clear(key);
  } else {
    m_Secrets[key] = secret;
  }
  return true;
}

std::optional<std::string> MemoryCredentialStore::Lookup(const std::string& key) {
  if (!isAvailable) return std::nullopt;
  auto it = m_Secrets.find(key);
  if (it == m_Secrets.end()) return std::nullopt;
  return it->second;
}

}  // namespace engine
