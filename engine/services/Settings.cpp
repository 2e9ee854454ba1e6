/*
 * Keeps string settings as a JSON object in memory, loaded once by the FileSettings constructor;
 * lookups read that copy, and a change rewrites the whole file through WriteFileAtomically.
 * SetAside tries to move a damaged or oversized file out of the way, and the settings then start
 * empty. Numbers are stored as text and parsed again by GetInt. Nothing here locks, so one
 * instance must not be used from several threads at once.
 */
#include "engine/services/Settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Log.h"

namespace engine {

// The whole text must be a number in range: "42" gives 42, while "42x", " 42", "+42", an empty
// text or a value too big for long long gives the fallback.
long long Settings::GetInt(const std::string& key, long long fallback) const {
  const auto s = GetString(key);
  if (!s) return fallback;
  long long v = 0;
  const auto [end, ec] = std::from_chars(s->data(), s->data() + s->size(), v);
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

// write may take only part of the data, so the loop goes on after the bytes already done; a call
// interrupted by a signal is repeated.
bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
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
  // The temporary file sits beside the target because rename replaces atomically only within one
  // filesystem. O_TRUNC below drops whatever an interrupted run left in it.
  const std::string temp = path + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    Log::Error("Cannot write " + temp + ": " + std::strerror(errno));
    return false;
  }
  // The data must be on disk before the rename; otherwise a crash could leave the final name on an
  // empty or partial file.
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

// Defined here because the header only forward-declares the JSON type, and destroying the
// unique_ptr needs it complete.
FileSettings::~FileSettings() = default;

FileSettings::FileSettings(std::string path)
    : m_Path(std::move(path)), m_Values(std::make_unique<nlohmann::ordered_json>(nlohmann::ordered_json::object())) {
  std::error_code ec;
  if (!std::filesystem::exists(m_Path, ec)) return;  // first run
  const std::uintmax_t size = std::filesystem::file_size(m_Path, ec);
  // A file of exactly 1048576 bytes is still read. When the size cannot be had, the open below
  // decides.
  if (!ec && size > kMaxFileSize) {
    SetAside(std::to_string(size) + " bytes, more than settings ever need");
    return;
  }
  std::ifstream in(m_Path, std::ios::binary);
  if (!in) {
    Log::Error("Settings file " + m_Path + " cannot be read; starting with empty settings this run");
    return;  // not damaged, maybe only unreadable now: left where it is
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  try {
    auto json = nlohmann::ordered_json::parse(buffer.str());
    // "[1]" is valid JSON, but the key lookups need an object. Throwing here sends it the same way
    // as a parse error, before m_Values is touched.
    if (!json.is_object()) throw std::runtime_error("not an object");
    *m_Values = std::move(json);
  } catch (const std::exception& e) {
    SetAside(e.what());
  }
}

void FileSettings::SetAside(const std::string& why) {
  // A name with the time in it, so a second damaged start keeps the first copy too.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string target = m_Path + ".bad-" + stamp;
  std::error_code ec;
  // rename would silently replace an existing file, so a further copy within the same second gets
  // "-2", then "-3".
  for (int n = 2; std::filesystem::exists(target, ec); ++n) target = m_Path + ".bad-" + stamp + "-" + std::to_string(n);
  std::filesystem::rename(m_Path, target, ec);
  if (ec) {
    Log::Error("Settings file " + m_Path + " is unreadable (" + why + ") and cannot be set aside (" + ec.message() +
               "); starting with empty settings");
    return;
  }
  Log::Error("Settings file " + m_Path + " is unreadable (" + why + "); kept as " + target +
             ", starting with empty settings");
  m_SetAside = target;
  *m_Values = nlohmann::ordered_json::object();
}

std::optional<std::string> FileSettings::GetString(const std::string& key) const {
  auto it = m_Values->find(key);
  if (it == m_Values->end()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  // insert reports true only when the key is new to the set, which limits the log to one line per
  // key however often it is read.
  if (m_ToldWrongType.insert(key).second) {
    Log::Error("Settings: \"" + key + "\" holds " + std::string(it->type_name()) +
               ", not a text; read as not set and left as it is");
  }
  return std::nullopt;
}

void FileSettings::SetString(const std::string& key, const std::string& value) {
  auto it = m_Values->find(key);
  // Storing the same text again costs no disk write. A JSON number 5 is not equal to the text "5",
  // so it is replaced and written.
  if (it != m_Values->end() && it->is_string() && it->get_ref<const std::string&>() == value) return;
  (*m_Values)[key] = value;
  m_ToldWrongType.erase(key);
  Write();
}

void FileSettings::DeleteKey(const std::string& key) {
  // erase returns how many entries went, so deleting an absent key leaves the file alone.
  if (m_Values->erase(key)) Write();
}

void FileSettings::Write() const {
  // Invalid UTF-8 in a value is replaced rather than failing the whole write.
  WriteFileAtomically(m_Path, m_Values->dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

}  // namespace engine
