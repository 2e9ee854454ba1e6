#include <array>
#include <stdexcept>
#include <string>

#include "cards/CardData.h"

namespace {

// Seven cards at a time with the count known, so the sums unroll; a hand the tables do not take
// goes to the checks.
[[gnu::always_inline]] inline void ScoreAll(std::span<const CardData::Hand7> hands, std::span<int> scores) {
  for (std::size_t i = 0; i < hands.size(); ++i) {
    if (!cards::score::Lookup(hands[i].data(), cards::score::kMaxCards, scores[i])) [[unlikely]] {
      std::array<std::uint8_t, 5> used{};
      scores[i] = CardData::GetScore(hands[i], used);
    }
  }
}

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
// The same loop where the processor counts bits in one instruction (the build targets processors
// without it); chosen once per call.
[[gnu::target("popcnt")]] void ScoreAllPopcount(std::span<const CardData::Hand7> hands, std::span<int> scores) {
  ScoreAll(hands, scores);
}
bool HasPopcount() {
  static const bool has = __builtin_cpu_supports("popcnt");
  return has;
}
#else
void ScoreAllPopcount(std::span<const CardData::Hand7> hands, std::span<int> scores) { ScoreAll(hands, scores); }
bool HasPopcount() { return false; }
#endif

void ScoreAllPlain(std::span<const CardData::Hand7> hands, std::span<int> scores) { ScoreAll(hands, scores); }

}  // namespace

void CardData::GetScores(std::span<const Hand7> hands, std::span<int> scores) {
  if (scores.size() != hands.size()) {
    throw std::invalid_argument("CardData: " + std::to_string(hands.size()) + " hands, " +
                                std::to_string(scores.size()) + " scores");
  }
  if (HasPopcount()) {
    ScoreAllPopcount(hands, scores);
  } else {
    ScoreAllPlain(hands, scores);
  }
}
