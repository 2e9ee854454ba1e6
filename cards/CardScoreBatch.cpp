#include <array>
#include <stdexcept>
#include <string>

#include "cards/CardData.h"

namespace {

using namespace cards::score;

// The slot of a hand's score, or kRefused when the tables do not take it.
constexpr std::size_t kRefused = ~std::size_t{0};
[[gnu::always_inline]] inline std::size_t SlotOf(const CardData::Hand7& hand) {
  std::uint64_t key, cards;
  SumCards(hand.data(), kMaxCards, key, cards);
  if ((key & kOutsideMask) != 0 || std::popcount(cards) != static_cast<int>(kMaxCards)) return kRefused;
  const std::uint64_t flush = key & kFlushBits;
  const unsigned lane = static_cast<unsigned>(std::countr_zero(flush | 1ull << 63) >> 2) - 12;
  const std::size_t flushSlot = (cards >> (16 * lane + 2)) & kFlushMaskAll;
  const std::uint64_t rankKey = key & kRankKeyMask;
  const std::size_t rankSlot = kSevenHash.Slot(rankKey, kSevenRowOffsets[kSevenHash.Row(rankKey)]);
  return flush ? flushSlot : rankSlot;
}

// Seven cards at a time with the count known, so the sums unroll; a hand the tables do not take
// goes to the checks. Software pipelined: a hand's slot is found and its score asked for kAhead hands before its
// turn, so the read of the score (the one that misses the caches; 55 % of the time without
// this) overlaps the work on the hands between.
constexpr std::size_t kAhead = 16;

[[gnu::always_inline]] inline void ScoreAll(std::span<const CardData::Hand7> hands, std::span<int> scores) {
  std::array<std::size_t, kAhead> slots{};
  const std::size_t n = hands.size();
  auto ask = [&](std::size_t i) {
    const std::size_t slot = SlotOf(hands[i]);
    slots[i % kAhead] = slot;
    if (slot != kRefused) __builtin_prefetch(&kScores[slot]);
  };
  for (std::size_t i = 0; i < std::min(n, kAhead); ++i) ask(i);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t slot = slots[i % kAhead];
    if (i + kAhead < n) ask(i + kAhead);
    if (slot != kRefused) [[likely]] {
      scores[i] = kScores[slot];
    } else {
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
