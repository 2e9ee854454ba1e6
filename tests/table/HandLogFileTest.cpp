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
#include <sstream>
#include <string>
#include <vector>

#include "table/HandLogFile.h"
#include "table/HandLogText.h"

namespace fs = std::filesystem;
using table::HandEvent;
using table::HandLogFiles;
using table::HandRecord;
using Kind = HandEvent::Kind;

namespace {

// Noon of a local day, so that the day does not depend on the machine's zone.
std::int64_t Noon(int year, int month, int day) {
  // std::tm counts years from 1900 and months from 0, so December 2026 is stored as 126 and 11.
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = 12;
  // A negative value lets mktime work out whether summer time applies on that day.
  t.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&t));
}

// Builds a finished hand between the local player 9 and Bold, 4. `myWin` decides who gets the win
// event: above 0 it is the local player, otherwise Bold. The net result follows from the two
// amounts, for example a bet of 100 and a win of 300 make +200.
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
  me.totalBet = myBet;
  me.won = myWin;
  table::HandSeat other;
  other.userIdx = 4;
  other.nick = "Bold\nдүн: пот 1";  // a line break from the server must not start a line
  other.startChips = 8000;
  hand.seats = {me, other};
  hand.events = {{Kind::Start}, {Kind::SmallBlind, 4, 50}, {Kind::BigBlind, 9, 100}};
  hand.events.push_back({Kind::Win, myWin > 0 ? 9 : 4, pot});
  hand.pot = pot;
  hand.finished = true;
  return hand;
}

// Gives each test a directory of its own. `dir` lies one level below `root` and is not created
// here, so a first Append has to manage without it; tests that write files themselves create it
// first.
class HandFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep test processes running side by side out of each
    // other's files.
    root = fs::temp_directory_path() / ("tamblor-hands-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same id may have left behind.
    fs::remove_all(root);
    dir = (root / "hands").string();
  }
  void TearDown() override { fs::remove_all(root); }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Runs the tool on a file: its output and its warnings.
  static int Tool(const std::string& file, std::string& out, std::string& err) {
    // popen hands back standard output only, so the warnings go through a file next to the input,
    // read once the tool has ended.
    const std::string errFile = file + ".err";
    const std::string command = std::string(TAMBLOR_TOOL) + " hands '" + file + "' 2>'" + errFile + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    // Output is added to `out`, so callers pass an empty string, while `err` is replaced.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = ::pclose(pipe);
    err = Read(errFile);
    // Gives -1 when the tool did not exit by itself, for instance after a signal, so this cannot
    // pass for exit code 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path root;
  std::string dir;
};

}  // namespace

// Two hands fall on one day and the third on the next, which must give two files. For the first
// file the tool has to add up 300 - 100 = +200 and 0 - 700 = -700 to a net of -500, with one hand
// won and 1200 as the biggest pot.
TEST_F(HandFiles, HandsAreAppendedToTheirDaysFileAndReadBackByTheTool) {
  const HandLogFiles files(dir);
  const std::int64_t day = Noon(2026, 12, 24);
  ASSERT_TRUE(files.Append(Hand(1, day, 300, 100, 300)));
  ASSERT_TRUE(files.Append(Hand(2, day + 60, 1200, 700, 0)));
  ASSERT_TRUE(files.Append(Hand(3, Noon(2026, 12, 25), 100, 0, 0)));

  const std::string path = dir + "/2026-12-24.txt";
  ASSERT_TRUE(fs::exists(path));
  EXPECT_TRUE(fs::exists(dir + "/2026-12-25.txt"));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // Only the owner may read and write the file.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  const std::string text = Read(path);
  // Position 0 means that the first hand's header opens the file, with nothing before it.
  EXPECT_EQ(text.find("== " + table::LocalTimeText(day) + " · өрөө 3 · гар 1\n"), 0u) << text;
  EXPECT_NE(text.find("  Суудал: Toroo (та) 10000\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  Таны гар: A♠ K♠\n"), std::string::npos) << text;
  EXPECT_NE(text.find("дүн: пот 300 · та +200 · хожив\n"), std::string::npos) << text;
  EXPECT_NE(text.find("дүн: пот 1200 · та -700\n"), std::string::npos) << text;
  // The line break in the nick has become a space. Left in place, the rest of the nick would have
  // stood on a line that reads like a result.
  EXPECT_NE(text.find("  Суудал: Bold дүн: пот 1 8000\n"), std::string::npos) << text;

  std::string out, err;
  ASSERT_EQ(Tool(path, out, err), 0) << err;
  EXPECT_EQ(err, "");
  const std::string first = table::LocalTimeText(day), second = table::LocalTimeText(day + 60);
  EXPECT_EQ(out, "hands: 2\nplayed: 2\nwon: 1\nnet: -500\nbiggest pot: 1200\n" + first +
                     "  room 3  pot 300  net +200  won\n" + second + "  room 3  pot 1200  net -700\n");
}

