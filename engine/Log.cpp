/*
 * Sends a log line to standard error, to an optional file and to the registered captures. One
 * shared state holds these targets, and its mutex stays locked for a whole write, so lines from
 * different threads come out whole and in the same order everywhere. A capture guards its own
 * lines with a second mutex, which a write takes while holding the first; the reading methods take
 * only the second. Keep that order, or two threads could deadlock.
 */
#include "engine/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "engine/services/PrivateFiles.h"

namespace engine {

struct LogCapture::Impl {
  // Mutable so that the const readers can lock it.
  mutable std::mutex lock;
  std::vector<LogLine> lines;
};

namespace {

struct LogState {
  std::mutex lock;
  std::FILE* file = nullptr;
  bool echo = true;
  std::vector<LogCapture*> captures;
};

LogState& State() {
  // Built on first use, so code that logs during static initialisation finds it ready.
  static LogState state;
  return state;
}

// The local wall-clock time of a line, "HH:MM:SS.mmm", so a log can be read beside other logs.
std::string WallClock() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The part within the second: 61234 ms since the epoch gives 234.
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<int>(millis));
  return text;
}

}  // namespace

void Log::Debug(std::string_view text) { Write(LogLevel::Debug, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard guard(s.lock);
  const char* tag = level == LogLevel::Error ? "E " : "D ";
  const std::string time = s.echo || s.file ? WallClock() : std::string();
  if (s.echo) {
    // A string_view need not end in a null byte, so the length is passed as the precision.
    std::fprintf(stderr, "%s %s%.*s\n", time.c_str(), tag, static_cast<int>(text.size()), text.data());
  }
  if (s.file) {
    std::fprintf(s.file, "%s %s%.*s\n", time.c_str(), tag, static_cast<int>(text.size()), text.data());
    // Flushed per line, so the file is complete up to the last line if the process dies.
    std::fflush(s.file);
  }
  for (LogCapture* c : s.captures) c->Add(level, text);
}

bool Log::OpenFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard guard(s.lock);
  // The old file is closed before the new one is tried, so a failed open leaves no log file set.
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  // Owner-only: the lines name players and servers.
  const int fd = OpenPrivateFile(path, O_WRONLY | O_APPEND);
  if (fd < 0) return false;
  s.file = ::fdopen(fd, "a");
  // Until fdopen succeeds the descriptor is still ours to close; afterwards fclose does it.
  if (!s.file) ::close(fd);
  return s.file != nullptr;
}

void Log::CloseFile() {
  LogState& s = State();
  std::lock_guard guard(s.lock);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

void Log::SetEchoToStderr(bool echo) {
  LogState& s = State();
  std::lock_guard guard(s.lock);
  s.echo = echo;
}

LogCapture::LogCapture() : m_Impl(new Impl) {
  LogState& s = State();
  std::lock_guard guard(s.lock);
  s.captures.push_back(this);
}

LogCapture::~LogCapture() {
  {
    LogState& s = State();
    std::lock_guard guard(s.lock);
    // Unregistering under the state lock waits for a write in progress, so no thread can be inside
    // Add when m_Impl is deleted.
    std::erase(s.captures, this);
  }
  delete m_Impl;
}

void LogCapture::Add(LogLevel level, std::string_view text) {
  std::lock_guard guard(m_Impl->lock);
  m_Impl->lines.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard guard(m_Impl->lock);
  // Returns a copy made under the lock, so the caller can walk it while other threads go on
  // logging.
  return m_Impl->lines;
}

std::vector<std::string> LogCapture::Texts() const {
  std::vector<std::string> out;
  for (const LogLine& l : Lines()) out.push_back(l.text);
  return out;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

size_t LogCapture::Count(std::string_view text) const {
  std::lock_guard guard(m_Impl->lock);
  return static_cast<size_t>(std::count_if(m_Impl->lines.begin(), m_Impl->lines.end(),
                                           [&](const LogLine& l) { return l.text == text; }));
}

void LogCapture::Clear() {
  std::lock_guard guard(m_Impl->lock);
  m_Impl->lines.clear();
}

}  // namespace engine
