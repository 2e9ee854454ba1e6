#pragma once
// The client's command line.

#include <optional>
#include <string>
#include <vector>

#include "app/AppLayout.h"
#include "app/Config.h"

namespace app {

struct Options {
  std::optional<std::string> dataDir;     // settings, config.json and the log; default per XDG
  bool headless = false;                  // no window
  std::optional<long> frames;             // stop after this many frames
  std::optional<std::string> screenshot;  // PNG of the last frame
  std::optional<std::string> logFile;     // default: tamblor.log in the data directory
  std::optional<std::string> script;      // UI steps to run (app/Automation.h)
  bool listObjects = false;               // print the scene tree when the run ends
  std::optional<int> room;                // take a seat in this room once the channel screen opens
  std::optional<LayoutChoice> layout;     // wide, tall or by the window's shape
  bool help = false;
  bool version = false;
  ConfigOverrides config;                 // endpoint flags by config key
};

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the command line is good
  bool ok() const { return error.empty(); }
};

// The arguments after the program name. Values follow their option ("--frames 5") or are joined
// to it ("--frames=5").
ParsedOptions ParseOptions(const std::vector<std::string>& args);

std::string UsageText();

// $XDG_DATA_HOME/tamblor, or ~/.local/share/tamblor; empty when neither can be known.
std::string DefaultDataDir();

}  // namespace app
