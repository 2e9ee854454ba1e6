#pragma once
// tamblor-tool sub-commands. Each command file registers itself with one static Command::Add
// object, so adding a command touches only its own file.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

using CommandFn = std::function<int(std::span<const std::string> args)>;

struct Command {
  std::string name;
  std::string usage;  // one line: arguments and what it does
  CommandFn run;

  static std::vector<Command>& All();

  struct Add {
    Add(std::string name, std::string usage, CommandFn run) {
      All().push_back({std::move(name), std::move(usage), std::move(run)});
    }
  };
};

}  // namespace tools
