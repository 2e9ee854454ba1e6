// The log's bounds: identical lines within a second folded, the file rotated past its size.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives a test its own directory and log file, and a clock that stands still until the test moves
// `now`. The log's settings are static and shared by the whole process, so TearDown puts back the
// echo, the limits and the clock; the clock's lambda captures the fixture and must not outlive it.
struct LogFile : ::testing::Test {
  fs::path dir;
  std::string path;
  Log::Clock::time_point now{};
  void SetUp() override {
    // Process id and test name keep parallel runs apart; leftovers under the same name are removed
    // before use.
    dir = fs::temp_directory_path() / ("tamblor-log-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "tamblor.log").string();
    Log::SetClock([this] { return now; });
    Log::SetEchoToStderr(false);
    ASSERT_TRUE(Log::OpenFile(path));
  }
  void TearDown() override {
    Log::CloseFile();
    Log::SetEchoToStderr(true);
    Log::SetFileLimit(Log::kDefaultMaxBytes, Log::kDefaultKeepOld);
    Log::SetClock({});
    fs::remove_all(dir);
  }
  // The texts of a log file, without their times.
  static std::vector<std::string> Texts(const std::string& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    // Cuts at the first space, which ends the time. A line without a space is kept whole, because
    // npos + 1 wraps round to 0.
    for (std::string line; std::getline(in, line);) out.push_back(line.substr(line.find(' ') + 1));
    return out;
  }
};

TEST_F(LogFile, IdenticalLinesWithinASecondAreFoldedIntoOneRepeatedLine) {
  LogCapture capture;
  // The clock does not move in the loop, so the first line is written and the other 499 are
  // counted.
  for (int i = 0; i < 500; ++i) Log::Debug("catch-up - no handler for this protocol");
  now += std::chrono::milliseconds(1500);  // a copy after the second is written again
  Log::Debug("catch-up - no handler for this protocol");
  Log::Debug("catch-up - no handler for this protocol");
  Log::Error("another line");
  Log::Error("another line");
  Log::CloseFile();  // a fold still open is written out
  EXPECT_EQ(Texts(path), (std::vector<std::string>{
                             "D catch-up - no handler for this protocol",
                             "D repeated 499 times",
                             "D catch-up - no handler for this protocol",
                             "D repeated 1 times",
                             "E another line",
                             "E repeated 1 times",
                         }));
  EXPECT_EQ(capture.Count("catch-up - no handler for this protocol"), 502u);  // tests still see each
}

TEST_F(LogFile, StandardErrorIsFoldedLikeTheFile) {
  const std::string errPath = (dir / "stderr.txt").string();
  std::fflush(stderr);
  // Descriptor 2 is pointed at a file and later restored from this duplicate. The flush before
  // each switch keeps buffered text from ending up in the wrong place.
  const int saved = ::dup(2);
  const int errFd = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(errFd, 2);
  Log::SetEchoToStderr(true);
  for (int i = 0; i < 100; ++i) Log::Debug("flood");
  Log::Debug("end");
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  ::close(errFd);
  Log::SetEchoToStderr(false);
  EXPECT_EQ(Texts(errPath), (std::vector<std::string>{"D flood", "D repeated 99 times", "D end"}));
}

// A peer that sends a different unknown reply each time defeats the folding: rotation bounds it.
TEST_F(LogFile, AFloodOfDistinctLinesStaysWithinTheCurrentFileAndThreeOldOnes) {
  constexpr std::uintmax_t kLimit = 64 * 1024;
  Log::SetFileLimit(kLimit, 3);
  // At 37 bytes or more per line this is over 1.4 MB against 256 KiB for four files, so the oldest
  // lines have to be dropped.
  for (int i = 0; i < 40'000; ++i) Log::Debug("reply" + std::to_string(i) + " - no handler for this protocol");
  Log::CloseFile();
  std::uintmax_t total = 0;
  for (const std::string name : {"tamblor.log", "tamblor.log.1", "tamblor.log.2", "tamblor.log.3"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::exists(dir / name));
    EXPECT_LE(fs::file_size(dir / name), kLimit);
    total += fs::file_size(dir / name);
  }
  EXPECT_FALSE(fs::exists(dir / "tamblor.log.4"));
  EXPECT_LE(total, 4 * kLimit);
  // The newest lines are in the current file, the ones before them in .1.
  EXPECT_NE(Texts(path).back().find("reply39999 "), std::string::npos);
  const auto older = Texts((dir / "tamblor.log.1").string());
  // Skips the 7 characters of "D reply", and stoi stops at the space after the number. Consecutive
  // numbers across the two files show that no line was lost at the rotation.
  EXPECT_EQ(std::stoi(older.back().substr(7)) + 1, std::stoi(Texts(path).front().substr(7)));
}

TEST_F(LogFile, ReopeningAFullFileRotatesOnTheFirstLine) {
  Log::SetFileLimit(1024, 3);
  Log::CloseFile();
  // 1000 characters and a newline make 1001 bytes, leaving 23 below the limit of 1024, while the
  // new line's text needs 35. The temporary stream closes at the end of the statement, so the
  // bytes are in the file before it is reopened.
  std::ofstream(path) << std::string(1000, 'x') << "\n";
  ASSERT_TRUE(Log::OpenFile(path));
  Log::Debug("a line that does not fit any more");
  Log::CloseFile();
  EXPECT_EQ(Texts(path), std::vector<std::string>{"D a line that does not fit any more"});
  EXPECT_EQ(fs::file_size(dir / "tamblor.log.1"), 1001u);
}

}  // namespace
