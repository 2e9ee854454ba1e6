/*
 * Checks the command-line parser, the usage text and the default data folder. ParseOptions takes
 * the arguments without the program name and returns both the options and an error text, so a
 * caller asks ok() before using the options. Values for settings are gathered in a map that is
 * kept apart from the plain options. Error texts are compared word for word, so a change of
 * wording in the parser has to be made here too.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

using app::ParseOptions;

namespace {

TEST(Options, GoodCommandLines) {
  // Mixes the two ways to give a value, as the next argument and after an equals sign; both must
  // work in one command line.
  auto p = ParseOptions({"--headless", "--frames", "5", "--screenshot=shot.png", "--data-dir", "/tmp/d",
                         "--log-file", "x.log", "--address-page", "https://example.org/s.txt",
                         "--currency-key=abc", "--store-page=http://127.0.0.1/store"});
  ASSERT_TRUE(p.ok()) << p.error;
  const app::Options& o = p.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 5);
  EXPECT_EQ(o.screenshot, "shot.png");
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.logFile, "x.log");
  // The map is keyed by the setting's name in the config file, not by the flag: --address-page is
  // stored as addressPage.
  EXPECT_EQ(o.config.at("addressPage"), "https://example.org/s.txt");
  EXPECT_EQ(o.config.at("currencyKey"), "abc");
  EXPECT_EQ(o.config.at("storePage"), "http://127.0.0.1/store");
  EXPECT_FALSE(o.help);

  EXPECT_TRUE(ParseOptions({}).ok());
  EXPECT_TRUE(ParseOptions({"-h"}).options.help);
  EXPECT_TRUE(ParseOptions({"--version"}).options.version);
  EXPECT_EQ(ParseOptions({"--frames", "1", "--frames", "9"}).options.frames, 9);  // the last one counts
  EXPECT_EQ(ParseOptions({"--room", "3"}).options.room, 3);
  // Without the flag, room is empty and tests as false. Numbers start at 1, so no real room can be
  // mistaken for that.
  EXPECT_FALSE(ParseOptions({}).options.room);
}

TEST(Options, BadCommandLinesSayWhatIsWrong) {
  // Arguments and the full message they must give. Note that a following flag is not taken as a
  // value, so --data-dir --headless lacks one, while -3 after --frames is taken and then refused
  // as a number.
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--fly"}, "unknown option '--fly'"},
      {{"-x"}, "unexpected argument '-x'"},
      {{"intro.png"}, "unexpected argument 'intro.png'"},
      {{"--frames"}, "option '--frames' needs a value"},
      {{"--data-dir", "--headless"}, "option '--data-dir' needs a value"},
      {{"--screenshot="}, "option '--screenshot' needs a value"},
      {{"--frames", "0"}, "option '--frames' needs a whole number of at least 1, not '0'"},
      {{"--frames", "-3"}, "option '--frames' needs a whole number of at least 1, not '-3'"},
      {{"--frames", "5x"}, "option '--frames' needs a whole number of at least 1, not '5x'"},
      {{"--frames", "99999999999999"}, "option '--frames' needs a whole number of at least 1, not '99999999999999'"},
      {{"--headless=yes"}, "option '--headless' takes no value"},
      {{"--address-page", "ftp://host/list"}, "option '--address-page' needs an http or https address"},
      {{"--billing-host", "http://a b"}, "option '--billing-host' needs an http or https address"},
      {{"--currency-key"}, "option '--currency-key' needs a value"},
      {{"--room", "0"}, "option '--room' needs a room number of at least 1, not '0'"},
      {{"--room", "two"}, "option '--room' needs a room number of at least 1, not 'two'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front());
    const auto p = ParseOptions(c.args);
    EXPECT_FALSE(p.ok());
    EXPECT_EQ(p.error, c.error);
  }
}

TEST(Options, UsageNamesEveryEndpointFlag) {
  const std::string usage = app::UsageText();
  // Walks the parser's own list of fields, so a new setting whose flag is left out of the usage
  // text fails here.
  for (const auto& f : app::ConfigFields()) EXPECT_NE(usage.find(f.flag), std::string::npos) << f.flag;
}

TEST(Options, DefaultDataDirFollowsXdg) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copied before the first setenv, since that call may make the pointer from getenv stale. Later
  // oldXdg is just compared with null.
  const std::string saved = oldXdg ? oldXdg : "";
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("XDG_DATA_HOME", "/srv/data", 1);
  EXPECT_EQ(app::DefaultDataDir(), "/srv/data/tamblor");
  ::setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
  ::setenv("HOME", "/home/p", 1);
  // With the XDG value ignored, the path is built from HOME, which is why the test sets HOME as
  // well.
  EXPECT_EQ(app::DefaultDataDir(), "/home/p/.local/share/tamblor");
  ::setenv("HOME", home.c_str(), 1);
  // The environment belongs to the whole process, so the old value is put back for the tests that
  // follow. A variable that was not set is removed, as an empty one is not the same thing.
  if (oldXdg) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
