// The hand files: blocks appended per day, read back by the reader and by tamblor-tool, damaged
// lines skipped with their numbers, old days removed.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services/Settings.h"
#include "table/HandLogFile.h"
#include "table/HandLogText.h"

namespace fs = std::filesystem;
using table::HandBlock;
using table::HandEvent;
using table::HandLogFiles;
using table::HandRecord;
using Kind = HandEvent::Kind;

namespace {

// Noon of a local day, so that the day does not depend on the machine's zone.
std::int64_t Noon(int year, int month, int day) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = 12;
  // -1 leaves daylight saving to mktime; a fixed 0 would shift the hour on days when it is in
  // force.
  t.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&t));
}

// Builds a finished hand without SettleHand, so the contribution and the collected chips are
// filled in directly and the player's net is myWin - myBet: Hand(1, day, 300, 100, 300) gives
// +200.
HandRecord Hand(std::uint64_t id, std::int64_t start, std::uint64_t pot, std::uint64_t myBet, std::uint64_t myWin) {
  HandRecord hand;
  hand.id = id;
  hand.startTime = start;
  hand.roomIdx = 3;
  hand.smallBlind = 50;
  hand.bigBlind = 100;
  hand.myIdx = 9;
  table::HandSeat me;
  me.userIdx = 9;
  me.nick = "Toroo";
  me.startChips = 10000;
  me.holeCards = {0x4e, 0x4d};
  me.totalBet = me.contribution = myBet;
  me.won = me.collected = myWin;
  table::HandSeat other;
  other.userIdx = 4;
  other.nick = "Bold\nдүн: пот 1";  // a line break from the server must not start a line
  other.startChips = 8000;
  hand.seats = {me, other};
  hand.events = {{Kind::Start}, {Kind::SmallBlind, 4, 50}, {Kind::BigBlind, 9, 100}};
  hand.events.push_back({Kind::Win, myWin > 0 ? 9 : 4, pot});
  hand.pot = pot;
  hand.pots = {{pot, {9, 4}}};
  hand.finished = true;
  return hand;
}

// The hands of a file's text and the reader's warnings, "LINE: why".
std::vector<table::HandFileEntry> ReadText(const std::string& text, std::vector<std::string>& warnings) {
  std::istringstream in(text);
  return table::ReadHandFile(in, [&](int line, const std::string& why) {
    warnings.push_back(std::to_string(line) + ": " + why);
  });
}

class HandFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run in parallel processes out of each
    // other's directory.
    root = fs::temp_directory_path() / ("tamblor-hands-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    // The path is set but nothing is created, so the first append has to make the directories
    // itself.
    dir = (root / "hands").string();
  }
  void TearDown() override { fs::remove_all(root); }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Runs the tool on a file: its output and its warnings.
  static int Tool(const std::string& file, std::string& out, std::string& err) {
    // popen hands over standard output alone, so the warnings go to a file beside the log.
    const std::string errFile = file + ".err";
    const std::string command = std::string(TAMBLOR_TOOL) + " hands '" + file + "' 2>'" + errFile + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    // pclose waits for the tool to end; read earlier, the warnings file could still be incomplete.
    const int status = ::pclose(pipe);
    err = Read(errFile);
    // -1 stands for a tool that did not exit by itself, such as one ended by a signal, and fails
    // the callers' check for 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path root;
  std::string dir;
};

}  // namespace

TEST_F(HandFiles, HandsAreAppendedToTheirDaysFileAndReadBackByTheTool) {
  const HandLogFiles files(dir);
  const std::int64_t day = Noon(2026, 12, 24);
  ASSERT_TRUE(files.Append(Hand(1, day, 300, 100, 300)));
  // A minute later is the same day and so the same file; the third hand, a day on, opens another.
  ASSERT_TRUE(files.Append(Hand(2, day + 60, 1200, 700, 0)));
  ASSERT_TRUE(files.Append(Hand(3, Noon(2026, 12, 25), 100, 0, 0)));

  const std::string path = dir + "/2026-12-24.txt";
  ASSERT_TRUE(fs::exists(path));
  EXPECT_TRUE(fs::exists(dir + "/2026-12-25.txt"));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  const std::string text = Read(path);
  // Position 0 rather than mere presence: a new file starts with the header, with no blank line in
  // front.
  EXPECT_EQ(text.find("== " + table::LocalTimeText(day) + " · өрөө 3 · гар 1\n"), 0u) << text;
  EXPECT_NE(text.find("  Суудал: Toroo (та) 10000\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  Таны гар: A♠ K♠\n"), std::string::npos) << text;
  EXPECT_NE(text.find("дүн: пот 300 · та +200 · хожив\n"), std::string::npos) << text;
  EXPECT_NE(text.find("дүн: пот 1200 · та -700\n"), std::string::npos) << text;
  // The line break in the nick has become a space, so "дүн: пот 1" stays inside the seat line and
  // is not read as a result.
  EXPECT_NE(text.find("  Суудал: Bold дүн: пот 1 8000\n"), std::string::npos) << text;

  std::string out, err;
  ASSERT_EQ(Tool(path, out, err), 0) << err;
  EXPECT_EQ(err, "");
  const std::string first = table::LocalTimeText(day), second = table::LocalTimeText(day + 60);
  // The net is 200 - 700 = -500; the hand of the 25th is absent because it went to another file.
  EXPECT_EQ(out, "hands: 2\nplayed: 2\nwon: 1\nnet: -500\nbiggest pot: 1200\n" + first +
                     "  room 3  pot 300  net +200  won\n" + second + "  room 3  pot 1200  net -700\n");
}

