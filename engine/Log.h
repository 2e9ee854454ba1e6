#pragma once
// The debug and error log. Lines go to standard error and, when set, a log file; tests capture
// them with LogCapture and assert on the exact texts. Safe to call from any thread.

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
