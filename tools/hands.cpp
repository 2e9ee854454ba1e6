// tamblor-tool hands: what a day's hand file says: hands played and won, the net result, the
// biggest pot, and one line per hand. Damaged lines are skipped with a warning naming them.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "table/HandLogFile.h"
#include "tools/Command.h"

namespace {

// Only gains need an added plus: to_string already writes the minus, and zero stays "0".
std::string Signed(std::int64_t amount) { return (amount > 0 ? "+" : "") + std::to_string(amount); }

// Returns 2 for a wrong argument count, 1 if the file cannot be opened and otherwise 0, even when
// damaged lines were skipped.
int Hands(std::span<const std::string> args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: tamblor-tool hands FILE\n");
    return 2;
  }
  std::ifstream in(args[0], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tamblor-tool hands: cannot open %s\n", args[0].c_str());
    return 1;
  }
  // Warnings go to stderr, so the summary on stdout stays clear of them.
  const auto hands = table::ReadHandFile(in, [&](int line, const std::string& why) {
    std::cerr << "warning: " << args[0] << ":" << line << ": " << why << '\n';
  });
  int played = 0, won = 0;
  std::int64_t net = 0;
  std::uint64_t biggest = 0;
  for (const auto& hand : hands) {
    biggest = std::max(biggest, hand.pot);
    // A hand without a net result was only watched: it counts towards the total and the biggest
    // pot, but not as played. Nets of 500, -200 and none give hands 3, played 2, net +300.
    if (!hand.net) continue;
    ++played;
    won += hand.won ? 1 : 0;
    net += *hand.net;
  }
  std::cout << "hands: " << hands.size() << '\n'
            << "played: " << played << '\n'
            << "won: " << won << '\n'
            << "net: " << Signed(net) << '\n'
            << "biggest pot: " << biggest << '\n';
  for (const auto& hand : hands) {
    std::cout << hand.time << "  room " << hand.room << "  pot " << hand.pot;
    if (hand.net) std::cout << "  net " << Signed(*hand.net) << (hand.won ? "  won" : "");
    else std::cout << "  watched";
    std::cout << '\n';
  }
  return 0;
}

// Constructed during static initialization, so the command is registered before main looks it up.
const tools::Command::Add kHands(
    "hands",
    "FILE  summary of a hand log file (hands played, won, net, biggest pot) and one line per hand; "
    "damaged lines are skipped with a warning on stderr",
    Hands);

}  // namespace
