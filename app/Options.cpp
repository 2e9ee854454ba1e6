/*
 * Turns the command-line arguments into an Options value, builds the help text and picks the
 * default data directory. Parsing goes left to right in one pass: each argument is split into name
 * and value, looked up among the config fields and the fixed option table, checked for a value,
 * then stored. The first error ends the pass and is returned as text beside the options read so
 * far, so check ok() before using them. Endpoint flags come from the config field list, which
 * feeds both the parser and the help.
 */
#include "app/Options.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "engine/services/Platform.h"

namespace app {

namespace {

enum class Arg { None, Required };

struct OptionInfo {
  const char* name;
  Arg arg;
};

// A row here only makes a name known and says whether it takes a value; storing it needs a branch
// in ParseOptions too, else the option is accepted and does nothing.
const OptionInfo kOptions[] = {
    {"--data-dir", Arg::Required}, {"--headless", Arg::None}, {"--frames", Arg::Required},
    {"--screenshot", Arg::Required}, {"--log-file", Arg::Required}, {"--help", Arg::None},
    {"-h", Arg::None}, {"--version", Arg::None}, {"--script", Arg::Required}, {"--list-objects", Arg::None},
    {"--room", Arg::Required}, {"--layout", Arg::Required},
};

// Takes digits only, so the signs and leading spaces that strtol would accept are refused. Twelve
// digits at most keep the number well inside a 64-bit long; "0" and "000" fail the check for at
// least 1. Also used for room numbers.
std::optional<long> ParseFrameCount(const std::string& text) {
  if (text.empty() || text.size() > 12) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  const long n = std::strtol(text.c_str(), nullptr, 10);
  if (n < 1) return std::nullopt;
  return n;
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  ParsedOptions out;
  Options& o = out.options;
  // Returns a copy of the result, with the options stored before the error still in it.
  auto fail = [&](std::string message) {
    out.error = std::move(message);
    return out;
  };

  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    if (name.rfind("--", 0) == 0) {
      // Splits at the first '=', so a value may contain more of them: "--script=a=b" gives
      // "--script" and "a=b".
      if (const size_t eq = name.find('='); eq != std::string::npos) {
        value = name.substr(eq + 1);
        name.resize(eq);
      }
    } else if (name != "-h") {
      return fail("unexpected argument '" + name + "'");
    }

    const ConfigField* field = FindConfigFieldByFlag(name);
    Arg arg = field ? Arg::Required : Arg::None;
    bool known = field != nullptr;
    for (const OptionInfo& s : kOptions) {
      if (name == s.name) known = true, arg = s.arg;
    }
    if (!known) return fail("unknown option '" + name + "'");

    if (arg == Arg::None) {
      // An empty joined value counts as well: "--headless=" is refused.
      if (value) return fail("option '" + name + "' takes no value");
    } else if (!value) {
      // A following option is a forgotten value, not the value itself.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return fail("option '" + name + "' needs a value");
      // Steps past the value so that the loop doesn't read it as an option. A value that itself
      // starts with "--" has to be joined with '='.
      value = args[++i];
    }
    // Catches both "--frames=" and a separate empty argument.
    if (arg == Arg::Required && value->empty()) return fail("option '" + name + "' needs a value");

    if (field) {
      if (field->isAddress && !engine::IsOpenableUrl(*value)) {
        return fail("option '" + name + "' needs an http or https address");
      }
      // A repeated flag overwrites the earlier value.
      o.config[field->key] = *value;
    } else if (name == "--data-dir") {
      o.dataDir = *value;
    } else if (name == "--headless") {
      o.headless = true;
    } else if (name == "--frames") {
      o.frames = ParseFrameCount(*value);
      if (!o.frames) return fail("option '--frames' needs a whole number of at least 1, not '" + *value + "'");
    } else if (name == "--screenshot") {
      o.screenshot = *value;
    } else if (name == "--log-file") {
      o.logFile = *value;
    } else if (name == "--script") {
      o.script = *value;
    } else if (name == "--list-objects") {
      o.listObjects = true;
    } else if (name == "--room") {
      const auto n = ParseFrameCount(*value);
      // The upper bound comes before the cast: twelve digits may pass the parser, but an int of 32
      // bits ends at 2147483647.
      if (!n || *n > 1'000'000'000) return fail("option '--room' needs a room number of at least 1, not '" + *value + "'");
      o.room = static_cast<int>(*n);
    } else if (name == "--layout") {
      o.layout = ParseLayoutChoice(*value);
      if (!o.layout) return fail("option '--layout' needs wide, tall or auto, not '" + *value + "'");
    } else if (name == "--help" || name == "-h") {
      // Parsing goes on after this, so a later bad argument still gives an error.
      o.help = true;
    } else if (name == "--version") {
      o.version = true;
    }
  }
  return out;
}

std::string UsageText() {
  std::ostringstream s;
  s << "Usage: tamblor [OPTIONS]\n"
       "\n"
       "Options:\n"
       "  --data-dir DIR        settings, config.json and the log (default: $XDG_DATA_HOME/tamblor\n"
       "                        or ~/.local/share/tamblor; created when missing)\n"
       "  --headless            run without a window\n"
       "  --frames N            stop after N frames\n"
       "  --screenshot FILE     save the last frame as a PNG of the canvas (1080x1920 tall,\n"
       "                        1920x1080 wide; needs no display)\n"
       "  --log-file FILE       append the log here (default: tamblor.log in the data directory)\n"
       "  --script FILE         run the UI steps of FILE (wait-scene, click, type, ...); a failing\n"
       "                        step ends the run with status 1\n"
       "  --list-objects        print the active scene's objects when the run ends (one frame\n"
       "                        unless --frames or --script says otherwise)\n"
       "  --room N              take a seat in room N as soon as the channel screen opens (what\n"
       "                        the room list will do; for trying the table)\n"
       "  --layout KIND         wide (landscape), tall (portrait) or auto: by the window's shape,\n"
       "                        tall without a window (default: the `layout` setting, else auto)\n"
       "  --help, -h            show this help\n"
       "  --version             show the version\n"
       "\n"
       "Endpoints (override config.json in the data directory):\n";
  for (const ConfigField& f : ConfigFields()) {
    std::string left = std::string(f.flag) + " " + f.metavar;
    // Pads to 22 columns, in line with the fixed text above, but keeps at least one space: 15
    // characters grow to 22, 25 grow to 26.
    left.resize(std::max<size_t>(left.size() + 1, 22), ' ');
    s << "  " << left << f.help << "\n";
  }
  return s.str();
}

std::string DefaultDataDir() {
  // A relative XDG_DATA_HOME is ignored and HOME is tried instead.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/tamblor";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/tamblor";
  return {};
}

}  // namespace app
