/*
 * Keeps finished hands as text blocks in one file per local day. Append turns a record into a
 * block with HandBlock and adds it to the file of the day the hand began; ReadHandFile takes such
 * a file apart again into entries, dropping blocks that were cut short. Writer and reader share
 * the constants below and the rule that a blank line completes a block, so neither can change
 * alone. DayFiles and RemoveOld touch only files whose names read as a date.
 */
#include "table/HandLogFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/Log.h"
#include "engine/services/Settings.h"
#include "engine/services/PrivateFiles.h"
#include "table/HandLogText.h"

namespace table {

namespace {

// These strings are written by HandBlock and matched by the parsers, so changing one makes the
// files already on disk unreadable.
constexpr std::string_view kHeader = "== ";
constexpr std::string_view kCourse = "  ";
constexpr std::string_view kResult = "дүн: ";
constexpr std::string_view kDot = " · ";
constexpr std::string_view kRoom = "өрөө ";
constexpr std::string_view kHand = "гар ";
constexpr std::string_view kPot = "пот ";
constexpr std::string_view kMine = "та ";
constexpr std::string_view kWon = "хожив";

// A nick is the server's text: nothing in it may start a line of its own, nor pass for the
// header of a hand glued to a torn line.
std::string OneLine(std::string text) {
  // The unsigned comparison leaves the bytes of UTF-8 letters alone, which would be negative in a
  // signed char.
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  }
  // The search starts over after each change, which also breaks up longer runs: "===" becomes "=
  // ==" and then "= = =".
  for (std::size_t at; (at = text.find("==")) != std::string::npos;) text.replace(at, 2, "= =");
  return text;
}

// Gives at least one part, even for empty text, so callers may use parts[0] unchecked. The parts
// are views and live only as long as the text they were cut from.
std::vector<std::string_view> Split(std::string_view text, std::string_view by) {
  std::vector<std::string_view> parts;
  for (std::size_t at; (at = text.find(by)) != std::string_view::npos;) {
    parts.push_back(text.substr(0, at));
    text.remove_prefix(at + by.size());
  }
  parts.push_back(text);
  return parts;
}

template <class T>
std::optional<T> Whole(std::string_view text) {
  T value{};
  // from_chars refuses a plus sign, but HandBlock writes one before a positive net, so it is taken
  // off here. A lone "+" leaves nothing and gives none.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<std::string_view> After(std::string_view text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return std::nullopt;
  return text.substr(prefix.size());
}

// The entry is filled only after each check has passed, so a failed attempt leaves it untouched.
// Of the time only the length is checked, 19 characters as in "2026-12-24 18:05:09".
bool ParseHeader(std::string_view text, HandFileEntry& entry) {
  if (!text.starts_with(kHeader)) return false;
  text.remove_prefix(kHeader.size());
  const auto parts = Split(text, kDot);
  if (parts.size() != 3 || parts[0].size() != 19) return false;
  const auto room = After(parts[1], kRoom);
  const auto number = After(parts[2], kHand);
  if (!room || !number || !Whole<std::uint64_t>(*number)) return false;
  const auto roomIdx = Whole<std::int32_t>(*room);
  if (!roomIdx) return false;
  entry.number = *Whole<std::uint64_t>(*number);
  entry.time = std::string(parts[0]);
  entry.room = *roomIdx;
  return true;
}

// The order is fixed: pot, then the net, then the win mark. "пот 1200 · та +600 · хожив" gives pot
// 1200, net 600 and won, while a win mark without a net is refused. The entry is filled along the
// way, so after a failure the caller must drop it.
bool ParseResult(std::string_view text, HandFileEntry& entry) {
  const auto parts = Split(text, kDot);
  const auto pot = After(parts[0], kPot);
  if (!pot || !Whole<std::uint64_t>(*pot)) return false;
  entry.pot = *Whole<std::uint64_t>(*pot);
  std::size_t i = 1;
  if (i < parts.size()) {
    if (const auto mine = After(parts[i], kMine)) {
      entry.net = Whole<std::int64_t>(*mine);
      if (!entry.net) return false;
      ++i;
    }
  }
  if (i < parts.size() && parts[i] == kWon) {
    entry.won = true;
    ++i;
  }
  return i == parts.size() && (!entry.won || entry.net);
}

// Whole calendar days in local time, so that differences between them are not upset by a day of 23
// or 25 hours.
std::chrono::sys_days LocalDay(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&t, &local);
  return std::chrono::year{local.tm_year + 1900} / std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)} /
         std::chrono::day{static_cast<unsigned>(local.tm_mday)};
}

