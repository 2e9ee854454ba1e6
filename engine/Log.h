#pragma once
// The debug and error log. Lines go to standard error and, when set, a log file; tests capture
// them with LogCapture and assert on the exact texts. Safe to call from any thread.
//
// Bounded whatever a peer sends: a line identical to the one before within a second is not
// written again; the next different line (or the first copy after the second) is preceded by one
// "repeated N times" line. The file is rotated past a size: tamblor.log becomes tamblor.log.1,
// .1 becomes .2 and so on, the oldest beyond the kept number is dropped. Captures see every line.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Error };

struct LogLine {
  LogLevel level;
  std::string text;
  bool operator==(const LogLine&) const = default;
};

class Log {
 public:
  static void Debug(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Where lines go besides capture: a file (appended to), and whether stderr gets them.
  static bool OpenFile(const std::string& path);
  static void CloseFile();
  static void SetEchoToStderr(bool echo);
  // Rotation: past `maxBytes` the file is renamed and a new one begun; `keepOld` earlier files
  // are kept. Default 8 MiB and 3.
  static void SetFileLimit(std::uintmax_t maxBytes, int keepOld);
  static constexpr std::uintmax_t kDefaultMaxBytes = std::uintmax_t{8} << 20;
  static constexpr int kDefaultKeepOld = 3;
  // The clock the folding of repeated lines reads; tests set a manual one, empty is the real one.
  using Clock = std::chrono::steady_clock;
  static void SetClock(std::function<Clock::time_point()> now);
};

// While alive, records every log line (from any thread). Captures nest; each sees all lines.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  std::vector<std::string> Texts() const;  // every line's text, both levels
  bool Contains(std::string_view text) const;  // some line equals text exactly
  size_t Count(std::string_view text) const;
  void Clear();

 private:
  friend class Log;
  void Add(LogLevel level, std::string_view text);
  struct Impl;
  Impl* m_Impl;
};

}  // namespace engine
