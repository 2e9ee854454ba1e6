// tamblor-tool: protocol and card utilities for people who debug the client.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tamblor/Version.h"
#include "tools/Command.h"

namespace tools {
// Keeps the command list and runs the command named by the first argument, giving it the arguments
// after its name and returning its result as the exit code. The list is a function-local static
// built on the first call, so static initialisers in other files can use it whatever order they
// run in.
std::vector<Command>& Command::All() {
  static std::vector<Command> commands;
  return commands;
}
}  // namespace tools

namespace {

int Usage(std::FILE* out) {
  std::fprintf(out, "usage: tamblor-tool COMMAND [ARGS...]\n       tamblor-tool --help | --version\n\ncommands:\n");
  // Sorts a copy, so printing the help leaves the shared list in its own order.
  auto commands = tools::Command::All();
  std::sort(commands.begin(), commands.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  for (const auto& c : commands) std::fprintf(out, "  %-8s %s\n", c.name.c_str(), c.usage.c_str());
  return out == stdout ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage(stderr);
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") return Usage(stdout);
  if (name == "--version") {
    std::printf("tamblor-tool %s\n", tamblor::kVersion);
    return 0;
  }
  for (const auto& c : tools::Command::All()) {
    if (c.name == name) {
      std::vector<std::string> args(argv + 2, argv + argc);
      return c.run(args);
    }
  }
  std::fprintf(stderr, "tamblor-tool: unknown command '%s'\n", name.c_str());
  return Usage(stderr);
}