// The day of a file name "YYYY-MM-DD.txt"; none for any other name.
std::optional<std::chrono::sys_days> DayOfName(std::string_view name) {
  if (name.size() != 14 || !name.ends_with(".txt") || name[4] != '-' || name[7] != '-') return std::nullopt;
  const auto y = Whole<int>(name.substr(0, 4));
  const auto m = Whole<unsigned>(name.substr(5, 2));
  const auto d = Whole<unsigned>(name.substr(8, 2));
  if (!y || !m || !d) return std::nullopt;
  const std::chrono::year_month_day day{std::chrono::year{*y}, std::chrono::month{*m}, std::chrono::day{*d}};
  // Numbers alone are not enough: "2026-02-30.txt" has the right shape but is no day.
  if (!day.ok()) return std::nullopt;
  return std::chrono::sys_days(day);
}

}  // namespace

std::string HandBlock(const HandRecord& hand) {
  std::string block;
  block.append(kHeader).append(LocalTimeText(hand.startTime));
  block.append(kDot).append(kRoom).append(std::to_string(hand.roomIdx));
  block.append(kDot).append(kHand).append(std::to_string(hand.id)).append("\n");
  for (const TextLine& line : CourseLines(hand, MoneyStyle::Digits)) block.append(kCourse).append(OneLine(Plain(line))).append("\n");
  block.append(kResult).append(kPot).append(std::to_string(hand.TotalPot()));
  if (const auto net = hand.MyNet()) {
    // to_string writes the minus itself; only a gain needs its sign added, and 0 stays bare.
    block.append(kDot).append(kMine).append(*net > 0 ? "+" : "").append(std::to_string(*net));
    // Kept inside the test for a net, because ParseResult refuses a win mark without one.
    if (hand.IWon()) block.append(kDot).append(kWon);
  }
  // The second line break makes the blank line by which ReadHandFile knows that the result line is
  // complete.
  block.append("\n\n");
  return block;
}

// Goes through the file line by line with at most one hand in hand: `open` from its header to its
// result line, then `closing` until a blank line confirms it. Damage costs the hand it falls in
// and is reported with a line number; reading goes on with the next header.
std::vector<HandFileEntry> ReadHandFile(std::istream& in, const std::function<void(int, const std::string&)>& warn) {
  std::vector<HandFileEntry> hands;
  std::optional<HandFileEntry> open;
  // A result line counts once the line after it is blank (or the file ends after it): a block cut
  // inside its result line may still read as one, with a shorter number.
  std::optional<HandFileEntry> closing;
  auto unfinished = [&] {
    if (open) warn(open->line, "hand without its result line, skipped");
    open.reset();
  };
  auto torn = [&] {
    if (closing) warn(closing->line, "hand cut short, skipped");
    closing.reset();
  };
  auto header = [&](std::string_view line, int number) {
    torn();
    unfinished();
    HandFileEntry entry;
    entry.line = number;
    if (ParseHeader(line, entry)) open = std::move(entry);
    else warn(number, "damaged hand header, hand skipped");
  };
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    // getline sets eof when the file ends before a line break was found.
    const bool ended = !in.eof();  // the line had its line break
    if (!text.empty() && text.back() == '\r') text.pop_back();
    std::string_view line(text);
    // A blank line completes a hand that has its result. One still without it stays open and is
    // reported at the next header or at the end of the file.
    if (line.empty()) {
      if (closing) hands.push_back(std::move(*closing));
      closing.reset();
      continue;
    }
    // A torn line with the next hand glued to it (older versions wrote so after a crash): the
    // torn part ends its hand, and the next hand is read from where its header begins.
    std::optional<std::string_view> glued;
    // The search begins at 1 so that the line's own header does not count, and a find is taken
    // only if a full header can be read from it.
    for (std::size_t at = line.find(kHeader, 1); at != std::string_view::npos; at = line.find(kHeader, at + 1)) {
      HandFileEntry probe;
      if (ParseHeader(line.substr(at), probe)) {
        glued = line.substr(at);
        break;
      }
    }
    if (glued) {
      // The report names the line the torn hand began on, or this line when no hand was under way.
      const int from = closing ? closing->line : open ? open->line : number;
      warn(from, closing || open || line.starts_with(kHeader) ? "hand cut short, skipped" : "line outside a hand, skipped");
      closing.reset();
      open.reset();
      header(*glued, number);
      continue;
    }
    if (line.starts_with(kHeader)) {
      header(line, number);
      continue;
    }
    // Something other than a blank line after the result means the result line may have been cut,
    // so the hand is given up.
    if (closing) torn();
    if (line.starts_with(kCourse)) {
      if (!open) warn(number, "line outside a hand, skipped");
      else open->course.emplace_back(line.substr(kCourse.size()));
    } else if (const auto result = After(line, kResult)) {
      if (!open) {
        warn(number, "result line outside a hand, skipped");
      } else if (ParseResult(*result, *open)) {
        closing = std::move(open);
        // A moved-from optional still holds a value, so without the reset the hand would count as
        // open as well.
        open.reset();
        // A last line without its break may have lost digits, "пот 1200" reading as "пот 12", so
        // it is not accepted.
        if (!ended) torn();
      } else {
        warn(number, "damaged result line, hand skipped");
        open.reset();
      }
    } else {
      // A hand that is open stays open here; the strange line alone is dropped.
      warn(number, "not a hand log line, skipped");
    }
  }
  if (closing) hands.push_back(std::move(*closing));
  unfinished();
  return hands;
}

