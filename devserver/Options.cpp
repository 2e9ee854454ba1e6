/*
 * Assembles the server's settings from three sources: built-in defaults, the JSON settings file
 * and the command line. ParseOptions turns the arguments into ServerOptions; DefaultServerConfig
 * gives the starting ServerConfig, LoadServerConfig lays the file over it, and ApplyOptions adds
 * the options last. That order matters, because ApplyOptions overwrites fields and works out the
 * room limit from values the file may have set. Failures come back as a text in `error` together
 * with an empty or false result.
 */
#include "devserver/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "devserver/holdem/Table.h"
#include "tamblor/Version.h"

namespace devserver {

namespace {

// Accepts the text only if the number fills it completely: "80" passes, while "80x", " 80", "+80"
// and an empty text fail. A number that does not fit T fails too, and so does a minus sign when T
// is unsigned.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

// The ranges and defaults are written out by hand here, so a changed check in ParseOptions needs
// the same change in this text.
std::string UsageText() {
  return "usage: tamblor-devserver [--host 127.0.0.1] [--port 0] [--http-port 0] [--data-dir DIR]\n"
         "                         [--bots N] [--seed S] [--speed X] [--turn-seconds 15]\n"
         "       tamblor-devserver [--data-dir DIR] --print-account LOGIN_ID\n"
         "  --host ADDR         address to listen on (default 127.0.0.1, loopback only)\n"
         "  --port N            WebSocket port of the game (0: a free port)\n"
         "  --http-port N       port of the address, version, notice, billing and rate pages (0: free)\n"
         "  --data-dir DIR      accounts database, devserver.json and the log\n"
         "                      (default $XDG_DATA_HOME/tamblor-devserver)\n"
         "  --bots N            bots per table, 0 to 8 (default 0)\n"
         "  --seed S            seed of dealing and bots, for repeatable games (default: random)\n"
         "  --speed X           divides every server timer (default 1)\n"
         "  --turn-seconds N    a player's time to act, 1 to 600 (default 15)\n"
         "  --hold-money-reply N  holds the first bankinout and buycash reply N seconds, 0 to 600\n"
         "  --tls-cert PEM      serve the game link as wss with this certificate chain\n"
         "  --tls-key PEM       ... and this private key (both or neither)\n"
         "  --print-account ID  print the stored wallet, bank and cash of login ID and exit\n"
         "  --version           print the version and exit\n"
         "  --help, -h          print this help and exit\n";
}

// `args` must start after the program name, since its first entry is already read as an option.
// When an option is repeated the last one counts. --help and --version do not end the parsing, so
// a bad argument after them is still an error.
std::optional<ServerOptions> ParseOptions(std::span<const char* const> args, std::string& error) {
  ServerOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view flag = args[i];
    if (flag == "--help" || flag == "-h") {
      options.help = true;
      continue;
    }
    if (flag == "--version") {
      options.version = true;
      continue;
    }
    // Every other option takes a value. The value is read before the flag is known, so that an
    // unknown flag is named as unknown even when it is the last argument.
    const bool hasValue = i + 1 < args.size();
    // A missing value is read as empty for now; the hasValue check after the chain reports it.
    const std::string_view value = hasValue ? std::string_view(args[i + 1]) : std::string_view();
    bool ok = true;
    if (flag == "--host") {
      options.host = std::string(value);
      ok = !value.empty();
    } else if (flag == "--port") {
      ok = ParseNumber(value, options.port);
    } else if (flag == "--http-port") {
      ok = ParseNumber(value, options.httpPort);
    } else if (flag == "--data-dir") {
      options.dataDir = std::string(value);
      ok = !value.empty();
    } else if (flag == "--bots") {
      ok = ParseNumber(value, options.bots) && options.bots >= 0 && options.bots <= 8;
    } else if (flag == "--seed") {
      std::uint64_t seed = 0;
      ok = ParseNumber(value, seed);
      // Kept as an optional, so that a given seed of 0 differs from no seed at all.
      options.seed = seed;
    } else if (flag == "--speed") {
      // from_chars for double is not in every library this builds with: strtod on a copy.
      const std::string copy(value);
      char* end = nullptr;
      // The whole copy must be consumed, so "2x" is refused, and isfinite refuses "inf" and "nan",
      // which strtod accepts.
      options.speed = std::strtod(copy.c_str(), &end);
      ok = !copy.empty() && end == copy.c_str() + copy.size() && std::isfinite(options.speed) &&
           options.speed >= 0.01 && options.speed <= 10'000;
    } else if (flag == "--tls-cert") {
      options.tlsCert = std::string(value);
      ok = !value.empty();
    } else if (flag == "--tls-key") {
      options.tlsKey = std::string(value);
      ok = !value.empty();
    } else if (flag == "--print-account") {
      options.printAccount = std::string(value);
      ok = !value.empty();
    } else if (flag == "--turn-seconds") {
      ok = ParseNumber(value, options.turnSeconds) && options.turnSeconds >= 1 && options.turnSeconds <= 600;
    } else if (flag == "--hold-money-reply") {
      ok = ParseNumber(value, options.holdMoneyReplySeconds) && options.holdMoneyReplySeconds >= 0 &&
           options.holdMoneyReplySeconds <= 600;
    } else {
      error = std::string(flag) + ": unknown option";
      return std::nullopt;
    }
    // Comes before the `ok` test because a missing value has failed its parse as well: a trailing
    // --port is reported as needing a value, not as having a bad one.
    if (!hasValue) {
      error = std::string(flag) + ": needs a value";
      return std::nullopt;
    }
    // Steps over the value so that it is not read as an option, whatever it looks like: in "--bots
    // -1" the -1 is taken as the value and then refused by the range.
    ++i;
    if (!ok) {
      error = std::string(flag) + ": bad value \"" + std::string(value) + "\"";
      return std::nullopt;
    }
  }
  // Unequal means exactly one of the two was given. Testing after the loop lets them come in
  // either order.
  if (options.tlsCert.empty() != options.tlsKey.empty()) {
    error = "--tls-cert and --tls-key go together";
    return std::nullopt;
  }
  return options;
}

// The first source that is set wins: the option, XDG_DATA_HOME, HOME, then a name relative to the
// working directory. An empty variable counts as unset. With only HOME=/home/u the result is
// /home/u/.local/share/tamblor-devserver. The directory is not created here.
std::string DataDirectory(const ServerOptions& options) {
  if (!options.dataDir.empty()) return options.dataDir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tamblor-devserver";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/tamblor-devserver";
  return "tamblor-devserver-data";
}

// Fields not set here keep the initial values of ServerConfig. Call it before LoadServerConfig,
// which replaces just the settings the file names.
ServerConfig DefaultServerConfig() {
  ServerConfig config;
  PaymentSettings& pay = config.service.payment;
  // Test values that cannot be mistaken for real ones; real settings go in devserver.json.
  pay.depositAccount = "TEST-DEPOSIT-0000 (development server)";
  pay.bankAccount = "Test Bank 0000-0000 (development server)";
  pay.paypalAccount = "devserver-fake-paypal-client-id";
  pay.paypalKey = "devserver-fake-paypal-secret";
  pay.stripeAccount = "devserver-fake-stripe-public-key";
  pay.stripeKey = "devserver-fake-stripe-secret-key";
  config.pages.version = tamblor::kVersion;  // the client built beside it is up to date
  config.pages.notice = "Tamblor development server: play money only, bots at every table.";
  return config;
}

// A file that does not exist is no error and leaves `config` as it was. Reading stops at the first
// bad entry, but settings taken before it stay in `config`, so a caller that gets false should not
// go on with it. Unknown keys are refused, which makes a misspelt setting show up at once.
bool LoadServerConfig(const std::string& path, ServerConfig& config, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return true;
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  // Copying an empty file sets the fail bit on `text`, not on `in`, so such a file gets past the
  // read check and is refused below as not being a JSON object.
  if (in) text << in.rdbuf();
  // Opening a directory can succeed as a stream on Linux, so it is tested for separately.
  if (!in || std::filesystem::is_directory(path, ec)) {
    error = path + ": cannot be read";
    return false;
  }
  // With exceptions off, a syntax error gives a discarded value, which the next check catches.
  const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = path + ": not a JSON object";
    return false;
  }
  ServiceConfig& service = config.service;
  // Returns false so that a caller can set the error and leave in one statement. The text names
  // the key but not the value.
  auto bad = [&](const std::string& key, const char* what) {
    error = path + ": \"" + key + "\" " + what;
    return false;
  };
  // Leaves `out` untouched when the value is not a string.
  auto text_of = [](const nlohmann::json& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
  };
  // Takes whole numbers from 0 up; 1000.0 counts as a float and is refused. An unsigned value
  // above the signed 64-bit range, such as 9223372036854775808, turns negative in the conversion
  // and is refused as well.
  auto money_of = [](const nlohmann::json& v, Money& out) {
    if (!v.is_number_integer() || v.get<std::int64_t>() < 0) return false;
    out = v.get<std::int64_t>();
    return true;
  };
  for (const auto& [key, value] : doc.items()) {
    bool ok = true;
    if (key == "version") {
      ok = text_of(value, config.pages.version);
    } else if (key == "notice") {
      ok = text_of(value, config.pages.notice);
    } else if (key == "startWallet") {
      ok = money_of(value, service.startWallet);
    } else if (key == "startBank") {
      ok = money_of(value, service.startBank);
    } else if (key == "startCash") {
      ok = money_of(value, service.startCash);
    } else if (key == "startJackpot") {
      ok = money_of(value, service.startJackpot);
    } else if (key == "moneyTotal") {
      // Twice this bound, 8'000'000'000'000'000'000, still fits a signed 64-bit integer.
      ok = money_of(value, service.moneyTotal) && service.moneyTotal <= 4'000'000'000'000'000'000;
    } else if (key == "minGift") {
      ok = money_of(value, service.minGift);
    } else if (key == "moneyPerCash") {
      ok = money_of(value, service.moneyPerCash);
    } else if (key == "grantDelaySeconds") {
      ok = value.is_number() && value.get<double>() >= 0 && value.get<double>() <= 86'400;
      // Fractions of a second are kept: 0.25 becomes 250,000 microseconds. The range is checked
      // first, so the rounding cannot overflow.
      if (ok) service.grantDelay = std::chrono::microseconds(std::llround(value.get<double>() * 1e6));
    } else if (key == "seatHoldSeconds") {
      ok = value.is_number() && value.get<double>() >= 0 && value.get<double>() <= 3'600;
      if (ok) service.seatHold = std::chrono::microseconds(std::llround(value.get<double>() * 1e6));
    } else if (key == "deadLinkSeconds") {
      ok = value.is_number() && value.get<double>() >= 1 && value.get<double>() <= 600;
      // Becomes the idle timeout of the WebSocket listener. The lower bound of 1 keeps it from
      // being zero; 1.5 gives 1500 milliseconds.
      if (ok) config.deadLinkAfter = std::chrono::milliseconds(std::llround(value.get<double>() * 1e3));
    } else if (key == "passwordHashCost") {
      std::string cost;
      // A value that is not a string ends as nullopt, just like a text ParseHashCost does not
      // accept.
      const auto parsed = text_of(value, cost) ? ParseHashCost(cost) : std::nullopt;
      ok = parsed.has_value();
      if (ok) service.hashCost = *parsed;
    } else if (key == "passwordWorkers") {
      // 0 is allowed and makes DevServer start one worker per usable core.
      ok = value.is_number_integer() && value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= 256;
      if (ok) config.passwordWorkers = value.get<int>();
    } else if (key == "maxConnections") {
      ok = value.is_number_integer() && value.get<std::int64_t>() >= 1 && value.get<std::int64_t>() <= 65'536;
      if (ok) config.maxConnections = value.get<std::size_t>();
    } else if (key == "maxRooms") {
      ok = value.is_number_integer() && value.get<std::int64_t>() >= 1 && value.get<std::int64_t>() <= 65'536;
      // Once set, this takes the place of the limit ApplyOptions would work out from the
      // connections.
      if (ok) config.maxRooms = value.get<int>();
    } else if (key == "eventPermille" || key == "jackpotHandPermille") {
      ok = value.is_number_integer() && value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= 1000;
      // Both keys share one range check; the conditional picks the field that is written.
      if (ok) (key == "eventPermille" ? service.eventPermille : service.jackpotHandPermille) = value.get<int>();
    } else if (key == "currencyKey") {
      ok = text_of(value, config.pages.currencyKey);
    } else if (key == "mntUsdRate") {
      ok = value.is_number() && value.get<double>() > 0;
      if (ok) config.pages.mntUsdRate = value.get<double>();
    } else if (key == "billingAutoAnswer") {
      // Only "success", "failure" and the empty text are accepted.
      ok = text_of(value, config.pages.billingAutoAnswer) &&
           (config.pages.billingAutoAnswer.empty() || config.pages.billingAutoAnswer == "success" ||
            config.pages.billingAutoAnswer == "failure");
    } else if (key == "payment") {
      if (!value.is_object()) return bad(key, "must be an object");
      PaymentSettings& pay = service.payment;
      // Maps each accepted name to the field it fills, so a new payment setting needs a row here.
      // Names the file leaves out keep their current values.
      const std::pair<const char*, std::string*> fields[] = {
          {"depositAccount", &pay.depositAccount}, {"bankAccount", &pay.bankAccount},
          {"paypalAccount", &pay.paypalAccount},   {"paypalKey", &pay.paypalKey},
          {"stripeAccount", &pay.stripeAccount},   {"stripeKey", &pay.stripeKey}};
      for (const auto& [name, field] : value.items()) {
        std::string* target = nullptr;
        for (const auto& [known, member] : fields)
          if (name == known) target = member;
        // Returns directly instead of clearing `ok`, so that the error can name the inner setting,
        // as in "payment.bankAccount".
        if (target == nullptr) return bad("payment." + name, "is not a known setting");
        // The value is never echoed: it may be a key.
        if (!text_of(field, *target)) return bad("payment." + name, "must be a text");
      }
    } else if (key == "operatorMessages") {
      if (!value.is_array()) return bad(key, "must be an array");
      // The file's list replaces the one in `config` rather than adding to it; an empty array
      // leaves no messages.
      service.operatorMessages.clear();
      for (const auto& text : value) {
        // The wire has no escaping, so a message holding a tag bracket could not be sent intact.
        if (!text.is_string() || text.get<std::string>().empty() || text.get<std::string>().size() > 4000 ||
            text.get<std::string>().find_first_of("<>") != std::string::npos)
          return bad(key, "entries must be texts of 1 to 4000 bytes without < or >");
        service.operatorMessages.push_back(text.get<std::string>());
      }
    } else if (key == "readMessages") {
      ok = value.is_number_integer() && value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= 1000;
      if (ok) service.readMessages = value.get<int>();
    } else if (key == "rooms") {
      if (!value.is_array()) return bad(key, "must be an array");
      // As with the messages, the rooms of the file replace the ones already there.
      service.rooms.clear();
      for (const auto& room : value) {
        // contains() has to come before each lookup: `room` is const, and operator[] on a const
        // object must not be given a key it lacks.
        if (!room.is_object() || !room.contains("name") || !room["name"].is_string() ||
            !room.contains("blindType") || !room["blindType"].is_number_integer())
          return bad(key, "entries must be {\"name\": text, \"blindType\": 0 to 4}");
        const int blindType = room["blindType"].get<int>();
        if (blindType < 0 || blindType > 4) return bad(key, "blindType must be 0 to 4");
        service.rooms.push_back({room["name"].get<std::string>(), blindType});
      }
    } else {
      return bad(key, "is not a known setting");
    }
    // The shared ending for branches that only set `ok`; branches with a more exact message have
    // returned already.
    if (!ok) return bad(key, "has a value of the wrong type or range");
  }
  return true;
}

