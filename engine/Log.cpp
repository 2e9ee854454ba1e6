#include "engine/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

#include "engine/services/PrivateFiles.h"

namespace engine {

struct LogCapture::Impl {
  // Mutable so that the const readers can lock it.
  mutable std::mutex lock;
  std::vector<LogLine> lines;
};

namespace {

constexpr auto kFoldWindow = std::chrono::seconds(1);

struct LogState {
  std::mutex lock;
  std::FILE* file = nullptr;
  std::string path;
  std::uintmax_t fileBytes = 0;
  std::uintmax_t maxBytes = Log::kDefaultMaxBytes;
  int keepOld = Log::kDefaultKeepOld;
  bool echo = true;
  std::vector<LogCapture*> captures;
  std::function<Log::Clock::time_point()> now;

  // The line last written and how many identical ones were held back since.
  bool hasLast = false;
  LogLevel lastLevel = LogLevel::Debug;
  std::string lastText;
  Log::Clock::time_point lastWritten;
  long repeats = 0;
};

// Never destroyed: a socket thread may still log while the process's statics go at exit (a
// client kept to the end of the process closing its link), and a destroyed state would be
// written to. The file is a stdio stream, which exit flushes.
LogState& State() {
  static LogState& state = *new LogState;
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

namespace {

const char* Tag(LogLevel level) { return level == LogLevel::Error ? "E " : "D "; }

// Begins a new file, moving the current one and its elders one number up.
void Rotate(LogState& s) {
  std::fclose(s.file);
  s.file = nullptr;
  for (int i = s.keepOld - 1; i >= 1; --i) {
    ::rename((s.path + "." + std::to_string(i)).c_str(), (s.path + "." + std::to_string(i + 1)).c_str());
  }
  if (s.keepOld > 0) ::rename(s.path.c_str(), (s.path + ".1").c_str());
  const int fd = OpenPrivateFile(s.path, O_WRONLY | O_TRUNC | O_APPEND);
  if (fd >= 0) {
    s.file = ::fdopen(fd, "a");
    if (!s.file) ::close(fd);
  }
  s.fileBytes = 0;
}

// One line to stderr and the file; the caller holds the lock.
void Emit(LogState& s, LogLevel level, std::string_view text) {
  if (!s.echo && !s.file) return;
  std::string line = WallClock() + " " + Tag(level);
  line.append(text);
  line += '\n';
  if (s.echo) std::fwrite(line.data(), 1, line.size(), stderr);
  if (s.file) {
    if (s.fileBytes > 0 && s.fileBytes + line.size() > s.maxBytes) Rotate(s);
    if (s.file) {
      std::fwrite(line.data(), 1, line.size(), s.file);
      std::fflush(s.file);
      s.fileBytes += line.size();
    }
  }
}

void FlushRepeats(LogState& s) {
  if (s.repeats == 0) return;
  Emit(s, s.lastLevel, "repeated " + std::to_string(s.repeats) + " times");
  s.repeats = 0;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard guard(s.lock);
  for (LogCapture* c : s.captures) c->Add(level, text);
  const Clock::time_point now = s.now ? s.now() : Clock::now();
  if (s.hasLast && level == s.lastLevel && text == s.lastText && now - s.lastWritten < kFoldWindow) {
    ++s.repeats;
    return;
  }
  FlushRepeats(s);
  Emit(s, level, text);
  s.hasLast = true;
  s.lastLevel = level;
  s.lastText.assign(text);
  s.lastWritten = now;
}

void Log::SetFileLimit(std::uintmax_t maxBytes, int keepOld) {
  LogState& s = State();
  std::lock_guard guard(s.lock);
  s.maxBytes = maxBytes;
  s.keepOld = std::max(keepOld, 0);
}

void Log::SetClock(std::function<Clock::time_point()> now) {
  LogState& s = State();
  std::lock_guard guard(s.lock);
  s.now = std::move(now);
  s.hasLast = false;  // times of two clocks are not comparable
  s.repeats = 0;
}

bool Log::OpenFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard guard(s.lock);
  FlushRepeats(s);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  // Owner-only: the lines name players and servers.
  const int fd = OpenPrivateFile(path, O_WRONLY | O_APPEND);
  if (fd < 0) return false;
  struct stat st {};
  s.fileBytes = ::fstat(fd, &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
  s.path = path;
  s.file = ::fdopen(fd, "a");
  if (!s.file) ::close(fd);
  return s.file != nullptr;
}

void Log::CloseFile() {
  LogState& s = State();
  std::lock_guard guard(s.lock);
  FlushRepeats(s);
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