TEST_F(HandFiles, DamagedLinesAreSkippedWithTheirNumbers) {
  const std::string good = "== 2026-12-24 10:00:00 · өрөө 3 · гар 1\n  Гар эхэллээ\nдүн: пот 300 · та +200 · хожив\n\n";
  // A damaged header costs its whole hand, and the lines after it are reported one by one until
  // the next good header. A hand that breaks off is reported at its header line, 5, since there is
  // no result line to name, whereas a damaged result is reported at its own line, 6.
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
    std::istringstream in(c.text);
    std::vector<std::string> warnings;
    // The reader reports through a callback and carries on, so the order of the warnings is
    // compared as well.
    const auto hands = table::ReadHandFile(in, [&](int line, const std::string& why) {
      warnings.push_back(std::to_string(line) + ": " + why);
    });
    EXPECT_EQ(warnings, c.warnings);
    EXPECT_EQ(hands.size(), c.hands);
  }

  // The tool names the file and the line, and still sums up the rest.
  fs::create_directories(dir);
  const std::string path = dir + "/damaged.txt";
  // The stream is a temporary: it is closed, and its text written out, at the end of this
  // statement, before the tool opens the file.
  std::ofstream(path, std::ios::binary) << good << "oops\n" << good;
  std::string out, err;
  ASSERT_EQ(Tool(path, out, err), 0);
  EXPECT_EQ(err, "warning: " + path + ":5: not a hand log line, skipped\n");
  // Cut off before the biggest pot; the counts and the net of 2 * 200 show that both hands around
  // the bad line were read.
  EXPECT_EQ(out.substr(0, out.find("biggest")), "hands: 2\nplayed: 2\nwon: 2\nnet: +400\n");
}

// Thirty days before 24 December is 24 November, and that file stays; 23 November is 31 days back
// and goes, as does the file from 2025. Names that are not a valid date, such as month 13, are
// left alone whatever their age.
TEST_F(HandFiles, DaysMoreThanThirtyDaysOldAreRemoved) {
  fs::create_directories(dir);
  const std::vector<std::string> names = {"2026-11-23.txt", "2026-11-24.txt", "2026-12-24.txt", "2025-01-01.txt",
                                          "notes.txt", "2026-13-01.txt"};
  for (const auto& name : names) std::ofstream(dir + "/" + name) << "x\n";
  fs::create_directories(dir + "/2020-01-01.txt");  // not a file of ours

  EXPECT_EQ(HandLogFiles(dir).RemoveOld(Noon(2026, 12, 24)), 2);
  std::vector<std::string> left;
  for (const auto& item : fs::directory_iterator(dir)) left.push_back(item.path().filename().string());
  // A directory is listed in no fixed order, so the names are sorted before the comparison.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"2020-01-01.txt", "2026-11-24.txt", "2026-12-24.txt", "2026-13-01.txt",
                                            "notes.txt"}));
  // A missing directory is nothing to clean.
  EXPECT_EQ(HandLogFiles(dir + "/none").RemoveOld(Noon(2026, 12, 24)), 0);
}
