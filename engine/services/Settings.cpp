/*
 * Keeps string settings by key, in memory or in a file holding one JSON object. FileSettings reads
 * its file once, in the constructor; lookups then come from m_Values, and each real change
 * rewrites the whole file through WriteFileAtomically. That fills and syncs a temporary file
 * beside the target before renaming it into place, so a failed write leaves the old contents
 * standing.
 */
#include "engine/services/Settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Log.h"

namespace engine {

long long Settings::GetInt(const std::string& key, long long fallback) const {
  const auto s = GetString(key);
  if (!s) return fallback;
  long long v = 0;
  const auto [end, ec] = std::from_chars(s->data(), s->data() + s->size(), v);
  // The whole string must be a number in range: "12" gives 12, while "12px", " 5", "+5", an empty
  // string or an overflow gives the fallback.
  return ec == std::errc{} && end == s->data() + s->size() ? v : fallback;
}

std::optional<std::string> MemorySettings::GetString(const std::string& key) const {
  auto it = m_Values.find(key);
  if (it == m_Values.end()) return std::nullopt;
  return it->second;
}

void MemorySettings::SetString(const std::string& key, const std::string& value) { m_Values[key] = value; }
void MemorySettings::DeleteKey(const std::string& key) { m_Values.erase(key); }

namespace {

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    // write may take only part of the data, so the loop goes on from `done`.
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      // Interrupted by a signal before anything was written: try again.
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& contents) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // In the target's own directory, because rename cannot cross file systems. O_TRUNC below clears
  // what an interrupted run left there.
  const std::string temp = path + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    Log::Error("Cannot write " + temp + ": " + std::strerror(errno));
    return false;
  }
  // Synced before the rename; otherwise a crash could leave the final name pointing at data that
  // never reached the disk.
  const bool ok = WriteAll(fd, contents) && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
    Log::Error("Cannot write " + path + ": " + std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself must reach the disk too.
  const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
  if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

FileSettings::FileSettings(std::string path) : m_Path(std::move(path)) {
  std::ifstream in(m_Path, std::ios::binary);
  if (!in) return;  // first run
  std::stringstream buffer;
  buffer << in.rdbuf();
  try {
    const auto json = nlohmann::json::parse(buffer.str());
    if (!json.is_object()) throw std::runtime_error("not an object");
    for (const auto& [key, value] : json.items()) {
      // Values of other types are skipped, and so drop out of the file at the next Write().
      if (value.is_string()) m_Values[key] = value.get<std::string>();
    }
  } catch (const std::exception& e) {
    Log::Error("Settings file " + m_Path + " is unreadable (" + e.what() + "); starting with empty settings");
    std::error_code ec;
    // Moved aside so that the next Write() does not overwrite it; an earlier .bad file is
    // replaced.
    std::filesystem::rename(m_Path, m_Path + ".bad", ec);
    m_Values.clear();
  }
}

std::optional<std::string> FileSettings::GetString(const std::string& key) const {
  auto it = m_Values.find(key);
  if (it == m_Values.end()) return std::nullopt;
  return it->second;
}

void FileSettings::SetString(const std::string& key, const std::string& value) {
  auto it = m_Values.find(key);
  // An unchanged value costs no disk write or sync.
  if (it != m_Values.end() && it->second == value) return;
  m_Values[key] = value;
  Write();
}

void FileSettings::DeleteKey(const std::string& key) {
  if (m_Values.erase(key)) Write();
}

// Writes the full map, not just the change. If that fails, m_Values still holds the new value for
// this run, and the next change tries the whole map again.
void FileSettings::Write() const {
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [k, v] : m_Values) json[k] = v;
  // Invalid UTF-8 in a value is replaced rather than failing the whole write.
  WriteFileAtomically(m_Path, json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

}  // namespace engine