TEST_F(HandFiles, DamagedLinesAreSkippedWithTheirNumbers) {
  const std::string good = "== 2026-12-24 10:00:00 · өрөө 3 · гар 1\n  Гар эхэллээ\nдүн: пот 300 · та +200 · хожив\n\n";
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> warnings;
    std::size_t hands;
  } cases[] = {
      {"a clean file", good + good, {}, 2},
      {"garbage between hands", good + "\xff\xfe junk\n" + good, {"5: not a hand log line, skipped"}, 2},
      {"a cut-off last hand", good + "== 2026-12-24 10:05:00 · өрөө 3 · гар 2\n  Гар эх",
       {"5: hand without its result line, skipped"}, 1},
      {"a damaged header", "== 2026-12-2 · өрөө x\n  Гар эхэллээ\nдүн: пот 300\n" + good,
       {"1: damaged hand header, hand skipped", "2: line outside a hand, skipped", "3: result line outside a hand, skipped"},
       1},
      {"a damaged result", good + "== 2026-12-24 10:05:00 · өрөө 3 · гар 2\nдүн: пот 12a · та +1\n",
       {"6: damaged result line, hand skipped"}, 1},
      {"a win without the player's result", "== 2026-12-24 10:05:00 · өрөө 3 · гар 2\nдүн: пот 100 · хожив\n",
       {"2: damaged result line, hand skipped"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> warnings;
    const auto hands = ReadText(c.text, warnings);
    EXPECT_EQ(warnings, c.warnings);
    EXPECT_EQ(hands.size(), c.hands);
  }

  // The tool names the file and the line, and still sums up the rest.
  fs::create_directories(dir);
  const std::string path = dir + "/damaged.txt";
  std::ofstream(path, std::ios::binary) << good << "oops\n" << good;
  std::string out, err;
  ASSERT_EQ(Tool(path, out, err), 0);
  EXPECT_EQ(err, "warning: " + path + ":5: not a hand log line, skipped\n");
  // Two hands of +200 make +400; the comparison stops before the biggest pot and the list of
  // hands.
  EXPECT_EQ(out.substr(0, out.find("biggest")), "hands: 2\nplayed: 2\nwon: 2\nnet: +400\n");
}

TEST_F(HandFiles, DaysAreRemovedOnlyPastTheRetentionThePlayerSet) {
  // Sorted, because what is left is compared in order. Seen from 24 December 2026, 24 November is
  // exactly 30 days back and stays under "30", while the 23rd is 31 days back and goes.
  // "2026-13-01.txt" is no real date and "notes.txt" no day file, so they stay under every setting
  // here.
  const std::vector<std::string> names = {"2020-01-01.txt", "2025-01-01.txt", "2026-11-23.txt", "2026-11-24.txt",
                                          "2026-12-24.txt", "2026-13-01.txt", "notes.txt"};
  const struct {
    const char* name;
    std::optional<std::string> setting;
    std::vector<std::string> left;
  } cases[] = {
      {"nothing set: every day kept", std::nullopt, names},
      {"0: every day kept", "0", names},
      {"not a number: every day kept", "a month", names},
      {"30 days",
       "30",
       {"2020-01-01.txt", "2026-11-24.txt", "2026-12-24.txt", "2026-13-01.txt", "notes.txt"}},
      {"a year", "365", {"2020-01-01.txt", "2026-11-23.txt", "2026-11-24.txt", "2026-12-24.txt", "2026-13-01.txt",
                         "notes.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& name : names) {
      // This name is kept free for the directory made below; its date is old enough to go, so its
      // staying shows that directories are passed over.
      if (name != "2020-01-01.txt") std::ofstream(dir + "/" + name) << "x\n";
    }
    fs::create_directories(dir + "/2020-01-01.txt");  // not a file of ours
    engine::MemorySettings settings;
    if (c.setting) settings.SetString(HandLogFiles::kKeepDaysKey, *c.setting);
    HandLogFiles(dir, HandLogFiles::KeepDays(settings)).RemoveOld(Noon(2026, 12, 24));
    std::vector<std::string> left;
    for (const auto& item : fs::directory_iterator(dir)) left.push_back(item.path().filename().string());
    // directory_iterator promises no order.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, c.left);
  }
  // A missing directory is nothing to clean.
  EXPECT_EQ(HandLogFiles(dir + "/none", 30).RemoveOld(Noon(2026, 12, 24)), 0);
}

// A day file whose last hand a crash cut short: the next hand goes on a line of its own, the
// torn hand is reported and skipped, and the hands after it are read.
TEST_F(HandFiles, AHandCutShortIsEndedBeforeTheNextAndSkippedWhenRead) {
  const std::int64_t day = Noon(2026, 12, 24);
  const std::string whole = HandBlock(Hand(1, day, 300, 100, 300));
  // The same hand as the loop appends, so this is the exact text expected on disk.
  const std::string next = HandBlock(Hand(2, day + 60, 1200, 700, 0));
  const struct {
    const char* name;
    std::string before;  // on disk before the append
    // A line break goes first unless the file is empty or ends in a blank line. A file cut right
    // after its result line gets one too: it supplies the missing blank line and that hand counts,
    // hence 200 twice.
    std::string added;   // what the append must put after it
    std::vector<std::string> warnings;
    std::vector<std::int64_t> nets;  // of the hands read
  } cases[] = {
      {"an empty file", "", next, {}, {-700}},
      {"a whole hand", whole, next, {}, {200, -700}},
      {"cut in a course line", whole + whole.substr(0, whole.find("Таны гар")), "\n" + next,
       {"warning: FILE:13: hand without its result line, skipped"}, {200, -700}},
      {"cut in the result line, where it still reads as one", whole + whole.substr(0, whole.rfind("+200") + 2),
       "\n" + next, {"warning: FILE:13: hand cut short, skipped"}, {200, -700}},
      {"cut before the blank line", whole + whole.substr(0, whole.size() - 1), "\n" + next, {}, {200, 200, -700}},
      {"binary junk without a line break", whole + "\x01\xff\x00\x7f", "\n" + next,
       {"warning: FILE:13: not a hand log line, skipped"}, {200, -700}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = dir + "/2026-12-24.txt";
    std::ofstream(path, std::ios::binary) << c.before;
    ASSERT_TRUE(HandLogFiles(dir).Append(Hand(2, day + 60, 1200, 700, 0)));
    EXPECT_EQ(Read(path), c.before + c.added);

    std::string out, err;
    ASSERT_EQ(Tool(path, out, err), 0);
    std::vector<std::string> warnings;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
      // The directory's name changes from run to run, so the path is replaced to compare with
      // fixed text.
      warnings.push_back(line.replace(line.find(path), path.size(), "FILE"));
    }
    EXPECT_EQ(warnings, c.warnings);
    std::istringstream in(Read(path));
    std::vector<std::int64_t> nets;
    // Warnings are ignored here, as the tool's were compared above; a hand without a net would
    // show as 0, which no case expects.
    for (const auto& hand : table::ReadHandFile(in, [](int, const std::string&) {})) nets.push_back(hand.net.value_or(0));
    EXPECT_EQ(nets, c.nets);
  }
}

// Files an older version wrote after a crash, the next hand glued to the torn line.
TEST_F(HandFiles, AHandGluedToATornLineIsStillRead) {
  const std::string good = "== 2026-12-24 10:00:00 · өрөө 3 · гар 1\n  Гар эхэллээ\nдүн: пот 300 · та +200 · хожив\n\n";
  const std::string glued = "== 2026-12-24 10:05:00 · өрөө 3 · гар 2\n  Гар эх";
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> warnings;
    std::size_t hands;
  } cases[] = {
      {"glued to a course line", good + glued + good, {"5: hand cut short, skipped"}, 2},
      {"glued to a result line", good + "== 2026-12-24 10:05:00 · өрөө 3 · гар 2\nдүн: пот 30" + good,
       {"5: hand cut short, skipped"}, 2},
      {"glued to a torn header", good + "== 2026-12-24 10:0" + good, {"5: hand cut short, skipped"}, 2},
      {"a nick that reads like a header", "== 2026-12-24 10:00:00 · өрөө 3 · гар 1\n  Суудал: = =x 100\n" +
       good.substr(good.find("дүн")), {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> warnings;
    const auto hands = ReadText(c.text, warnings);
    EXPECT_EQ(warnings, c.warnings);
    ASSERT_EQ(hands.size(), c.hands);
    // The last hand must carry its own +200: the glued hand was read whole, not merged with the
    // torn one.
    EXPECT_EQ(hands.back().net, 200);
  }
  // The writer keeps a nick from passing for a header.
  HandRecord hand = Hand(1, Noon(2026, 12, 24), 300, 100, 300);
  // The reader looks for a header inside a line too, so an unchanged "==" in a nick could split
  // the hand; the writer puts a space between the two signs.
  hand.seats[1].nick = "x== 2026-12-24 10:05:00 · өрөө 3 · гар 2";
  EXPECT_NE(HandBlock(hand).find("  Суудал: x= = 2026-12-24"), std::string::npos);
}
