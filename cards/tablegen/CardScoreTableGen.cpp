// Writes the score tables of cards/CardScoreTables.h as a C++ source file, every score taken from
// the ranking checks. Run by the build; `--weights` and `--search` find the header's rank weights
// and hash multipliers again.
//
//   tamblor_card_tablegen OUT.cpp
//   tamblor_card_tablegen --weights
//   tamblor_card_tablegen --search seven|fewer ROW_BITS COLUMN_BITS

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "cards/CardData.h"
#include "cards/CardScoreTables.h"

namespace {

using namespace cards::score;

struct Combination {
  std::uint32_t rankKey = 0;  // the sum of the rank weights
  int score = 0;
};

// Every way to give the 13 ranks 0..4 cards each, seven cards at most, with its score. The cards
// of a combination take the suits in turn, so no suit holds five and no flush can arise.
std::vector<Combination> RankCombinations(bool seven) {
  std::vector<Combination> out;
  std::array<int, kRanks> counts{};
  std::vector<std::uint8_t> cards;
  std::array<std::uint8_t, 5> used{};
  auto visit = [&](auto&& self, int rank, int left) -> void {
    if (rank == kRanks) {
      if ((left == 0) != seven) return;
      cards.clear();
      std::uint32_t key = 0;
      int suit = 0;
      for (int r = 0; r < kRanks; ++r) {
        key += static_cast<std::uint32_t>(counts[static_cast<std::size_t>(r)]) * kRankWeights[static_cast<std::size_t>(r)];
        for (int k = 0; k < counts[static_cast<std::size_t>(r)]; ++k, ++suit) {
          cards.push_back(static_cast<std::uint8_t>((suit % 4 + 1) << 4 | (r + 2)));
        }
      }
      out.push_back({key, CardData::GetScore(cards, used)});
      return;
    }
    for (int k = 0; k <= 4 && k <= left; ++k) {
      counts[static_cast<std::size_t>(rank)] = k;
      self(self, rank + 1, left - k);
    }
    counts[static_cast<std::size_t>(rank)] = 0;
  };
  visit(visit, 0, static_cast<int>(kMaxCards));
  return out;
}

// The combinations by row; empty when two of one row share a column.
std::vector<std::vector<const Combination*>> Rows(const std::vector<Combination>& all, const RankHash& hash) {
  std::vector<std::vector<const Combination*>> rows(std::size_t{1} << hash.rowBits);
  for (const Combination& c : all) rows[hash.Row(c.rankKey)].push_back(&c);
  for (auto& row : rows) {
    std::vector<std::size_t> columns;
    for (const Combination* c : row) columns.push_back(hash.Column(c->rankKey));
    std::sort(columns.begin(), columns.end());
    if (std::adjacent_find(columns.begin(), columns.end()) != columns.end()) return {};
  }
  return rows;
}

// Places the rows, largest first, each at the lowest offset where its columns find free slots.
std::vector<std::uint32_t> Place(const std::vector<std::vector<const Combination*>>& rows, const RankHash& hash,
                                 std::vector<std::int32_t>& slots) {
  std::vector<std::size_t> order(rows.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rows[a].size() > rows[b].size(); });
  std::vector<bool> taken;
  std::vector<std::uint32_t> offsets(rows.size(), 0);
  slots.clear();
  for (const std::size_t r : order) {
    if (rows[r].empty()) continue;
    for (std::uint32_t offset = 0;; ++offset) {
      bool fits = true;
      for (const Combination* c : rows[r]) {
        const std::size_t slot = hash.Column(c->rankKey) + offset;
        if (slot < taken.size() && taken[slot]) {
          fits = false;
          break;
        }
      }
      if (!fits) continue;
      for (const Combination* c : rows[r]) {
        const std::size_t slot = hash.Column(c->rankKey) + offset;
        if (slot >= taken.size()) {
          taken.resize(slot + 1, false);
          slots.resize(slot + 1, 0);
        }
        taken[slot] = true;
        slots[slot] = c->score;
      }
      offsets[r] = offset;
      break;
    }
  }
  return offsets;
}

std::array<std::int32_t, kFlushMaskAll + 1> FlushScores() {
  std::array<std::int32_t, kFlushMaskAll + 1> scores{};
  std::vector<std::uint8_t> cards;
  std::array<std::uint8_t, 5> used{};
  for (unsigned mask = 0; mask <= kFlushMaskAll; ++mask) {
    const int count = std::popcount(mask);
    if (count < 5 || count > static_cast<int>(kMaxCards)) continue;
    cards.clear();
    for (int r = 0; r < 13; ++r) {
      if (mask >> r & 1u) cards.push_back(static_cast<std::uint8_t>(1 << 4 | (r + 2)));
    }
    scores[mask] = CardData::GetScore(cards, used);
  }
  return scores;
}

template <typename T>
void WriteArray(std::ostream& out, const char* declaration, const T& values) {
  out << declaration << " = {";
  for (std::size_t i = 0; i < values.size(); ++i) out << (i % 16 == 0 ? "\n" : " ") << values[i] << ",";
  out << "\n};\n\n";
}