// Tables needed to give every connection a seat beside the bots, rounded up: with 5 free seats per
// table, 11 connections need (11 + 4) / 5 = 3 tables. The clamp leaves at least one seat free, so
// the divisor is never 0. The cap equals the highest maxRooms the settings file may ask for and
// keeps the result within int.
int RoomsToSeat(std::size_t connections, int botsPerTable) {
  const auto free = static_cast<std::size_t>(Table::kSeats - std::clamp(botsPerTable, 0, Table::kSeats - 1));
  return static_cast<int>(std::min<std::size_t>((connections + free - 1) / free, 65'536));
}

// Call it after LoadServerConfig: the room limit depends on maxRooms and maxConnections, and every
// field assigned here replaces what `config` held before.
void ApplyOptions(const ServerOptions& options, ServerConfig& config) {
  ServiceConfig& service = config.service;
  service.speed = options.speed;
  service.botsPerTable = options.bots;
  // A maxRooms from the file wins; otherwise the limit follows from the connections and the bots
  // at each table.
  service.maxRooms = config.maxRooms.value_or(RoomsToSeat(config.maxConnections, options.bots));
  service.turnSeconds = options.turnSeconds;
  service.holdMoneyReplyOnce = std::chrono::seconds(options.holdMoneyReplySeconds);
  // Without --seed each start draws a new one, so the games differ from run to run.
  service.seed = options.seed ? *options.seed : std::random_device{}();
}

}  // namespace devserver
