// tamblor: the Texas Hold'em client.

#include <iostream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"
#include "tamblor/Version.h"

// A parse error goes to stderr with exit code 2 before help or version is looked at. Help wins
// when both are given, and past these checks the exit code is Run's.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const app::ParsedOptions parsed = app::ParseOptions(args);
  if (!parsed.ok()) {
    std::cerr << "tamblor: " << parsed.error << "\nTry 'tamblor --help' for the options.\n";
    return 2;
  }
  if (parsed.options.help) {
    std::cout << app::UsageText();
    return 0;
  }
  if (parsed.options.version) {
    std::cout << "tamblor " << tamblor::kVersion << "\n";
    return 0;
  }
  return app::Run(parsed.options);
}
