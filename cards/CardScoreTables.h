#pragma once
// Score lookup for distinct cards of the deck, inline so that a caller ranking many hands pays
// no call and no first-use guard. The tables are made from the ranking checks when the library is
// built (cards/tablegen), so every score here is the checks' score by construction.
//
// A hand is summed up while its cards are read, each card adding two 64-bit words (one 128-bit
// add):
// - key: bits 0-24 the rank key, the sum of the cards' rank weights; bits 40-47 count codes
//   outside the deck; bits 48-63 one 4-bit counter per suit, started at 3 so that bit 3 of a
//   counter is set exactly when its suit holds five or more cards.
// - cards: bit 16 * (suit - 1) + rank for every card of the deck, none for any other code.
//   Distinct cards set distinct bits, so the sum equals the bits' OR unless a card repeats.
// Without a flush the score depends on the rank counts alone, and so on the rank key: a
// multiplicative hash of the key picks a row and a column, and the row's offset places the column
// in one dense table (every rank-count combination of at most seven cards, no two in one slot).
// With a flush (no room then for four of a kind or a full house among seven cards) the score
// depends on the flush suit's ranks alone.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cards::score {

inline constexpr int kRanks = 13;
inline constexpr std::size_t kMaxCards = 7;
inline constexpr int kSuitShift = 48;
inline constexpr std::uint64_t kSuitStart = 0x3333ull << kSuitShift;
inline constexpr std::uint64_t kFlushBits = 0x8888ull << kSuitShift;
inline constexpr std::uint64_t kOutsideDeck = 1ull << 40;
inline constexpr std::uint64_t kOutsideMask = 0xFFull << 40;
inline constexpr unsigned kFlushMaskAll = 0x1FFF;  // ranks 2..A of one suit, rank 2 at bit 0

// The weight of each rank, 2 first: any two different rank-count combinations of at most seven
// cards (at most four of a rank) have different sums. Each weight is the least that keeps them
// apart given the ones before it (tamblor_card_tablegen --weights), which keeps the sums within
// 25 bits and every weight within three bytes; the generator refuses to build tables if two
// combinations meet.
inline constexpr std::array<std::uint32_t, kRanks> kRankWeights = {
    1, 5, 24, 112, 521, 2247, 9244, 30823, 103066, 250154, 667453, 1526359, 3453520};

