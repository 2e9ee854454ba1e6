/*
 * Checks file-backed settings by writing a file, building a FileSettings on it and then reading
 * the result back through a second instance or as raw bytes. The fixture gives each such test its
 * own path, and damaged or leftover files are put there before the instance under test is built,
 * because loading, setting aside and the error log line all happen in the constructor. Later tests
 * cover number parsing in the in-memory settings, the filter on addresses, and the permissions of
 * directories, logs and settings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>
#include <algorithm>

#include <sys/stat.h>

#include "engine/Log.h"
#include "engine/services/Platform.h"
#include "engine/services/PrivateFiles.h"
#include "engine/services/Settings.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The process id and test name keep parallel runs apart. SetUp removes the directory but does not
// create it, so a test that calls WriteRaw before any settings were saved must create it first: an
// ofstream makes no directories.
struct SettingsFile : ::testing::Test {
  fs::path dir;
  std::string path;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tamblor-settings-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    path = (dir / "settings.json").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  void WriteRaw(const std::string& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
};

TEST_F(SettingsFile, ValuesSurviveARestart) {
  {
    FileSettings s(path);
    s.SetString("LoginID", "bat");
    s.SetInt("Volume", -3);
    s.SetString("Note", "line\nбайна");
  }
  FileSettings s(path);
  EXPECT_EQ(s.GetString("LoginID"), "bat");
  EXPECT_EQ(s.GetInt("Volume"), -3);
  EXPECT_EQ(s.GetString("Note", ""), "line\nбайна");
  EXPECT_FALSE(s.HasKey("Missing"));
  s.DeleteKey("LoginID");
  // The first instance is still alive here, so the deletion has to reach the file at once, not
  // when the object is destroyed.
  EXPECT_FALSE(FileSettings(path).HasKey("LoginID"));
}

TEST_F(SettingsFile, ACrashMidWriteLeavesThePreviousContents) {
  { FileSettings(path).SetString("LoginID", "old"); }
  // A write that died before its rename leaves only a partial temporary file behind.
  WriteRaw(path + ".tmp", "{\"LoginID\": \"ne");
  // Loading must ignore the partial file, and the next save must succeed over it and leave no
  // temporary behind.
  FileSettings s(path);
  EXPECT_EQ(s.GetString("LoginID"), "old");
  s.SetString("LoginID", "new");
  EXPECT_EQ(FileSettings(path).GetString("LoginID"), "new");
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

// The files set aside beside `path`, oldest name first.
std::vector<fs::path> SetAsideCopies(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().starts_with("settings.json.bad-")) out.push_back(e.path());
  }
  // Directory iteration has no set order, so the names are sorted.
  std::sort(out.begin(), out.end());
  return out;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(SettingsFile, ADamagedFileIsKeptAsItWasUnderATimedNameAndTheSettingsStartEmpty) {
  // A valid object, but bigger than settings ever are: not read at all.
  const std::string huge = "{\"LoginID\": \"bat\", \"pad\": \"" + std::string(FileSettings::kMaxFileSize, 'x') + "\"}";
  // The binary case passes its length of 5 because its text begins with a zero byte, which would
  // otherwise end the string at once. In the huge case the padding alone is kMaxFileSize long, so
  // the whole file is over the limit.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"truncated", "{\"LoginID\": \"ba"},
      {"binary", std::string("\x00\xff\xfe{\x01", 5)},
      {"not an object", "[\"LoginID\"]"},
      {"invalid utf-8", "{\"LoginID\": \"\xc3\x28\"}"},
      {"huge", huge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty directory for each case, so that the single copy counted below belongs to this
    // case.
    fs::remove_all(dir);
    fs::create_directories(dir);
    WriteRaw(path, c.text);
    // Must exist before the settings, whose constructor writes the line being checked.
    LogCapture log;
    FileSettings s(path);
    EXPECT_FALSE(s.HasKey("LoginID"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    const auto copies = SetAsideCopies(dir);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(s.setAside(), copies[0].string());
    EXPECT_EQ(ReadAll(copies[0]), c.text);
    // After the damaged file has been moved away, saving to the original path works as usual.
    s.SetString("k", "v");
    EXPECT_EQ(FileSettings(path).GetString("k"), "v");
  }
}

TEST_F(SettingsFile, ASecondDamagedStartKeepsTheFirstCopyToo) {
  fs::create_directories(dir);
  WriteRaw(path, "first damage");
  { FileSettings s(path); }
  WriteRaw(path, "second damage");
  { FileSettings s(path); }
  const auto copies = SetAsideCopies(dir);
  // Two starts in quick succession must still get different names, or the second copy would
  // replace the first.
  ASSERT_EQ(copies.size(), 2u);
  std::set<std::string> kept{ReadAll(copies[0]), ReadAll(copies[1])};
  EXPECT_EQ(kept, (std::set<std::string>{"first damage", "second damage"}));
  // This start finds no damaged file. setAside tells of its own instance's start, not of copies
  // left by earlier ones.
  EXPECT_FALSE(FileSettings(path).setAside());
}

TEST_F(SettingsFile, WhatThisVersionDoesNotKnowOrReadsAsAnotherTypeIsWrittenBackAsItWas) {
  fs::create_directories(dir);
  WriteRaw(path, R"({"FourColourDeck": true, "Volume": 7, "FromNewer": {"a": [1, 2]}, "LoginID": "bat"})");
  LogCapture log;
  FileSettings s(path);
  EXPECT_EQ(s.GetString("FourColourDeck"), std::nullopt);
  EXPECT_EQ(s.GetString("FourColourDeck"), std::nullopt);  // told once
  // Integers are kept as text, so the JSON number 7 counts as another type and the fallback -1
  // comes back.
  EXPECT_EQ(s.GetInt("Volume", -1), -1);
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                             "Settings: \"FourColourDeck\" holds boolean, not a text; read as not set and left as it is",
                             "Settings: \"Volume\" holds number, not a text; read as not set and left as it is"}));
  s.SetString("LoginID", "dorj");
  // Compared as parsed JSON, so key order and spacing may change while every untouched value must
  // keep its type and content.
  const auto written = nlohmann::json::parse(ReadAll(path));
  EXPECT_EQ(written, nlohmann::json::parse(
                         R"({"FourColourDeck": true, "Volume": 7, "FromNewer": {"a": [1, 2]}, "LoginID": "dorj"})"));
  EXPECT_FALSE(s.setAside());
  // A value the program sets itself replaces the odd one.
  s.SetString("Volume", "3");
  EXPECT_EQ(FileSettings(path).GetInt("Volume"), 3);
}

TEST(Settings, GetIntFallsBackOnTextThatIsNoNumber) {
  MemorySettings s;
  // The whole text must be a number: "12x" gives the fallback 7, not 12.
  s.SetString("a", "12x");
  s.SetString("b", "42");
  EXPECT_EQ(s.GetInt("a", 7), 7);
  EXPECT_EQ(s.GetInt("b", 7), 42);
  EXPECT_EQ(s.GetInt("c", 7), 7);
}

TEST(Platform, OnlyWebAddressesGoToTheSystemOpener) {
  EXPECT_TRUE(IsOpenableUrl("https://example.test/app"));
  EXPECT_TRUE(IsOpenableUrl("http://127.0.0.1:8080/x?a=1"));
  EXPECT_FALSE(IsOpenableUrl("file:///etc/passwd"));
  EXPECT_FALSE(IsOpenableUrl("javascript:alert(1)"));
  // A web scheme at the start is not enough: a space later in the text is refused too.
  EXPECT_FALSE(IsOpenableUrl("https://a.test/ --option"));
  EXPECT_FALSE(IsOpenableUrl("-https://a.test"));
}

}  // namespace

namespace {

// Keeps the read, write and execute bits and drops set-user-ID, set-group-ID and sticky, so that
// modes compare exactly.
fs::perms Mode(const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; }

// Data directories, logs and settings hold players' ids and balances: owner-only, also when the
// process runs with a lax umask, and a log left world-readable by an older version is narrowed.
TEST_F(SettingsFile, DataDirectoriesLogsAndSettingsAreOwnerOnly) {
  // With a umask of 0 the system takes no bits away, so narrow modes can only come from the code
  // under test. The umask belongs to the whole process, hence the old one is put back below.
  const mode_t old = ::umask(0);
  std::error_code ec;
  ASSERT_TRUE(CreatePrivateDirectories((dir / "a" / "b").string(), ec)) << ec.message();
  EXPECT_EQ(Mode(dir), fs::perms::owner_all);
  EXPECT_EQ(Mode(dir / "a" / "b"), fs::perms::owner_all);
  EXPECT_TRUE(CreatePrivateDirectories((dir / "a").string(), ec));  // already there: fine

  const fs::path log = dir / "a" / "client.log";
  WriteRaw(log.string(), "old line\n");
  // Opening an existing log must narrow it, since a creation mode applies only to new files.
  fs::permissions(log, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  ASSERT_TRUE(Log::OpenFile(log.string()));
  Log::Debug("a line");
  Log::CloseFile();
  EXPECT_EQ(Mode(log), fs::perms::owner_read | fs::perms::owner_write);

  FileSettings settings(path);
  settings.SetString("k", "v");  // written at once
  EXPECT_EQ(Mode(path), fs::perms::owner_read | fs::perms::owner_write);
  ::umask(old);

  EXPECT_FALSE(CreatePrivateDirectories(log.string(), ec));  // a file in the way
}

}  // namespace
