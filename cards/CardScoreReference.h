#pragma once
// The score lookup the client used before cards/CardScoreTables.h: two tables indexed by base-5
// rank counts and a stretch table, built from the checks at the first call. Kept only as the
// reference that the current tables are checked against (tests) and timed beside (bench).

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "cards/CardData.h"

namespace cards {

// Score lookup. A hand is summed up in one 64-bit key while its cards are read, each card adding
// its own word from a table:
// - bits 0-16: the counts of ranks 2..8 as base-5 digits (a rank appears at most four times),
// - bits 20-33: the counts of ranks 9..A, likewise,
// - bits 48-63: one 4-bit counter per suit, started at 3 so that bit 3 of a counter is set
//   exactly when its suit holds five or more cards.
// Without a flush the score depends on the rank counts alone. Their combinations (at most seven
// cards) are numbered densely: the low digits ordered by card count, so that the low parts that
// fit beside a given high part form a prefix of that order; each high part owns a stretch of
// the score list as long as that prefix. With a flush (no room then for four of a kind or a full
// house among seven cards) the score depends on the flush suit's ranks alone.
class CardScoreReference {
 public:
  static const CardScoreReference& Get() {
    static const CardScoreReference tables;
    return tables;
  }

  int Score(std::span<const std::uint8_t> card, bool& handled) const {
    std::uint64_t key = kSuitStart;
    std::uint64_t bits = 0;  // bit 16 * (suit - 1) + rank for every card
    for (const std::uint8_t code : card) {
      key += m_Cards[code].key;
      bits |= m_Cards[code].bit;
    }
    // A code outside the deck adds no bit, a repeated code none of its own.
    handled = card.size() <= kMaxCards && static_cast<std::size_t>(std::popcount(bits)) == card.size();
    if (!handled) return 0;  // the counts may have overrun their digits
    if (const std::uint64_t flush = key & kFlushBits) {
      const int lane = (std::countr_zero(flush) - kSuitShift - 3) / 4;
      return m_Flush[(bits >> (16 * lane + 2)) & kRankMaskAll];
    }
    return m_Scores[m_HighStart[(key >> kHighShift) & 0x3FFF] + m_LowOrder[key & 0x1FFFF]];
  }

 private:
  static constexpr std::size_t kMaxCards = CardData::kMaxCards;
  static constexpr int kLowRanks = 7;   // ranks 2..8
  static constexpr int kHighRanks = 6;  // ranks 9..A
  static constexpr int kHighShift = 20;
  static constexpr int kSuitShift = 48;
  static constexpr std::uint64_t kSuitStart = 0x3333ull << kSuitShift;
  static constexpr std::uint64_t kFlushBits = 0x8888ull << kSuitShift;
  static constexpr unsigned kRankMaskAll = 0x1FFF;  // ranks 2..A of one suit, rank 2 at bit 0

  struct CardWord {
    std::uint64_t key = 0;
    std::uint64_t bit = 0;
  };

  static constexpr std::uint32_t Power5(int n) { return n == 0 ? 1 : 5 * Power5(n - 1); }

  // Every way to give `ranks` ranks 0..4 cards each, `total` cards at most: base-5 digit keys
  // with their card counts.
  static std::vector<std::pair<std::uint32_t, int>> Combinations(int ranks, int total) {
    std::vector<std::pair<std::uint32_t, int>> out{{0u, 0}};
    for (int r = 0; r < ranks; ++r) {
      std::vector<std::pair<std::uint32_t, int>> next;
      for (const auto& [key, count] : out) {
        for (int k = 0; k <= 4 && count + k <= total; ++k) next.emplace_back(key + k * Power5(r), count + k);
      }
      out.swap(next);
    }
    return out;
  }

  // The cards of a key's rank counts, suits handed out in turn so that no suit gets five.
  static void AppendCards(std::uint32_t key, int firstRank, int ranks, int& nextSuit,
                          std::vector<std::uint8_t>& cards) {
    for (int r = 0; r < ranks; ++r, key /= 5) {
      for (std::uint32_t k = 0; k < key % 5; ++k, ++nextSuit) {
        cards.push_back(static_cast<std::uint8_t>((nextSuit % 4 + 1) << 4 | (firstRank + r)));
      }
    }
  }

  CardScoreReference() {
    for (int suit = 1; suit <= 4; ++suit) {
      for (int rank = 2; rank <= 14; ++rank) {
        const int r = rank - 2;
        CardWord& word = m_Cards[static_cast<std::uint8_t>(suit << 4 | rank)];
        word.key = (r < kLowRanks ? std::uint64_t{Power5(r)} : std::uint64_t{Power5(r - kLowRanks)} << kHighShift) +
                   (1ull << (kSuitShift + 4 * (suit - 1)));
        word.bit = 1ull << (16 * (suit - 1) + rank);
      }
    }

    auto lows = Combinations(kLowRanks, static_cast<int>(kMaxCards));
    std::stable_sort(lows.begin(), lows.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    m_LowOrder.assign(Power5(kLowRanks), 0);
    std::array<std::uint32_t, kMaxCards + 1> lowsUpTo{};  // [n]: low parts of at most n cards
    for (std::size_t i = 0; i < lows.size(); ++i) {
      m_LowOrder[lows[i].first] = static_cast<std::uint32_t>(i);
      for (std::size_t n = static_cast<std::size_t>(lows[i].second); n <= kMaxCards; ++n) lowsUpTo[n] = static_cast<std::uint32_t>(i + 1);
    }

    std::vector<std::uint8_t> cards;
    std::array<std::uint8_t, 5> used{};
    m_HighStart.assign(Power5(kHighRanks), 0);
    for (const auto& [high, highCount] : Combinations(kHighRanks, static_cast<int>(kMaxCards))) {
      m_HighStart[high] = static_cast<std::uint32_t>(m_Scores.size());
      const std::uint32_t fits = lowsUpTo[kMaxCards - static_cast<std::size_t>(highCount)];
      for (std::uint32_t i = 0; i < fits; ++i) {
        cards.clear();
        int suit = 0;
        AppendCards(lows[i].first, 2, kLowRanks, suit, cards);
        AppendCards(high, 2 + kLowRanks, kHighRanks, suit, cards);
        m_Scores.push_back(CardData::GetScore(cards, used));
      }
    }

    for (unsigned mask = 0; mask <= kRankMaskAll; ++mask) {
      const int count = std::popcount(mask);
      if (count < 5 || count > static_cast<int>(kMaxCards)) continue;
      cards.clear();
      for (int r = 0; r < 13; ++r) {
        if (mask >> r & 1u) cards.push_back(static_cast<std::uint8_t>(1 << 4 | (r + 2)));
      }
      m_Flush[mask] = CardData::GetScore(cards, used);
    }
  }

  std::array<CardWord, 256> m_Cards{};           // by code; zero outside the deck
  std::vector<std::uint32_t> m_LowOrder;         // by low key: its place in card-count order
  std::vector<std::uint32_t> m_HighStart;        // by high key: where its stretch begins
  std::vector<std::int32_t> m_Scores;            // every rank-count combination's score
  std::array<std::int32_t, kRankMaskAll + 1> m_Flush{};  // by the flush suit's ranks
};


// The reference score: the lookup where it applies, the checks elsewhere.
inline int ReferenceScore(std::span<const std::uint8_t> card) {
  bool handled = false;
  const int score = CardScoreReference::Get().Score(card, handled);
  if (handled) return score;
  std::array<std::uint8_t, 5> used{};
  return CardData::GetScore(card, used);
}

}  // namespace cards
