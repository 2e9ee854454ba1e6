/*
 * Produces a repeatable stream of 64-bit numbers from one seed and shapes it into bounded
 * integers, chances and fractions. Every draw advances the shared state, so adding, dropping or
 * reordering draws changes all later results for that seed.
 */
#include "devserver/holdem/Rng.h"

namespace devserver {

namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

Rng::Rng(std::uint64_t seed) {
  for (auto& s : m_State) s = SplitMix(seed);
}

std::uint64_t Rng::Next() {
  const std::uint64_t result = Rotl(m_State[1] * 5, 7) * 9;
  const std::uint64_t t = m_State[1] << 17;
  m_State[2] ^= m_State[0];
  m_State[3] ^= m_State[1];
  m_State[1] ^= m_State[2];
  m_State[0] ^= m_State[3];
  m_State[2] ^= t;
  m_State[3] = Rotl(m_State[3], 45);
  return result;
}

std::uint64_t Rng::Below(std::uint64_t bound) {
  if (bound == 0) return 0;
  // Reject the top partial block so every value is equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
  std::uint64_t x;
  do {
    // For bound 10 the limit is the largest 64-bit value less 5, a multiple of 10, so each
    // remainder has equally many sources.
    x = Next();
  } while (x >= limit);
  return x % bound;
}

std::int64_t Rng::Between(std::int64_t lo, std::int64_t hi) {
  if (hi <= lo) return lo;
  // Unsigned arithmetic keeps negative bounds exact: -5 to 5 gives a span of 11.
  const auto span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo) + 1;
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + Below(span));
}

// Uses up a draw even at 0 permille.
bool Rng::Chance(int permille) { return static_cast<int>(Below(1000)) < permille; }

// Keeps the top 53 bits, as many as a double holds exactly.
double Rng::Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

}  // namespace devserver