// The rank weights of the header, found again: each rank's the least, above the one before it,
// that keeps the sums of all rank-count combinations of at most seven cards apart.
int Weights() {
  std::vector<std::pair<std::uint32_t, int>> sums{{0u, 0}};  // sum, cards
  std::vector<std::uint32_t> seen;
  std::uint32_t stamp = 0, weight = 0;
  for (int rank = 0; rank < kRanks; ++rank) {
    const std::size_t highest = std::max_element(sums.begin(), sums.end())->first;
    for (++weight;; ++weight) {
      if (seen.size() <= highest + 4 * std::size_t{weight}) seen.resize(highest + 4 * std::size_t{weight} + 1, 0);
      ++stamp;
      bool apart = true;
      for (const auto& [sum, cards] : sums) {
        for (int k = 0; k <= 4 && cards + k <= static_cast<int>(kMaxCards) && apart; ++k) {
          std::uint32_t& mark = seen[sum + static_cast<std::uint32_t>(k) * weight];
          apart = mark != stamp;
          mark = stamp;
        }
        if (!apart) break;
      }
      if (apart) break;
    }
    std::vector<std::pair<std::uint32_t, int>> next;
    for (const auto& [sum, cards] : sums) {
      for (int k = 0; k <= 4 && cards + k <= static_cast<int>(kMaxCards); ++k) {
        next.emplace_back(sum + static_cast<std::uint32_t>(k) * weight, cards + k);
      }
    }
    sums.swap(next);
    std::printf("%u%s", weight, rank + 1 < kRanks ? ", " : "\n");
  }
  return 0;
}

int Search(bool seven, int rowBits, int columnBits) {
  const std::vector<Combination> all = RankCombinations(seven);
  std::uint64_t m = 0x9E3779B97F4A7C15ull;
  for (int attempt = 0; attempt < 100000; ++attempt, m = m * 6364136223846793005ull + 1442695040888963407ull) {
    const RankHash hash{static_cast<std::uint32_t>(m >> 32) | 1u, rowBits, columnBits};
    const auto rows = Rows(all, hash);
    if (rows.empty()) continue;
    std::vector<std::int32_t> slots;
    Place(rows, hash, slots);
    std::printf("multiplier 0x%08x after %d attempts: %zu combinations in %zu slots\n",
                static_cast<unsigned>(hash.multiplier), attempt + 1, all.size(), slots.size());
    return 0;
  }
  std::fprintf(stderr, "no multiplier found\n");
  return 1;
}

// The slots and row offsets of one hand size class; false when the header's hash does not suit.
// Appends them to `scores`; the offsets include where they begin.
bool MakeTables(const char* program, bool seven, const RankHash& rankHash, std::vector<std::uint32_t>& offsets,
                std::vector<std::int32_t>& scores) {
  std::vector<std::int32_t> slots;
  const std::vector<Combination> all = RankCombinations(seven);
  const auto rows = Rows(all, rankHash);
  if (rows.empty()) {
    std::fprintf(stderr, "%s: two rank combinations share a slot; search a new multiplier\n", program);
    return false;
  }
  offsets = Place(rows, rankHash, slots);
  for (std::uint32_t& offset : offsets) offset += static_cast<std::uint32_t>(scores.size());
  if (seven && *std::max_element(offsets.begin(), offsets.end()) > 0xFFFF) {
    std::fprintf(stderr, "%s: the seven-card row offsets no longer fit 16 bits\n", program);
    return false;
  }
  scores.insert(scores.end(), slots.begin(), slots.end());
  for (const Combination& c : all) {
    if (scores[rankHash.Slot(c.rankKey, offsets[rankHash.Row(c.rankKey)])] != c.score) {
      std::fprintf(stderr, "%s: the hash in the header and the generator disagree\n", program);
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--weights") return Weights();
  if (argc == 5 && std::string(argv[1]) == "--search") {
    return Search(std::string(argv[2]) == "seven", std::atoi(argv[3]), std::atoi(argv[4]));
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.cpp | --weights | --search seven|fewer ROW_BITS COLUMN_BITS\n", argv[0]);
    return 2;
  }
  const auto flush = FlushScores();
  std::vector<std::int32_t> scores(flush.begin(), flush.end());
  std::vector<std::uint32_t> sevenOffsets, fewerOffsets;
  if (!MakeTables(argv[0], true, kSevenHash, sevenOffsets, scores) ||
      !MakeTables(argv[0], false, kFewerHash, fewerOffsets, scores)) {
    return 1;
  }
  // Any row and column lands inside the table, whatever the key: the batch reads a hand's slot
  // before it knows whether the tables take the hand.
  for (const auto& [offsets, hash] : {std::pair{&sevenOffsets, &kSevenHash}, std::pair{&fewerOffsets, &kFewerHash}}) {
    const std::size_t reach = *std::max_element(offsets->begin(), offsets->end()) + (std::size_t{1} << hash->columnBits);
    scores.resize(std::max(scores.size(), reach), 0);
  }

  const std::string path = argv[1];
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << "// Made by tamblor_card_tablegen from the ranking checks; do not edit.\n"
           "#include \"cards/CardScoreTables.h\"\n\nnamespace cards::score {\n\n";
    WriteArray(out, "alignas(64) const std::uint16_t kSevenRowOffsets[kSevenHash.Rows()]", sevenOffsets);
    WriteArray(out, "alignas(64) const std::uint32_t kFewerRowOffsets[kFewerHash.Rows()]", fewerOffsets);
    WriteArray(out, "alignas(64) const std::int32_t kScores[]", scores);
    out << "}  // namespace cards::score\n";
    if (!out) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], temp.c_str());
      return 1;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::perror("rename");
    return 1;
  }
  return 0;
}
