/*
 * Checks how settings from a JSON file and from overrides combine over the built-in defaults, and
 * what is logged on the way. The ConfigFile fixture writes the text to a scratch directory,
 * LoadConfig reads it back, and a LogCapture created before the call collects the lines it logs.
 * Expected defaults mostly come from a fresh Config{}, so those checks follow the defaults when
 * they change.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Config.h"
#include "engine/Log.h"

using app::Config;
using app::LoadConfig;

namespace {

class ConfigFile : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Dir = std::filesystem::temp_directory_path() /
            ("tamblor-config-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_Dir);
  }
  void TearDown() override { std::filesystem::remove_all(m_Dir); }
  // Each call replaces the same config.json, and the stream is closed before the path is returned,
  // so LoadConfig sees the whole text.
  std::string Write(const std::string& text) {
    const std::string path = (m_Dir / "config.json").string();
    std::ofstream(path) << text;
    return path;
  }
  std::filesystem::path m_Dir;
};

TEST_F(ConfigFile, MissingFileIsTheDefaultsSilently) {
  engine::LogCapture log;
  const Config c = LoadConfig((m_Dir / "none.json").string());
  EXPECT_EQ(c, Config{});
  EXPECT_EQ(c.addressPage, "http://127.0.0.1:8700/servers.txt");
  EXPECT_TRUE(c.currencyKey.empty()) << "no built-in key";
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ConfigFile, FileValuesThenFlagsOverride) {
  const std::string path = Write(R"({"addressPage": "https://op.example/servers.txt",
                                     "currencyHost": "https://rates.example", "currencyKey": "k-123"})");
  engine::LogCapture log;
  Config c = LoadConfig(path);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(c.addressPage, "https://op.example/servers.txt");
  EXPECT_EQ(c.currencyHost, "https://rates.example");
  EXPECT_EQ(c.currencyKey, "k-123");
  EXPECT_EQ(c.noticePage, Config{}.noticePage);

  // Later sources win field by field: addressPage replaces the file's value, storePage replaces a
  // default, and currencyKey, not named here, keeps what the file gave.
  app::ApplyOverrides(c, {{"addressPage", "http://127.0.0.1:9000/s.txt"}, {"storePage", "https://store.example"}});
  EXPECT_EQ(c.addressPage, "http://127.0.0.1:9000/s.txt");
  EXPECT_EQ(c.storePage, "https://store.example");
  EXPECT_EQ(c.currencyKey, "k-123");
}

TEST_F(ConfigFile, MalformedFileIsOneErrorLineAndTheDefaults) {
  // A cut-off object, plain words and an empty file are not JSON; the array and the string are
  // valid JSON but not an object, and must be refused the same way.
  for (const char* text : {"{\"addressPage\": ", "not json", "[\"https://x\"]", "\"text\"", ""}) {
    SCOPED_TRACE(text);
    const std::string path = Write(text);
    // A new capture for each text keeps the count of one line per load.
    engine::LogCapture log;
    Config unusable;
    unusable.problem = "config.json уншигдсангүй, үндсэн хаягийг ашиглав";
    EXPECT_EQ(LoadConfig(path), unusable);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find(path), std::string::npos);
  }
}

TEST_F(ConfigFile, BadFieldsKeepTheirDefaultsAndTheRestIsRead) {
  // One field per rule: a wrong type, a text with a scheme other than http or https, a good value
  // between them, a list for the key, and an unknown name.
  const std::string path = Write(R"({"addressPage": 42, "versionPage": "file:///etc/passwd",
                                     "noticePage": "https://n.example/notice.txt", "currencyKey": ["s3cret"],
                                     "colour": "green"})");
  engine::LogCapture log;
  const Config c = LoadConfig(path);
  EXPECT_EQ(c.addressPage, Config{}.addressPage);
  EXPECT_EQ(c.versionPage, Config{}.versionPage);
  EXPECT_EQ(c.noticePage, "https://n.example/notice.txt");
  EXPECT_EQ(c.currencyKey, "");
  const auto p = "Config " + path + ": ";
  EXPECT_TRUE(log.Contains(p + "\"addressPage\" must be a text; keeping the default"));
  EXPECT_TRUE(log.Contains(p + "\"versionPage\" is not an http or https address; keeping the default"));
  EXPECT_TRUE(log.Contains(p + "\"currencyKey\" must be a text; keeping the default"));
  EXPECT_TRUE(log.Contains(p + "unknown setting \"colour\" ignored"));
  // Three refused values and one unknown name make four lines, so the accepted noticePage logs
  // nothing.
  EXPECT_EQ(log.Lines().size(), 4u);
}

TEST_F(ConfigFile, TheAccessKeyIsNeverLogged) {
  Config c;
  c.currencyKey = "k-very-secret";
  engine::LogCapture log;
  app::LogConfig(c);
  EXPECT_TRUE(log.Contains("Config currencyKey: set"));
  EXPECT_TRUE(log.Contains("Config addressPage: " + c.addressPage));
  // Every captured line is searched, so the key may not slip out under another setting's name
  // either.
  for (const auto& line : log.Texts()) EXPECT_EQ(line.find("k-very-secret"), std::string::npos) << line;
}

}  // namespace
