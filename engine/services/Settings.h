#pragma once
// Persistent key-value settings. The file backend keeps them as one JSON object in the data
// directory and rewrites it atomically on every change (temporary file, fsync, rename), so a crash
// mid-write leaves the previous contents whole.

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>

namespace engine {

class Settings {
 public:
  virtual ~Settings() = default;
  virtual std::optional<std::string> GetString(const std::string& key) const = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual void DeleteKey(const std::string& key) = 0;

  bool HasKey(const std::string& key) const { return GetString(key).has_value(); }
  std::string GetString(const std::string& key, const std::string& fallback) const {
    return GetString(key).value_or(fallback);
  }
  // The stored number, or fallback when absent or not a whole number.
  long long GetInt(const std::string& key, long long fallback = 0) const;
  void SetInt(const std::string& key, long long value) { SetString(key, std::to_string(value)); }
  // Where a damaged settings file was moved at start-up; none when nothing was set aside.
  virtual std::optional<std::string> setAside() const { return std::nullopt; }
};

// For tests: lives in memory only.
class MemorySettings : public Settings {
 public:
  std::optional<std::string> GetString(const std::string& key) const override;
  void SetString(const std::string& key, const std::string& value) override;
  void DeleteKey(const std::string& key) override;
  using Settings::GetString;

 private:
  std::map<std::string, std::string> m_Values;
};

class FileSettings : public Settings {
 public:
  // A file bigger than this is not read: it is set aside like a damaged one.
  static constexpr std::uintmax_t kMaxFileSize = 1 << 20;

  // Reads `path` when it exists. A file that is not a JSON object, or is over kMaxFileSize, is
  // logged and moved to path + ".bad-" + the local time (never over an earlier copy), and the
  // settings start empty. Whatever the file holds is written back as it was: keys this version
  // does not know and values that are not texts (those read as absent, with one log line).
  explicit FileSettings(std::string path);
  ~FileSettings() override;
  std::optional<std::string> GetString(const std::string& key) const override;
  void SetString(const std::string& key, const std::string& value) override;
  void DeleteKey(const std::string& key) override;
  using Settings::GetString;
  std::optional<std::string> setAside() const override { return m_SetAside; }
  const std::string& path() const { return m_Path; }

 private:
  void Write() const;
  void SetAside(const std::string& why);
  std::string m_Path;
  std::unique_ptr<nlohmann::ordered_json> m_Values;  // always an object
  std::optional<std::string> m_SetAside;
  mutable std::set<std::string> m_ToldWrongType;  // keys already logged as not a text
};

// Writes `contents` to `path` so that the file is either the old or the new contents, never a
// mix: temporary file beside it, fsync, rename, fsync of the directory. Returns false (and logs)
// on failure, leaving the old file.
bool WriteFileAtomically(const std::string& path, const std::string& contents);

}  // namespace engine
