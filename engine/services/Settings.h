#pragma once
// Persistent key-value settings. The file backend keeps them as one JSON object in the data
// directory and rewrites it atomically on every change (temporary file, fsync, rename), so a crash
// mid-write leaves the previous contents whole.

#include <map>
#include <optional>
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
  // Reads `path` when it exists. A malformed file is logged, set aside as path + ".bad", and the
  // settings start empty.
  explicit FileSettings(std::string path);
  std::optional<std::string> GetString(const std::string& key) const override;
  void SetString(const std::string& key, const std::string& value) override;
  void DeleteKey(const std::string& key) override;
  using Settings::GetString;
  const std::string& path() const { return m_Path; }

 private:
  void Write() const;
  std::string m_Path;
  std::map<std::string, std::string> m_Values;
};

// Writes `contents` to `path` so that the file is either the old or the new contents, never a
// mix: temporary file beside it, fsync, rename, fsync of the directory. Returns false (and logs)
// on failure, leaving the old file.
bool WriteFileAtomically(const std::string& path, const std::string& contents);

}  // namespace engine
