#pragma once
// The hand files: every finished hand appended as one plain-text block to a file per day
// (`hands/2026-12-24.txt` in the data directory), readable by a person and by `tamblor-tool hands`.
//
//   == 2026-12-24 19:30:05 · өрөө 3 · гар 12
//     Хаалт 50000/100000
//     Суудал: Bot1 2500000
//     ...                        (the hand's course, two blanks in)
//   дүн: пот 350000 · та +250000 · хожив
//
// The result line and a blank line close the block; "та" is left out when the player was not
// dealt in, "хожив" when he did not win. Each block is written with one call and synced, so a
// crash loses at most the hand in progress; a block cut short by one is ended before the next is
// added, so the next hand starts on a line of its own. The files hold nicks, cards and amounts,
// nothing of the account. Nothing is removed unless the player chose how many days to keep.

#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "table/HandLog.h"

namespace engine {
class Settings;
}

namespace table {

// The text block of one finished hand.
std::string HandBlock(const HandRecord& hand);

// One hand as read back from a file.
struct HandFileEntry {
  int line = 0;             // of its first line
  std::string time;         // "2026-12-24 19:30:05"
  std::int32_t room = 0;
  std::uint64_t pot = 0;
  std::optional<std::int64_t> net;  // none: the player was not dealt in
  bool won = false;
  std::uint64_t number = 0;         // the hand's number in its header
  std::vector<std::string> course;  // the course lines, without their indent
};

// Reads every hand of a file. A line that does not belong (damaged, cut short, not a hand
// file's) is skipped and reported through `warn` with its number; so is a hand whose result line
// never came or was cut short. A hand glued to the end of a torn line (as older versions wrote
// after a crash) is still read.
std::vector<HandFileEntry> ReadHandFile(std::istream& in, const std::function<void(int line, const std::string& why)>& warn);

class HandLogFiles {
 public:
  // The setting that holds how many days of hand files to keep; absent or 0: all of them.
  static inline const std::string kKeepDaysKey = "HandFilesKeepDays";
  // The days to keep as the player set them; none when he did not (or set something unusable).
  static std::optional<int> KeepDays(const engine::Settings& settings);

  explicit HandLogFiles(std::string directory, std::optional<int> keepDays = std::nullopt)
      : m_Directory(std::move(directory)), m_KeepDays(keepDays) {}

  // Appends the hand to the file of the (local) day it began, first ending a last line that a
  // crash cut short. False, with a log line, when it cannot be written.
  bool Append(const HandRecord& hand) const;
  // With days to keep, removes the day files more than that many days before the day of `now`
  // (seconds since 1970); other files are left alone, and without days to keep, every file. The
  // number removed.
  int RemoveOld(std::int64_t now) const;
  // The day files, oldest first.
  std::vector<std::string> DayFiles() const;

  // "2026-12-24.txt" for a moment of that local day.
  static std::string FileName(std::int64_t seconds);
  const std::string& directory() const { return m_Directory; }

 private:
  std::string m_Directory;
  std::optional<int> m_KeepDays;
};

}  // namespace table