std::string HandLogFiles::FileName(std::int64_t seconds) {
  const std::chrono::year_month_day day{LocalDay(seconds)};
  char name[24];
  std::snprintf(name, sizeof name, "%04d-%02u-%02u.txt", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                static_cast<unsigned>(day.day()));
  return name;
}

bool HandLogFiles::Append(const HandRecord& hand) const {
  std::error_code ec;
  if (!engine::CreatePrivateDirectories(m_Directory, ec)) {
    engine::Log::Error("Hand log: cannot make " + m_Directory);
    return false;
  }
  const std::string path = m_Directory + "/" + FileName(hand.startTime);
  // Reading is needed as well as writing, for the look at the file's last bytes below.
  const int fd = engine::OpenPrivateFile(path, O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC);
  if (fd < 0) {
    engine::Log::Error("Hand log: cannot open " + path + ": " + std::strerror(errno));
    return false;
  }
  std::string block = HandBlock(hand);
  // A block cut short by a crash ends here, so that this one starts on a line of its own. A line
  // cut short gets only its line break: a result line followed at once by a header reads as torn.
  char tail[2] = {'\n', '\n'};
  if (const off_t size = ::lseek(fd, 0, SEEK_END); size > 0) {
    const off_t from = size >= 2 ? size - 2 : 0;
    // The bytes are read to the end of `tail`, so a file of one byte fills only tail[1] and the
    // preset line break stands for the other. After "600\n" the tail is "0\n", and the added break
    // makes the blank line that completes that hand.
    const ssize_t got = ::pread(fd, tail + 2 - (size - from), static_cast<std::size_t>(size - from), from);
    if (got == size - from && (tail[0] != '\n' || tail[1] != '\n')) block.insert(0, "\n");
  }
  std::string_view rest(block);
  bool ok = true;
  // write may take only part of the block or be interrupted by a signal, so it is repeated with
  // what is left.
  while (!rest.empty()) {
    const ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  // The call stands before `ok` so that it is made even after a failed write; the same order below
  // makes sure the file is closed.
  ok = ::fdatasync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (!ok) engine::Log::Error("Hand log: cannot write " + path + ": " + std::strerror(errno));
  return ok;
}

// None means that files are kept for good: when the setting is absent, when it is 0, and, with an
// error logged, when it is negative or not a number. A mistyped setting thus never deletes
// anything.
std::optional<int> HandLogFiles::KeepDays(const engine::Settings& settings) {
  const auto text = settings.GetString(kKeepDaysKey);
  if (!text) return std::nullopt;
  const auto days = Whole<int>(*text);
  if (!days || *days < 0) {
    engine::Log::Error("Hand log: " + kKeepDaysKey + " is not a number of days, all hand files are kept");
    return std::nullopt;
  }
  if (*days == 0) return std::nullopt;
  return days;
}

std::vector<std::string> HandLogFiles::DayFiles() const {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& item : std::filesystem::directory_iterator(m_Directory, ec)) {
    if (DayOfName(item.path().filename().string()) && item.is_regular_file(ec)) files.push_back(item.path().string());
  }
  // The paths share one directory and the dates have fixed widths, so the order of the text is the
  // order of the days.
  std::sort(files.begin(), files.end());
  return files;
}

int HandLogFiles::RemoveOld(std::int64_t now) const {
  if (!m_KeepDays) return 0;
  const std::chrono::sys_days today = LocalDay(now);
  int removed = 0;
  std::error_code ec;
  for (const auto& item : std::filesystem::directory_iterator(m_Directory, ec)) {
    const auto day = DayOfName(item.path().filename().string());
    // A file is kept while its age does not exceed the limit: with 7 days on the 24th, the 17th
    // stays and the 16th goes. A day in the future has a negative age and stays too.
    if (!day || (today - *day).count() <= *m_KeepDays || !item.is_regular_file(ec)) continue;
    if (std::filesystem::remove(item.path(), ec)) ++removed;
    else engine::Log::Error("Hand log: cannot remove " + item.path().string());
  }
  return removed;
}

}  // namespace table
