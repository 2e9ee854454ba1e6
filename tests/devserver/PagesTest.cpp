/*
 * Checks the dev server's web pages and its settings without opening a socket. The page tests turn
 * a target string into a request and hand it with a PageSettings straight to the page function,
 * then look at status, type and body. The settings tests follow the path a start takes: flags are
 * parsed into options, a JSON file is laid over the default config, and the options are then
 * applied to that config. Tests that need a config file write it to the temporary directory under
 * a name holding the process id, and remove it at the end.
 */
#include <gtest/gtest.h>

#include "devserver/Options.h"
#include "devserver/http/WebPages.h"
#include "tests/devserver/ProtocolHarness.h"

#include <fstream>

namespace devserver {
namespace {

// Goes through ParseTarget as a real request would, so percent escapes are decoded before the page
// sees the query. A target that fails to parse is recorded as a failure, but the page is still
// asked, since a function returning a value cannot use ASSERT.
HttpResponse Get(const PageSettings& settings, const std::string& target) {
  HttpRequest request;
  EXPECT_TRUE(ParseTarget(target, request)) << target;
  request.method = "GET";
  return ServePage(settings, request);
}

TEST(Pages, AddressVersionAndNoticePages) {
  PageSettings settings;
  settings.servers = {"127.0.0.1:7001", "127.0.0.1:7002"};
  settings.version = "1.0.7";
  settings.notice = "Hello";
  // The addresses are joined by a newline with none after the last.
  EXPECT_EQ(Get(settings, "/servers.txt").body, "127.0.0.1:7001\n127.0.0.1:7002");
  EXPECT_EQ(Get(settings, "/version.txt").body, "1.0.7");
  EXPECT_EQ(Get(settings, "/notice.txt").body, "Hello");
  EXPECT_EQ(Get(settings, "/nothing").status, 404);
}

TEST(Pages, CurrencyRateAnswersTheCompactForm) {
  PageSettings settings;
  // With no currencyKey set, whatever apiKey the caller sends is accepted. The pair is matched
  // without regard to case: MNT_usd is asked for and MNT_USD is the key in the answer.
  HttpResponse rate = Get(settings, "/api/v7/convert?q=MNT_usd&compact=ultra&apiKey=anything");
  EXPECT_EQ(rate.status, 200);
  EXPECT_EQ(rate.body, R"({"MNT_USD":0.000351})");
  EXPECT_EQ(rate.contentType, "application/json");
  // Another currency pair and a missing compact=ultra are both bad requests (400), unlike a wrong
  // key, which gives 403 below.
  EXPECT_EQ(Get(settings, "/api/v7/convert?q=EUR_usd&compact=ultra").status, 400);
  EXPECT_EQ(Get(settings, "/api/v7/convert?q=MNT_usd").status, 400);

  // The key holds % and &, which have a meaning of their own in a query. k%25%26y decodes to k%&y,
  // so the comparison has to come after decoding.
  settings.currencyKey = "k%&y";
  EXPECT_EQ(Get(settings, "/api/v7/convert?q=MNT_usd&compact=ultra&apiKey=wrong").status, 403);
  EXPECT_EQ(Get(settings, "/api/v7/convert?q=MNT_usd&compact=ultra&apiKey=k%25%26y").status, 200);
}

TEST(Pages, BillingPagesDefineSetParametersAndAnswerThroughTheScheme) {
  PageSettings settings;
  for (const char* page : {"/stripe", "/paypal"}) {
    const HttpResponse html = Get(settings, page);
    EXPECT_EQ(html.status, 200);
    EXPECT_EQ(html.contentType, "text/html; charset=utf-8");
    EXPECT_NE(html.body.find("function setParameters("), std::string::npos);
    EXPECT_NE(html.body.find("kestrum://success?amount="), std::string::npos);
    EXPECT_NE(html.body.find("kestrum://failure?error="), std::string::npos);
    EXPECT_NE(html.body.find("var AUTO = \"\";"), std::string::npos);
  }
  // The order of these parameters is part of the contract, as a caller passes them by position.
  EXPECT_NE(Get(settings, "/paypal").body.find("setParameters(environment, clientId, secret, amount, rate)"),
            std::string::npos);
  settings.billingAutoAnswer = "success\"; alert(1); \"";  // never reaches the page
  // AUTO stays empty for the odd value, just as when nothing is configured, so text from the
  // settings cannot break out of the script string.
  EXPECT_NE(Get(settings, "/stripe").body.find("var AUTO = \"\";"), std::string::npos);
  settings.billingAutoAnswer = "failure";
  EXPECT_NE(Get(settings, "/stripe").body.find("var AUTO = \"failure\";"), std::string::npos);
}

TEST(Pages, TargetsAreDecoded) {
  HttpRequest request;
  // The path turns %20 into a space and the query turns %3C into <. Of the two x values the later
  // wins, so 3 replaces 1+2, and a name without = is kept with an empty value.
  ASSERT_TRUE(ParseTarget("/a%20b?x=1+2&y=%3C&x=3&flag", request));
  EXPECT_EQ(request.path, "/a b");
  EXPECT_EQ(request.query["x"], "3");
  EXPECT_EQ(request.query["y"], "<");
  EXPECT_EQ(request.query["flag"], "");
  // Refused are an escape cut short, one whose digits are not hexadecimal, and an absolute address
  // in place of a path.
  EXPECT_FALSE(ParseTarget("/bad%2", request));
  EXPECT_FALSE(ParseTarget("/bad%zz", request));
  EXPECT_FALSE(ParseTarget("http://elsewhere/", request));
}

TEST(Options, FlagsAndTheirLimits) {
  std::string error;
  // The list starts at the first flag: there is no program name and no closing null pointer.
  const char* good[] = {"--host", "127.0.0.2", "--port", "0", "--http-port", "8700", "--data-dir", "/tmp/x",
                        "--bots", "4", "--seed", "9", "--speed", "25.5", "--turn-seconds", "5"};
  const auto options = ParseOptions(good, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->host, "127.0.0.2");
  EXPECT_EQ(options->httpPort, 8700);
  EXPECT_EQ(options->bots, 4);
  EXPECT_EQ(options->seed, 9u);
  EXPECT_DOUBLE_EQ(options->speed, 25.5);
  EXPECT_EQ(options->turnSeconds, 5);

  // These cover numbers out of range, words where a number belongs, a flag without its value, an
  // unknown flag, and a negative seed, which must not wrap round to a huge unsigned number.
  const std::vector<std::vector<const char*>> bad = {
      {"--port", "70000"}, {"--bots", "9"}, {"--bots", "-1"}, {"--speed", "0"}, {"--speed", "fast"},
      {"--turn-seconds", "0"}, {"--port"}, {"--verbose", "1"}, {"--seed", "-3"},
  };
  for (const auto& args : bad) {
    // Cleared on each pass, or a message left by the case before would satisfy the check for a new
    // one.
    error.clear();
    EXPECT_FALSE(ParseOptions(args, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
  // What the message says: an unknown flag is unknown wherever it stands, a known one lacks its value.
  const struct {
    std::vector<const char*> args;
    const char* error;
  } named[] = {
      {{"--verbose"}, "--verbose: unknown option"},
      {{"--bots", "2", "--quiet"}, "--quiet: unknown option"},
      {{"-v"}, "-v: unknown option"},
      {{"--bots", "2", "--port"}, "--port: needs a value"},
  };
  // The name is judged before the value: --verbose stands last with no value and is still called
  // unknown, while --port in the same place needs a value.
  for (const auto& c : named) {
    error.clear();
    EXPECT_FALSE(ParseOptions(c.args, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(Options, ConfigFileOverridesTheDefaultsAndRefusesUnknownKeys) {
  const std::string path = (std::filesystem::temp_directory_path() / ("devserver-config-" + std::to_string(::getpid()) + ".json")).string();
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next load. Each write replaces the whole file.
  auto write = [&](const std::string& text) { std::ofstream(path) << text; };
  ServerConfig config = DefaultServerConfig();
  std::string error;
  // A missing file is no error and leaves the defaults in place.
  EXPECT_TRUE(LoadServerConfig(path + ".missing", config, error));
  EXPECT_EQ(config.maxConnections, 2048u);
  EXPECT_EQ(config.passwordWorkers, 0);  // one per core

  write(R"({"version": "1.2.3", "startWallet": 7, "grantDelaySeconds": 1.5, "passwordHashCost": "min",
            "maxConnections": 1000, "passwordWorkers": 4,
            "payment": {"stripeKey": "sk-from-file"}, "rooms": [{"name": "Only", "blindType": 3}],
            "eventPermille": 250, "jackpotHandPermille": 1000})");
  ASSERT_TRUE(LoadServerConfig(path, config, error)) << error;
  EXPECT_EQ(config.pages.version, "1.2.3");
  EXPECT_EQ(config.service.startWallet, 7);
  // Seconds in the file may have a fraction and are kept in finer units: 1.5 becomes 1500 ms.
  EXPECT_EQ(config.service.grantDelay, std::chrono::milliseconds(1500));
  EXPECT_EQ(config.service.hashCost, HashCost::Minimum);
  EXPECT_EQ(config.maxConnections, 1000u);
  EXPECT_EQ(config.passwordWorkers, 4);
  EXPECT_EQ(config.service.payment.stripeKey, "sk-from-file");
  // Keys left out keep their defaults even inside a nested object: the file gives stripeKey alone,
  // and stripeAccount is untouched.
  EXPECT_EQ(config.service.payment.stripeAccount, DefaultServerConfig().service.payment.stripeAccount);
  // The rooms in the file replace the default list; they are not added to it.
  ASSERT_EQ(config.service.rooms.size(), 1u);
  EXPECT_EQ(config.service.rooms[0].blindType, 3);
  EXPECT_EQ(config.service.eventPermille, 250);
  EXPECT_EQ(config.service.jackpotHandPermille, 1000);
  EXPECT_EQ(DefaultServerConfig().service.jackpotHandPermille, 0);  // off unless asked for

  EXPECT_EQ(DefaultServerConfig().service.seatHold, std::chrono::seconds(60));
  write(R"({"seatHoldSeconds": 0.5})");
  ASSERT_TRUE(LoadServerConfig(path, config, error)) << error;
  EXPECT_EQ(config.service.seatHold, std::chrono::milliseconds(500));
  EXPECT_EQ(DefaultServerConfig().deadLinkAfter, std::chrono::seconds(30));
  write(R"({"deadLinkSeconds": 2.5})");
  ASSERT_TRUE(LoadServerConfig(path, config, error)) << error;
  EXPECT_EQ(config.deadLinkAfter, std::chrono::milliseconds(2500));

  write(R"({"operatorMessages": ["Сайн байна уу"], "readMessages": 24})");
  ASSERT_TRUE(LoadServerConfig(path, config, error)) << error;
  EXPECT_EQ(config.service.operatorMessages, std::vector<std::string>{"Сайн байна уу"});
  EXPECT_EQ(config.service.readMessages, 24);

  // One fault to a text: misspelt or unknown keys, wrong types, values outside their range,
  // fractions where whole numbers are needed, markup or an empty operator message, a root that is
  // not an object, and broken JSON.
  for (const char* text : {R"({"startWalet": 1})", R"({"startWallet": -1})", R"({"payment": {"key": "x"}})",
                           R"({"rooms": [{"name": "x", "blindType": 9}]})", R"([1, 2])", "{",
                           R"({"passwordHashCost": "none"})", R"({"maxConnections": 0})",
                           R"({"maxConnections": 1.5})", R"({"passwordWorkers": -1})",
                           R"({"operatorMessages": ["<b>bold</b>"]})", R"({"operatorMessages": [""]})",
                           R"({"readMessages": 5000})", R"({"eventPermille": 1001})",
                           R"({"jackpotHandPermille": 0.5})", R"({"seatHoldSeconds": -1})",
                           R"({"seatHoldSeconds": "60"})", R"({"deadLinkSeconds": 0})",
                           R"({"deadLinkSeconds": 601})", R"({"maxRooms": 0})", R"({"maxRooms": 70000})"}) {
    write(text);
    error.clear();
    EXPECT_FALSE(LoadServerConfig(path, config, error)) << text;
    EXPECT_FALSE(error.empty());
  }
  // A number where text is expected is refused, and the message has to say so without quoting it.
  write(R"({"payment": {"stripeKey": 987654321}})");
  EXPECT_FALSE(LoadServerConfig(path, config, error));
  EXPECT_EQ(error.find("987654321"), std::string::npos) << error;  // a key's value is never echoed
  std::filesystem::remove(path);
}

// The room cap was a fixed 100, which left a busy server's players standing: by default it is
// as many rooms as it takes to seat every connection beside the bots, unless the file says.
TEST(Options, TheRoomCapSeatsEveryConnectionUnlessTheFileSetsIt) {
  // An empty fromFile means the cap is worked out from the other two numbers.
  struct Case { std::size_t connections; int bots; std::optional<int> fromFile; int rooms; };
  // A table has nine seats and the bots take theirs first, so the cap is connections / (9 - bots),
  // rounded up. 2048 / 9 gives 228, 1000 / 6 gives 167, and with eight bots one seat is left, so
  // 10 connections need 10 rooms. A cap of 40 from the file stands, though 228 would be needed.
  const Case cases[] = {
      {2048, 0, std::nullopt, 228}, {1000, 3, std::nullopt, 167}, {9, 0, std::nullopt, 1},
      {10, 8, std::nullopt, 10},    {65'536, 8, std::nullopt, 65'536}, {2048, 0, 40, 40},
  };
  for (const Case& c : cases) {
    ServerConfig config = DefaultServerConfig();
    config.maxConnections = c.connections;
    config.maxRooms = c.fromFile;
    ServerOptions options;
    options.bots = c.bots;
    // The cap is settled here and not on loading, because the bot count comes from the options.
    // The file's choice is in config.maxRooms and the result in config.service.maxRooms.
    ApplyOptions(options, config);
    EXPECT_EQ(config.service.maxRooms, c.rooms) << c.connections << " connections, " << c.bots << " bots";
  }
  const std::string path = (std::filesystem::temp_directory_path() / ("devserver-rooms-" + std::to_string(::getpid()) + ".json")).string();
  std::ofstream(path) << R"({"maxRooms": 500})";
  ServerConfig config = DefaultServerConfig();
  std::string error;
  ASSERT_TRUE(LoadServerConfig(path, config, error)) << error;
  // Loading only records the file's number; the cases above set the same field by hand.
  EXPECT_EQ(config.maxRooms, 500);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace devserver
