#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "cards/CardData.h"

#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#include <immintrin.h>
#define TAMBLOR_SCORE_AVX2 1
#endif

namespace {

using namespace cards::score;

// One hand at a time: the inline lookup, and the checks for what it refuses.
[[gnu::always_inline]] inline void ScoreEach(std::span<const CardData::Hand7> hands, std::span<int> scores) {
  for (std::size_t i = 0; i < hands.size(); ++i) scores[i] = CardData::GetScore(hands[i]);
}

void ScoreAllPlain(std::span<const CardData::Hand7> hands, std::span<int> scores) { ScoreEach(hands, scores); }

#if defined(TAMBLOR_SCORE_AVX2)
// Four hands at a time, two to each 128-bit half, each hand's seven codes in one 8-byte lane with
// a zero byte after them. Byte shuffles look the codes' rank and suit up in 16-entry tables held
// in registers and lane sums add them up, so the keys take no table reads. A block of hands has
// its slots found first and its scores read after, so that the reads (which miss the first-level
// cache) overlap. A flush takes the one-hand slot; anything but distinct cards of the deck is
// left to the checks.
struct ByteTables {
  std::array<std::uint8_t, 16> weight[3]{};  // by rank nibble: byte k of its weight
  std::array<std::uint8_t, 16> suitLow{};    // by suit nibble: 1 (clubs), 16 (diamonds)
  std::array<std::uint8_t, 16> suitHigh{};   // 1 (hearts), 16 (spades)
};
constexpr ByteTables kByteTables = [] {
  ByteTables t;
  for (std::size_t rank = 2; rank <= 14; ++rank) {
    for (std::size_t k = 0; k < 3; ++k) t.weight[k][rank] = static_cast<std::uint8_t>(kRankWeights[rank - 2] >> (8 * k));
  }
  t.suitLow[1] = 1;
  t.suitLow[2] = 16;
  t.suitHigh[3] = 1;
  t.suitHigh[4] = 16;
  return t;
}();
// A zero lowest weight byte marks a code with no rank, so every card's must be set.
static_assert([] {
  for (std::size_t rank = 2; rank <= 14; ++rank) {
    if (kByteTables.weight[0][rank] == 0) return false;
  }
  return true;
}());
static_assert(kRankWeights.back() < (1u << 24), "three weight bytes");
static_assert(sizeof(CardData::Hand7) == 7);

[[gnu::target("avx2")]] inline __m256i BothHalves(const void* bytes16) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(static_cast<const __m128i*>(bytes16)));
}

// Each 8-byte lane's sum of |byte - bias byte|: its bytes' sum for a zero bias.
[[gnu::target("avx2")]] inline __m256i LaneSums(__m256i bytes, __m256i bias = _mm256_setzero_si256()) {
  return _mm256_sad_epu8(bytes, bias);
}

// Hands whose slots are found before their scores are read.
constexpr std::size_t kBlock = 64;