// A rank-key hash: the top row bits of the 32-bit product pick a row, the next column bits a
// column, and the row's offset (from a table) places the column in one dense score table.
struct RankHash {
  std::uint32_t multiplier;
  int rowBits, columnBits;
  constexpr std::size_t Rows() const { return std::size_t{1} << rowBits; }
  constexpr std::size_t Row(std::uint32_t rankKey) const { return (rankKey * multiplier) >> (32 - rowBits); }
  constexpr std::size_t Column(std::uint32_t rankKey) const {
    return (rankKey * multiplier) >> (32 - rowBits - columnBits) & ((std::size_t{1} << columnBits) - 1);
  }
  constexpr std::size_t Slot(std::uint32_t rankKey, std::uint32_t rowOffset) const {
    return Column(rankKey) + rowOffset;
  }
};
// Seven cards, the hand at the river, have slots of their own (about 50,600, 200 KB), so that a
// long run of them reads only the part of the table they need. The multipliers were searched
// once (tamblor_card_tablegen --search) so that no two combinations of one row share a column;
// the generator refuses to build tables otherwise.
inline constexpr RankHash kSevenHash{0x377B'2FD5u, 13, 11};
inline constexpr RankHash kFewerHash{0x9259'7845u, 12, 11};

// What one card adds to the two sums, by code.
struct alignas(16) CardWord {
  std::uint64_t key = 0;
  std::uint64_t cards = 0;
};
inline constexpr std::array<CardWord, 256> kCardWords = [] {
  std::array<CardWord, 256> words{};
  for (int suit = 1; suit <= 4; ++suit) {
    for (int rank = 2; rank <= 14; ++rank) {
      CardWord& word = words[static_cast<std::size_t>(suit << 4 | rank)];
      word.key = kRankWeights[static_cast<std::size_t>(rank - 2)] + (1ull << (kSuitShift + 4 * (suit - 1)));
      word.cards = 1ull << (16 * (suit - 1) + rank);
    }
  }
  for (CardWord& word : words) {
    if (word.cards == 0) word.key = kOutsideDeck;
  }
  return words;
}();

// Made by the generator (CardScoreTables.cpp in the build folder). One score table: first the
// flush scores by the flush suit's ranks, then the seven-card slots, then the others'; the row
// offsets include where their part begins.
extern const std::uint16_t kSevenRowOffsets[kSevenHash.Rows()];  // half the size: they fit
extern const std::uint32_t kFewerRowOffsets[kFewerHash.Rows()];
extern const std::int32_t kScores[];

// The slot of n summed cards' score, the cards distinct and of the deck.
[[gnu::always_inline]] inline std::size_t SlotOfSum(std::uint64_t key, std::uint64_t cards, std::size_t n) {
  const std::uint64_t flush = key & kFlushBits;
  // The flush suit's lane; lane 3 when there is none (its slot is then not used).
  const unsigned lane = static_cast<unsigned>(std::countr_zero(flush | 1ull << 63) >> 2) - 12;
  const std::size_t flushSlot = (cards >> (16 * lane + 2)) & kFlushMaskAll;
  const auto rankKey = static_cast<std::uint32_t>(key);  // the counters are above bit 31
  const std::size_t rankSlot = n == kMaxCards ? kSevenHash.Slot(rankKey, kSevenRowOffsets[kSevenHash.Row(rankKey)])
                                              : kFewerHash.Slot(rankKey, kFewerRowOffsets[kFewerHash.Row(rankKey)]);
  // No branch on the flush, which random hands would mispredict.
  return flush ? flushSlot : rankSlot;
}

// Sums the n cards at `card` (n <= kMaxCards) into key and cards; true when they are distinct
// cards of the deck. Both sums in one register, an add and an OR a card; no bit count, which the
// baseline processor would make a call.
[[gnu::always_inline]] inline bool SumCards(const std::uint8_t* card, std::size_t n, std::uint64_t& key, std::uint64_t& cards) {
#if defined(__SSE2__)
  __m128i sum = _mm_set_epi64x(0, static_cast<long long>(kSuitStart));
  __m128i any = _mm_setzero_si128();
#pragma GCC unroll 7
  for (std::size_t i = 0; i < n; ++i) {
    const __m128i word = _mm_load_si128(reinterpret_cast<const __m128i*>(&kCardWords[card[i]]));
    sum = _mm_add_epi64(sum, word);
    any = _mm_or_si128(any, word);
  }
  // The key lane's outside count; the card lane's carries.
  const __m128i cardLane = _mm_set_epi64x(-1, 0);
  const __m128i wrong = _mm_and_si128(_mm_xor_si128(sum, _mm_and_si128(any, cardLane)),
                                      _mm_set_epi64x(-1, static_cast<long long>(kOutsideMask)));
  key = static_cast<std::uint64_t>(_mm_cvtsi128_si64(sum));
  cards = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sum, sum)));
  return _mm_movemask_epi8(_mm_cmpeq_epi8(wrong, _mm_setzero_si128())) == 0xFFFF;
#else
  key = kSuitStart;
  cards = 0;
  std::uint64_t any = 0;
#pragma GCC unroll 7
  for (std::size_t i = 0; i < n; ++i) {
    key += kCardWords[card[i]].key;
    cards += kCardWords[card[i]].cards;
    any |= kCardWords[card[i]].cards;
  }
  return (key & kOutsideMask) == 0 && cards == any;
#endif
}

// The score of n distinct cards of the deck; false for anything else (more than seven cards, a
// code outside the deck, a repeated code), whose score only the checks give.
[[gnu::always_inline]] inline bool Lookup(const std::uint8_t* card, std::size_t n, int& score) {
  if (n > kMaxCards) return false;
  std::uint64_t key, cards;
  if (!SumCards(card, n, key, cards)) return false;
  score = kScores[SlotOfSum(key, cards, n)];
  return true;
}

}  // namespace cards::score
