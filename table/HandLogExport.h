#pragma once
// The hand files in the plain-text hand history format that tracking software imports: one
// hand after another, a blank line between them, every player named by his place at the table
// (that format has no names), the local player marked "[ME]", amounts in chips.
//
// The export is made from the day files, not from the table's records: the files hold every
// hand of the day across restarts, the records only the last fifty of the running table, and
// `tamblor-tool hands --export` has nothing else to read.

#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "table/HandLog.h"
#include "table/HandLogFile.h"

namespace table {

// A hand of a file as a record again: seats, course and result, settled as at the table. None,
// with the reason in `why`, for a course that does not read back.
std::optional<HandRecord> RecordOfEntry(const HandFileEntry& entry, std::string& why);

// One hand in the exported format, ending in a line break. The hand's number joins its start
// time and its number in the file, so that hands of two sessions on one day stay apart.
std::string ExportHand(const HandRecord& hand, std::uint64_t number);
// Why a hand cannot be exported; none when it can (it must be whole: seen from its start, with
// no entry missing, and finished).
std::optional<std::string> NotExportable(const HandRecord& hand);

// Exports every hand of a day file to `out`; a hand that cannot be read or exported is left out
// and reported through `warn` with the line it begins on. The number of hands written.
int ExportHandFile(std::istream& in, std::ostream& out, const std::function<void(int line, const std::string& why)>& warn);

// Writes the export of the day of `now` into a folder beside the day files
// ("export/2026-12-24.txt", replaced whole, a folder for a tracker to watch) and returns its path and the hands in it; none, with a log line, when the day has no
// file or the export cannot be written.
struct DayExport {
  std::string path;
  int hands = 0;
};
std::optional<DayExport> ExportDay(const HandLogFiles& files, std::int64_t now);

}  // namespace table
