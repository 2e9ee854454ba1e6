#pragma once
// The seeded random source of the tables and bots. Written out (xoshiro256** seeded through
// splitmix64, unbiased bounded draws by rejection) instead of the standard distributions, whose
// results differ between library versions: a seed must replay the same hands everywhere.

#include <cstdint>

namespace devserver {

class Rng {
 public:
  explicit Rng(std::uint64_t seed);

  std::uint64_t Next();
  // Uniform in [0, bound); bound 0 gives 0.
  std::uint64_t Below(std::uint64_t bound);
  // Uniform in [lo, hi] (inclusive); hi < lo gives lo.
  std::int64_t Between(std::int64_t lo, std::int64_t hi);
  // True with probability permille / 1000.
  bool Chance(int permille);
  // Uniform in [0, 1).
  double Unit();

 private:
  std::uint64_t m_State[4];
};

}  // namespace devserver
