#pragma once
// Score lookup for distinct cards of the deck, inline so that a caller ranking many hands pays
// no call and no first-use guard. The tables are made from the ranking checks when the library is
// built (cards/tablegen), so every score here is the checks' score by construction.
//
// A hand is summed up while its cards are read: each card adds a 128-bit word, two 64-bit lanes.
// - key lane: bits 0-30 the rank counts as base-5 digits (rank 2 the lowest digit; a rank appears
//   at most four times); bits 40-42 count codes outside the deck; bits 48-63 one 4-bit counter
//   per suit, started at 3 so that bit 3 of a counter is set exactly when its suit holds five or
//   more cards.
// - card lane: bit 16 * (suit - 1) + rank for every card. Distinct cards set distinct bits, so
//   the lane holds as many bits as there are cards exactly when no card repeats.
// Without a flush the score depends on the rank counts alone: a multiplicative hash of the count
// digits picks a row and a column, and the row's offset places the column in one dense table
// (every rank-count combination of at most seven cards, no two in one slot). With a flush (no
// room then for four of a kind or a full house among seven cards) the score depends on the flush
// suit's ranks alone.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cards::score {

inline constexpr int kRankDigits = 13;
inline constexpr std::uint64_t kRankKeyMask = 0x7FFF'FFFF;  // 5^13 < 2^31
inline constexpr std::uint64_t kOutsideDeck = 1ull << 40;
inline constexpr std::uint64_t kOutsideMask = 0xFFull << 40;
inline constexpr int kSuitShift = 48;
inline constexpr std::uint64_t kSuitStart = 0x3333ull << kSuitShift;
inline constexpr std::uint64_t kFlushBits = 0x8888ull << kSuitShift;
inline constexpr unsigned kFlushMaskAll = 0x1FFF;  // ranks 2..A of one suit, rank 2 at bit 0
inline constexpr std::size_t kMaxCards = 7;

// A rank-count hash: the top row bits of the product pick a row, the next column bits a column,
// and the row's offset (from a table) places the column in one dense score table.
struct RankHash {
  std::uint64_t multiplier;
  int rowBits, columnBits;
  constexpr std::size_t Rows() const { return std::size_t{1} << rowBits; }
  constexpr std::size_t Row(std::uint64_t rankKey) const {
    return static_cast<std::size_t>((rankKey * multiplier) >> (64 - rowBits));
  }
  constexpr std::size_t Slot(std::uint64_t rankKey, std::uint32_t rowOffset) const {
    return static_cast<std::size_t>(((rankKey * multiplier) >> (64 - rowBits - columnBits) & ((1ull << columnBits) - 1)) +
                                    rowOffset);
  }
};
// Seven cards, the hand at the river, have slots of their own (50,597 of them, 197 KB), so that a
// long run of them reads only the part of the table they need. The multipliers were searched
// once (tamblor_card_tablegen --search) so that no two combinations of one row share a column;
// the generator refuses to build tables otherwise.
inline constexpr RankHash kSevenHash{0xF66E'100D'B2D7'D207ull, 13, 11};
inline constexpr RankHash kFewerHash{0xD324'B20B'B143'E56Bull, 12, 11};

constexpr std::uint64_t Power5(int n) { return n == 0 ? 1 : 5 * Power5(n - 1); }

struct alignas(16) CardWord {
  std::uint64_t key = 0;
  std::uint64_t card = 0;
};

// By code: the words of the 52 cards; every other code counts as outside the deck.
inline constexpr std::array<CardWord, 256> kCardWords = [] {
  std::array<CardWord, 256> words{};
  for (CardWord& word : words) word.key = kOutsideDeck;
  for (int suit = 1; suit <= 4; ++suit) {
    for (int rank = 2; rank <= 14; ++rank) {
      CardWord& word = words[static_cast<std::size_t>(suit << 4 | rank)];
      word.key = Power5(rank - 2) + (1ull << (kSuitShift + 4 * (suit - 1)));
      word.card = 1ull << (16 * (suit - 1) + rank);
    }
  }
  return words;
}();

// Made by the generator (CardScoreTables.cpp in the build folder). One score table: first the
// flush scores by the flush suit's ranks, then the seven-card slots, then the others'; the row
// offsets include where their part begins.
extern const std::uint16_t kSevenRowOffsets[kSevenHash.Rows()];  // half the size: they fit
extern const std::uint32_t kFewerRowOffsets[kFewerHash.Rows()];
extern const std::int32_t kScores[];

// The score of n summed cards, distinct and of the deck.
[[gnu::always_inline]] inline int ScoreOfSum(std::uint64_t key, std::uint64_t cards, std::size_t n) {
  const std::uint64_t flush = key & kFlushBits;
  // The flush suit's lane; lane 3 when there is none (its slot is then not read).
  const unsigned lane = static_cast<unsigned>(std::countr_zero(flush | 1ull << 63) >> 2) - 12;
  const std::size_t flushSlot = (cards >> (16 * lane + 2)) & kFlushMaskAll;
  const std::uint64_t rankKey = key & kRankKeyMask;
  const std::size_t rankSlot = n == kMaxCards ? kSevenHash.Slot(rankKey, kSevenRowOffsets[kSevenHash.Row(rankKey)])
                                              : kFewerHash.Slot(rankKey, kFewerRowOffsets[kFewerHash.Row(rankKey)]);
  // One read at a chosen slot: no branch on the flush, which random hands would mispredict.
  return kScores[flush ? flushSlot : rankSlot];
}

// Sums the n cards at `card` (n <= kMaxCards) into key and cards.
[[gnu::always_inline]] inline void SumCards(const std::uint8_t* card, std::size_t n, std::uint64_t& key, std::uint64_t& cards) {
#if defined(__SSE2__)
  __m128i sum = _mm_set_epi64x(0, static_cast<long long>(kSuitStart));
#pragma GCC unroll 7
  for (std::size_t i = 0; i < n; ++i) {
    sum = _mm_add_epi64(sum, _mm_load_si128(reinterpret_cast<const __m128i*>(&kCardWords[card[i]])));
  }
  key = static_cast<std::uint64_t>(_mm_cvtsi128_si64(sum));
  cards = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sum, sum)));
#else
  key = kSuitStart;
  cards = 0;
#pragma GCC unroll 7
  for (std::size_t i = 0; i < n; ++i) {
    key += kCardWords[card[i]].key;
    cards += kCardWords[card[i]].card;
  }
#endif
}

// The score of n distinct cards of the deck; false for anything else (more than seven cards, a
// code outside the deck, a repeated code), whose score only the checks give.
[[gnu::always_inline]] inline bool Lookup(const std::uint8_t* card, std::size_t n, int& score) {
  if (n > kMaxCards) return false;
  std::uint64_t key, cards;
  SumCards(card, n, key, cards);
  if ((key & kOutsideMask) != 0 || static_cast<std::size_t>(std::popcount(cards)) != n) return false;
  score = ScoreOfSum(key, cards, n);
  return true;
}

}  // namespace cards::score
