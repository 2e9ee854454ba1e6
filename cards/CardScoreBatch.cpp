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

#if TAMBLOR_SCORE_AVX2
// Four hands at a time, two to each 128-bit half, each hand's seven codes in one 8-byte lane with
// a zero byte after them. Byte shuffles look the codes' rank and suit up in 16-entry tables held
// in registers and lane sums add them up, so the keys take no table reads; each hand then reads
// its row offset and its score. A group holding a flush or anything but distinct cards of the deck
// ranks those hands one at a time.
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
// Every card's lowest weight byte is set: a zero one marks a code with no rank.
static_assert([] {
  for (std::size_t rank = 2; rank <= 14; ++rank) {
    if (kByteTables.weight[0][rank] == 0) return false;
  }
  return true;
}());
static_assert(kRankWeights.back() < (1u << 24), "three weight bytes");

[[gnu::target("avx2")]] inline __m256i Broadcast(const std::array<std::uint8_t, 16>& table) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table.data())));
}

[[gnu::target("avx2")]] inline __m256i Lane(const char (&bytes)[16]) {
  const __m128i half = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  return _mm256_broadcastsi128_si256(half);
}

// Sums each 8-byte lane's bytes.
[[gnu::target("avx2")]] inline __m256i LaneSums(__m256i bytes) { return _mm256_sad_epu8(bytes, _mm256_setzero_si256()); }

[[gnu::target("avx2,popcnt")]] void ScoreAllAvx2(std::span<const CardData::Hand7> hands, std::span<int> scores) {
  constexpr char kNone = static_cast<char>(0x80);  // a shuffle index that yields 0
  // Two hands of 14 bytes into two 8-byte lanes; then each lane turned by one, two and three of
  // its seven codes, so that every pair of codes meets once.
  static constexpr char kSpread[16] = {0, 1, 2, 3, 4, 5, 6, kNone, 7, 8, 9, 10, 11, 12, 13, kNone};
  static constexpr char kTurn1[16] = {1, 2, 3, 4, 5, 6, 0, 7, 9, 10, 11, 12, 13, 14, 8, 15};
  static constexpr char kTurn2[16] = {2, 3, 4, 5, 6, 0, 1, 7, 10, 11, 12, 13, 14, 8, 9, 15};
  static constexpr char kTurn3[16] = {3, 4, 5, 6, 0, 1, 2, 7, 11, 12, 13, 14, 8, 9, 10, 15};
  const __m256i spread = Lane(kSpread), turn1 = Lane(kTurn1), turn2 = Lane(kTurn2), turn3 = Lane(kTurn3);
  const __m256i weight0 = Broadcast(kByteTables.weight[0]), weight1 = Broadcast(kByteTables.weight[1]),
                weight2 = Broadcast(kByteTables.weight[2]);
  const __m256i suitLow = Broadcast(kByteTables.suitLow), suitHigh = Broadcast(kByteTables.suitHigh);
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i suitStart = _mm256_set1_epi64x(static_cast<long long>(kSuitStart));
  const __m256i flushBits = _mm256_set1_epi64x(static_cast<long long>(kFlushBits));
  const __m256i multiplier = _mm256_set1_epi64x(kSevenHash.multiplier);
  const __m256i rowMask = _mm256_set1_epi64x(static_cast<long long>(kSevenHash.Rows() - 1));
  const __m256i columnMask = _mm256_set1_epi64x((1ll << kSevenHash.columnBits) - 1);
  constexpr int kRowShift = 32 - kSevenHash.rowBits;
  constexpr int kColumnShift = kRowShift - kSevenHash.columnBits;
  constexpr unsigned kCodeBytes = 0x7F7F'7F7Fu;  // the movemask bits of the codes, not the gaps

  const auto* bytes = reinterpret_cast<const std::uint8_t*>(hands.data());
  static_assert(sizeof(CardData::Hand7) == 7);
  const std::size_t n = hands.size();
  std::size_t i = 0;
  // The second half's load reads two bytes past its two hands: stop while a fifth hand follows.
  for (; i + 5 <= n; i += 4) {
    const std::uint8_t* group = bytes + 7 * i;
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
    const __m256i suits = _mm256_add_epi64(
        suitStart, _mm256_slli_epi64(_mm256_add_epi64(LaneSums(clubsDiamonds), _mm256_slli_epi64(LaneSums(heartsSpades), 8)),
                                     kSuitShift));

    // A code with no rank or no suit, or a code twice.
    __m256i bad = _mm256_cmpeq_epi8(_mm256_min_epu8(low, _mm256_or_si256(clubsDiamonds, heartsSpades)), zero);
    bad = _mm256_or_si256(bad, _mm256_cmpeq_epi8(codes, _mm256_shuffle_epi8(codes, turn1)));
    bad = _mm256_or_si256(bad, _mm256_cmpeq_epi8(codes, _mm256_shuffle_epi8(codes, turn2)));
    bad = _mm256_or_si256(bad, _mm256_cmpeq_epi8(codes, _mm256_shuffle_epi8(codes, turn3)));
    const bool allCards = (static_cast<unsigned>(_mm256_movemask_epi8(bad)) & kCodeBytes) == 0;
    const __m256i flush = _mm256_and_si256(suits, flushBits);

    const __m256i mixed = _mm256_mul_epu32(key, multiplier);  // the low 32 bits: the 32-bit product
    alignas(32) std::uint64_t rows[4], columns[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(rows), _mm256_and_si256(_mm256_srli_epi64(mixed, kRowShift), rowMask));
    _mm256_store_si256(reinterpret_cast<__m256i*>(columns),
                       _mm256_and_si256(_mm256_srli_epi64(mixed, kColumnShift), columnMask));
    if (allCards && _mm256_testz_si256(flush, flush)) [[likely]] {
      for (std::size_t k = 0; k < 4; ++k) scores[i + k] = kScores[columns[k] + kSevenRowOffsets[rows[k]]];
    } else {
      const auto noFlush = static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(flush, zero))));
      for (std::size_t k = 0; k < 4; ++k) {
        scores[i + k] = allCards && (noFlush >> k & 1u) ? kScores[columns[k] + kSevenRowOffsets[rows[k]]]
                                                         : CardData::GetScore(hands[i + k]);
      }
    }
  }
  ScoreEach(hands.subspan(i), scores.subspan(i));
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
  return has;
}
#endif

}  // namespace

void CardData::GetScores(std::span<const Hand7> hands, std::span<int> scores) {
  if (scores.size() != hands.size()) {
    throw std::invalid_argument("CardData: " + std::to_string(hands.size()) + " hands, " +
                                std::to_string(scores.size()) + " scores");
  }
#if TAMBLOR_SCORE_AVX2
  if (HasAvx2()) return ScoreAllAvx2(hands, scores);
#endif
  ScoreAllPlain(hands, scores);
}
