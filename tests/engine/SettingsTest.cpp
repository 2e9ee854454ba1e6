#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/services/Platform.h"
#include "engine/services/Settings.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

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
  EXPECT_FALSE(FileSettings(path).HasKey("LoginID"));
}

TEST_F(SettingsFile, ACrashMidWriteLeavesThePreviousContents) {
  { FileSettings(path).SetString("LoginID", "old"); }
  // A write that died before its rename leaves only a partial temporary file behind.
  WriteRaw(path + ".tmp", "{\"LoginID\": \"ne");
  FileSettings s(path);
  EXPECT_EQ(s.GetString("LoginID"), "old");
  s.SetString("LoginID", "new");
  EXPECT_EQ(FileSettings(path).GetString("LoginID"), "new");
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(SettingsFile, AMalformedFileIsLoggedSetAsideAndStartsEmpty) {
  fs::create_directories(dir);
  WriteRaw(path, "not json at all");
  LogCapture log;
  FileSettings s(path);
  EXPECT_FALSE(s.HasKey("LoginID"));
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(fs::exists(path + ".bad"));
  s.SetString("k", "v");
  EXPECT_EQ(FileSettings(path).GetString("k"), "v");
}

TEST(Settings, GetIntFallsBackOnTextThatIsNoNumber) {
  MemorySettings s;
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
  EXPECT_FALSE(IsOpenableUrl("https://a.test/ --option"));
  EXPECT_FALSE(IsOpenableUrl("-https://a.test"));
}

}  // namespace
