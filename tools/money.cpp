// tamblor-tool money: the two money texts of amounts, as the screens write them.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "tools/Command.h"
#include "ui/TransformMoney.h"

namespace {

using nlohmann::ordered_json;

// MoneyTransform runs first because it also validates: it throws on bad text before the value is
// parsed. For "25500" the line holds "25K" and "25,500". The failed flag is only ever set, so one
// bad amount marks the whole run.
ordered_json MoneyLine(const std::string& text, bool& failed) {
  try {
    std::string shortForm = TransformMoney::MoneyTransform(text);
    std::uint64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);  // accepted just above
    return {{"input", text}, {"short", shortForm}, {"grouped", TransformMoney::GroupedNumber(value)}};
  } catch (const std::invalid_argument& e) {
    failed = true;
    return {{"input", text}, {"error", e.what()}};
  }
}

int Money(std::span<const std::string> args) {
  if (args.empty()) {
    std::fprintf(stderr, "usage: tamblor-tool money N...\n");
    return 2;
  }
  bool failed = false;
  // A refused amount does not stop the loop; the remaining ones still get their lines.
  for (const std::string& text : args) {
    // Arguments may hold invalid UTF-8, on which dump would throw by default; replace substitutes
    // those bytes.
    std::cout << MoneyLine(text, failed).dump(-1, ' ', false, ordered_json::error_handler_t::replace)
              << '\n';
  }
  std::cout.flush();
  return failed ? 1 : 0;
}

const tools::Command::Add kMoney(
    "money",
    "N...  short (MoneyTransform) and grouped (#,##0) text of each unsigned amount; one JSON line "
    "each: input, short, grouped, or error (exit 1)",
    Money);

}  // namespace
