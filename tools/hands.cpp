// tamblor-tool hands: what a day's hand file says: hands played and won, the net result, the
// biggest pot, and one line per hand. Damaged lines are skipped with a warning naming them.
// With --export, the hands of the files in the text format tracking software imports instead.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "table/HandLogExport.h"
#include "table/HandLogFile.h"
#include "tools/Command.h"

namespace {

// Turns hand logs into a printed summary or importable text, with results on stdout and warnings,
// errors and the export count on stderr, so the output can be piped. Hands picks the mode from the
// arguments and passes what follows --export to Export, which works through the files in turn. The
// summary keeps its one file's hands in memory because it walks them twice, for the totals and
// then for the lines.
std::string Signed(std::int64_t amount) { return (amount > 0 ? "+" : "") + std::to_string(amount); }

int Export(std::span<const std::string> files) {
  int written = 0;
  for (const std::string& file : files) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "tamblor-tool hands: cannot open %s\n", file.c_str());
      return 1;
    }
    // The count is of hands, not files, so the blank separator starts only once an earlier file
    // has produced a hand.
    if (written > 0) std::cout << '\n';
    written += table::ExportHandFile(in, std::cout, [&](int line, const std::string& why) {
      std::cerr << "warning: " << file << ":" << line << ": " << why << '\n';
    });
  }
  std::cerr << "exported: " << written << " hands\n";
  return 0;
}

int Hands(std::span<const std::string> args) {
  if (!args.empty() && args[0] == "--export" && args.size() > 1) return Export(args.subspan(1));
  // A lone --export also ends here instead of being opened as a file name. The size test comes
  // first, so args[0] is not read when there are no arguments.
  if (args.size() != 1 || args[0] == "--export") {
    std::fprintf(stderr, "usage: tamblor-tool hands FILE | hands --export FILE...\n");
    return 2;
  }
  std::ifstream in(args[0], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tamblor-tool hands: cannot open %s\n", args[0].c_str());
    return 1;
  }
  const auto hands = table::ReadHandFile(in, [&](int line, const std::string& why) {
    std::cerr << "warning: " << args[0] << ":" << line << ": " << why << '\n';
  });
  int played = 0, won = 0;
  std::int64_t net = 0;
  std::uint64_t biggest = 0;
  for (const auto& hand : hands) {
    biggest = std::max(biggest, hand.pot);
    // A hand without a net result still counts towards the total and the biggest pot, but not
    // towards played, won or net. Nets of 50, -20 and none give hands 3, played 2, net +30.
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

const tools::Command::Add kHands(
    "hands",
    "FILE  summary of a hand log file (hands played, won, net, biggest pot) and one line per hand; "
    "damaged lines are skipped with a warning on stderr. --export FILE...  the files' hands in the text "
    "hand history format that tracking software imports, on stdout",
    Hands);

}  // namespace