[[gnu::target("avx2")]] void ScoreAllAvx2(std::span<const CardData::Hand7> hands, std::span<int> scores) {
  constexpr char kNone = static_cast<char>(0x80);  // a shuffle index that yields 0
  // Two hands of 14 bytes into two 8-byte lanes; a lane's seven codes turned by one.
  static constexpr char kSpread[16] = {0, 1, 2, 3, 4, 5, 6, kNone, 7, 8, 9, 10, 11, 12, 13, kNone};
  static constexpr char kTurn[16] = {1, 2, 3, 4, 5, 6, 0, 7, 9, 10, 11, 12, 13, 14, 8, 15};
  // The suit counters start at 3, so that bit 3 marks five of a suit: a lane sum adds the
  // difference of its bytes from these, and the gap byte is zero.
  static constexpr char kSuitStart[16] = {0, 0, 0, 0, 0, 0, 0, 0x33, 0, 0, 0, 0, 0, 0, 0, 0x33};
  const __m256i spread = BothHalves(kSpread), turn = BothHalves(kTurn), suitStart = BothHalves(kSuitStart);
  const __m256i weight0 = BothHalves(kByteTables.weight[0].data()), weight1 = BothHalves(kByteTables.weight[1].data()),
                weight2 = BothHalves(kByteTables.weight[2].data());
  const __m256i suitLow = BothHalves(kByteTables.suitLow.data()), suitHigh = BothHalves(kByteTables.suitHigh.data());
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i flushBits = _mm256_set1_epi64x(0x8888);
  const __m256i multiplier = _mm256_set1_epi64x(kSevenHash.multiplier);
  const __m256i evenWords = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
  constexpr int kRowShift = 32 - kSevenHash.rowBits;
  constexpr int kColumnShift = 32 - kSevenHash.columnBits;
  constexpr unsigned kCodeBytes = 0x7F7F'7F7Fu;  // the movemask bits of the codes, not the gaps

  const auto* bytes = reinterpret_cast<const std::uint8_t*>(hands.data());
  const std::size_t n = hands.size();
  std::size_t i = 0;
  // A group's second load reads two bytes past its four hands: a hand must follow the block.
  while (n - i > 4) {
    const std::size_t count = std::min(kBlock, (n - i - 1) / 4 * 4);
    alignas(16) std::uint32_t rows[kBlock], columns[kBlock];
    std::uint64_t others = 0;  // flushes and hands left to the checks, by place in the block
    for (std::size_t g = 0; g < count; g += 4) {
      const std::uint8_t* group = bytes + 7 * (i + g);
      const __m256i loaded = _mm256_inserti128_si256(
          _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(group))),
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(group + 14)), 1);
      const __m256i codes = _mm256_shuffle_epi8(loaded, spread);
      const __m256i rank = _mm256_and_si256(codes, nibble);
      const __m256i suit = _mm256_and_si256(_mm256_srli_epi16(codes, 4), nibble);

      const __m256i low = _mm256_shuffle_epi8(weight0, rank);
      const __m256i key = _mm256_add_epi64(
          _mm256_add_epi64(LaneSums(low), _mm256_slli_epi64(LaneSums(_mm256_shuffle_epi8(weight1, rank)), 8)),
          _mm256_slli_epi64(LaneSums(_mm256_shuffle_epi8(weight2, rank)), 16));
      const __m256i clubsDiamonds = _mm256_shuffle_epi8(suitLow, suit);
      const __m256i heartsSpades = _mm256_shuffle_epi8(suitHigh, suit);
      const __m256i suits =
          _mm256_or_si256(LaneSums(clubsDiamonds, suitStart), _mm256_slli_epi64(LaneSums(heartsSpades, suitStart), 8));
      const __m256i flush = _mm256_and_si256(suits, flushBits);

      // A code with no rank or no suit, or a code twice: each code against the lane turned by
      // one, two and three places meets every other code once.
      const __m256i turned1 = _mm256_shuffle_epi8(codes, turn);
      const __m256i turned2 = _mm256_shuffle_epi8(turned1, turn);
      const __m256i turned3 = _mm256_shuffle_epi8(turned2, turn);
      const __m256i bad = _mm256_or_si256(
          _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_min_epu8(low, _mm256_or_si256(clubsDiamonds, heartsSpades)), zero),
                          _mm256_cmpeq_epi8(codes, turned1)),
          _mm256_or_si256(_mm256_cmpeq_epi8(codes, turned2), _mm256_cmpeq_epi8(codes, turned3)));

      // The low 32 bits of each lane, the 32-bit product, side by side.
      const __m128i mixed =
          _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(_mm256_mul_epu32(key, multiplier), evenWords));
      _mm_store_si128(reinterpret_cast<__m128i*>(rows + g), _mm_srli_epi32(mixed, kRowShift));
      _mm_store_si128(reinterpret_cast<__m128i*>(columns + g),
                      _mm_srli_epi32(_mm_slli_epi32(mixed, kSevenHash.rowBits), kColumnShift));

      const auto noFlush = static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(flush, zero))));
      const bool allCards = (static_cast<unsigned>(_mm256_movemask_epi8(bad)) & kCodeBytes) == 0;
      others |= std::uint64_t{allCards ? noFlush ^ 0xFu : 0xFu} << g;
    }
    // Every hand of the block, flushes and refused ones too: any row and column is inside the table.
    for (std::size_t j = 0; j < count; ++j) scores[i + j] = kScores[columns[j] + kSevenRowOffsets[rows[j]]];
    for (; others != 0; others &= others - 1) {
      const std::size_t j = i + static_cast<std::size_t>(std::countr_zero(others));
      scores[j] = CardData::GetScore(hands[j]);
    }
    i += count;
  }
  ScoreEach(hands.subspan(i), scores.subspan(i));
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

}  // namespace

void CardData::GetScores(std::span<const Hand7> hands, std::span<int> scores) {
  if (scores.size() != hands.size()) {
    throw std::invalid_argument("CardData: " + std::to_string(hands.size()) + " hands, " +
                                std::to_string(scores.size()) + " scores");
  }
#if defined(TAMBLOR_SCORE_AVX2)
  if (HasAvx2()) return ScoreAllAvx2(hands, scores);
#endif
  ScoreAllPlain(hands, scores);
}
