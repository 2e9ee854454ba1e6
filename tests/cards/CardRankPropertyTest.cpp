// GetScore against a slow, plain evaluator: the best five of the hand by the ordinary rules, found
// by trying every five-card subset. For hands of five to seven cards every category has all its
// tie-break cards, so the score must order any two hands of the same size exactly as poker does.
// Then the table lookup against the checks: the very same score for every hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <vector>

#include "cards/CardData.h"
#include "cards/CardScoreReference.h"
#include "tests/cards/CardTestUtil.h"

namespace {

using Codes = std::vector<std::uint8_t>;

// Category (8 straight flush ... 0 high card), then the ranks that break ties, in order.
using Strength = std::array<int, 6>;

int RankOf(std::uint8_t code) {
  const int rank = code & 0x0F;
  return rank == 1 ? 14 : rank;  // a low-ace code is still the ace
}

Strength FiveCardStrength(const std::array<std::uint8_t, 5>& cards) {
  std::array<int, 15> count{};
  std::array<int, 5> ranks{};
  bool flush = true;
  for (int i = 0; i < 5; ++i) {
    ranks[i] = RankOf(cards[i]);
    ++count[ranks[i]];
    flush = flush && (cards[i] >> 4) == (cards[0] >> 4);
  }
  std::sort(ranks.rbegin(), ranks.rend());

  int straightTop = 0;
  if (std::adjacent_find(ranks.begin(), ranks.end()) == ranks.end()) {
    if (ranks[0] - ranks[4] == 4) straightTop = ranks[0];
    if (ranks == std::array<int, 5>{14, 5, 4, 3, 2}) straightTop = 5;
  }

  // Rank groups, biggest group first, higher rank first within a size.
  std::array<std::pair<int, int>, 5> groups{};
  std::size_t groupCount = 0;
  for (int size = 4; size >= 1; --size) {
    for (int r = 14; r >= 2; --r) {
      if (count[r] == size) groups[groupCount++] = {size, r};
    }
  }
  Strength s{};
  auto byGroups = [&](int category) {
    s[0] = category;
    for (std::size_t i = 0; i < groupCount; ++i) s[i + 1] = groups[i].second;
  };
  auto byRanks = [&](int category) {
    s[0] = category;
    std::copy(ranks.begin(), ranks.end(), s.begin() + 1);
  };

  if (straightTop && flush) s = {8, straightTop};
  else if (groups[0].first == 4) byGroups(7);
  else if (groups[0].first == 3 && groups[1].first == 2) byGroups(6);
  else if (flush) byRanks(5);
  else if (straightTop) s = {4, straightTop};
  else if (groups[0].first == 3) byGroups(3);
  else if (groups[0].first == 2 && groups[1].first == 2) byGroups(2);
  else if (groups[0].first == 2) byGroups(1);
  else byRanks(0);
  return s;
}

Strength BestStrength(const Codes& hand) {
  Strength best{-1};
  const std::size_t n = hand.size();
  // Every choice of five: the bit mask names the cards taken.
  for (unsigned mask = 0; mask < (1u << n); ++mask) {
    if (__builtin_popcount(mask) != 5) continue;
    std::array<std::uint8_t, 5> five{};
    for (std::size_t i = 0, k = 0; i < n; ++i) {
      if (mask & (1u << i)) five[k++] = hand[i];
    }
    best = std::max(best, FiveCardStrength(five));
  }
  return best;
}

CardData::CardScoreType ExpectedType(const Strength& s) {
  using T = CardData::CardScoreType;
  if (s[0] == 8 && s[1] == 14) return T::RoyalStraightFlush;
  return static_cast<T>(9 - s[0]);
}

// Half the hands come from a small deck of a few suits and ranks, so that straight flushes, fours
// and full houses show up often enough to be compared.
Codes Deal(std::mt19937& random, std::size_t n, bool narrow) {
  std::vector<int> suits = {1, 2, 3, 4};
  std::vector<int> ranks = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  std::size_t suitCount = 4;
  std::size_t rankCount = 13;
  if (narrow) {
    do {
      suitCount = std::uniform_int_distribution<std::size_t>(1, 4)(random);
      rankCount = std::uniform_int_distribution<std::size_t>(2, 13)(random);
    } while (suitCount * rankCount < n);
    std::shuffle(suits.begin(), suits.end(), random);
    // Neighbouring ranks make straights; wrap past the ace so the wheel comes up too.
    const int start = std::uniform_int_distribution<int>(0, 12)(random);
    std::rotate(ranks.begin(), ranks.begin() + start, ranks.end());
  }
  Codes deck;
  for (std::size_t s = 0; s < suitCount; ++s) {
    for (std::size_t r = 0; r < rankCount; ++r) {
      deck.push_back(static_cast<std::uint8_t>(suits[s] * 16 + ranks[r]));
    }
  }
  std::shuffle(deck.begin(), deck.end(), random);
  deck.resize(n);
  return deck;
}

struct Sample {
  Codes hand;
  Strength strength;
  int score;
};

TEST(CardRankProperty, ScoreOrdersHandsOfOneSizeLikeThePlainRules) {
  std::mt19937 random(20240601);
  const std::pair<std::size_t, int> sizes[] = {{7, 12000}, {6, 4000}, {5, 4000}};
  for (const auto& [n, count] : sizes) {
    SCOPED_TRACE(testing::Message() << n << " cards");
    std::vector<Sample> samples;
    std::map<CardData::CardScoreType, int> seen;
    for (int i = 0; i < count; ++i) {
      Sample s{Deal(random, n, i % 2 == 1), {}, 0};
      Codes useCard(5, 0);
      s.score = CardData::GetScore(s.hand, useCard);
      s.strength = BestStrength(s.hand);
      ++seen[ExpectedType(s.strength)];
      ASSERT_EQ(CardData::GetScoreToCardType(s.score), ExpectedType(s.strength))
          << cardtest::Texts(s.hand);

      // The used cards are five cards of the hand that make its best hand.
      Codes used = useCard;
      for (auto& code : used) {
        if ((code & 0x0F) == 1) code = static_cast<std::uint8_t>(code + 13);  // low ace back to ace
      }
      std::array<std::uint8_t, 5> five{};
      std::copy(used.begin(), used.end(), five.begin());
      std::sort(used.begin(), used.end());
      ASSERT_EQ(std::adjacent_find(used.begin(), used.end()), used.end()) << cardtest::Texts(s.hand);
      for (std::uint8_t code : used) {
        ASSERT_NE(std::find(s.hand.begin(), s.hand.end(), code), s.hand.end()) << cardtest::Texts(s.hand);
      }
      ASSERT_EQ(FiveCardStrength(five), s.strength) << cardtest::Texts(s.hand);
      samples.push_back(std::move(s));
    }
    // Every category turned up, so the comparison below covers each of them.
    EXPECT_EQ(seen.size(), 10u);

    std::sort(samples.begin(), samples.end(),
              [](const Sample& a, const Sample& b) { return a.strength < b.strength; });
    for (std::size_t i = 1; i < samples.size(); ++i) {
      const Sample& lower = samples[i - 1];
      const Sample& higher = samples[i];
      if (lower.strength == higher.strength) {
        ASSERT_EQ(lower.score, higher.score)
            << cardtest::Texts(lower.hand) << " ties " << cardtest::Texts(higher.hand);
      } else {
        ASSERT_LT(lower.score, higher.score)
            << cardtest::Texts(lower.hand) << " loses to " << cardtest::Texts(higher.hand);
      }
    }
  }
}

int CheckedScore(const Codes& hand) {
  std::array<std::uint8_t, 5> useCard{};
  return CardData::GetScore(hand, useCard);
}

TEST(CardScoreLookup, EqualsTheChecksForEveryFiveCardHand) {
  const auto& deck = CardData::sDefaultCard;
  Codes hand(5);
  std::size_t hands = 0;
  for (std::size_t a = 0; a < 52; ++a) {
    for (std::size_t b = a + 1; b < 52; ++b) {
      for (std::size_t c = b + 1; c < 52; ++c) {
        for (std::size_t d = c + 1; d < 52; ++d) {
          for (std::size_t e = d + 1; e < 52; ++e, ++hands) {
            hand = {deck[a], deck[b], deck[c], deck[d], deck[e]};
            ASSERT_EQ(CardData::GetScore(hand), CheckedScore(hand)) << cardtest::Texts(hand);
          }
        }
      }
    }
  }
  EXPECT_EQ(hands, 2598960u);
}

TEST(CardScoreLookup, EqualsTheChecksForRandomHandsInAnyOrder) {
  std::mt19937 random(77);
  std::vector<std::uint8_t> deck(CardData::sDefaultCard.begin(), CardData::sDefaultCard.end());
  Codes hand;
  // Mostly seven cards; every smaller size too, down to none. Half from narrow decks, so that
  // straight flushes, fours and full houses come up often; the other half drawn from the whole
  // deck by a partial shuffle.
  for (int i = 0; i < 2'000'000; ++i) {
    const std::size_t n = i % 8 == 0 ? static_cast<std::size_t>(i / 8 % 7) : 7;
    if (i % 2 == 1) {
      hand = Deal(random, n, true);
    } else {
      for (std::size_t k = 0; k < n; ++k) std::swap(deck[k], deck[k + random() % (deck.size() - k)]);
      hand.assign(deck.begin(), deck.begin() + static_cast<std::ptrdiff_t>(n));
    }
    ASSERT_EQ(CardData::GetScore(hand), CheckedScore(hand)) << cardtest::Texts(hand);
  }
}

TEST(CardScoreLookup, OtherInputTakesTheChecks) {
  const std::vector<Codes> hands = {
      {0x1E, 0x1E, 0x2E, 0x3E, 0x4E},              // a repeated code
      {0x1E, 0x1E, 0x1E, 0x1E, 0x1E, 0x2D, 0x2C},  // one code five times: no count may overrun
      {0x11, 0x22, 0x33, 0x44, 0x15},              // a low-ace code
      {0x0E, 0x5E, 0x6D, 0x12},                    // suits outside the deck
      {},
  };
  for (const Codes& hand : hands) {
    EXPECT_EQ(CardData::GetScore(hand), CheckedScore(hand)) << testing::PrintToString(hand);
  }
  const Codes eight = {0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19};
  EXPECT_THROW(CardData::GetScore(eight), std::invalid_argument);
  const Codes noRank = {0x12, 0x10};
  EXPECT_THROW(CardData::GetScore(noRank), std::invalid_argument);
}

}  // namespace

namespace {

// Ten million seven-card hands from a fixed seed (splitmix64: cheap enough for the sanitizer
// build), in blocks so that the memory stays small.
template <typename Visit>
void ForTenMillionHands(Visit visit) {
  std::uint64_t state = 20'270'102;
  auto next = [&state] {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  };
  std::vector<CardData::Hand7> block(1 << 16);
  for (std::size_t done = 0; done < 10'000'000; done += block.size()) {
    block.resize(std::min<std::size_t>(block.size(), 10'000'000 - done));
    for (CardData::Hand7& hand : block) {
      std::uint64_t taken = 0;
      for (std::uint8_t& code : hand) {
        std::uint64_t card;
        do card = next() % 52; while (taken >> card & 1u);
        taken |= 1ull << card;
        code = CardData::sDefaultCard[card];
      }
    }
    visit(block);
  }
}

}  // namespace

// The tables are made anew by every build; the lookup they replaced is kept as the reference.
TEST(CardScoreLookup, BothFormsEqualThePreviousLookupOnTenMillionRandomHands) {
  std::vector<int> scores;
  ForTenMillionHands([&](const std::vector<CardData::Hand7>& hands) {
    scores.resize(hands.size());
    CardData::GetScores(hands, scores);
    for (std::size_t i = 0; i < hands.size(); ++i) {
      const int reference = cards::ReferenceScore(hands[i]);
      ASSERT_EQ(scores[i], reference) << cardtest::Texts(Codes(hands[i].begin(), hands[i].end()));
      ASSERT_EQ(CardData::GetScore(hands[i]), reference) << cardtest::Texts(Codes(hands[i].begin(), hands[i].end()));
    }
  });
}

// The batch ranks long runs several hands at a time: hands it must refuse, each among dealt ones
// (many of them flushes) and at every place of such a run, get the checks' score, and so do their
// neighbours.
TEST(CardScoreLookup, TheBatchHandsWhatTheTablesRefuseToTheChecks) {
  std::vector<CardData::Hand7> refused = {
      {0x11, 0x22, 0x33, 0x44, 0x15, 0x26, 0x37},  // a low-ace code
      {0x0E, 0x5E, 0x6D, 0x12, 0x23, 0x34, 0x45},  // suits outside the deck
      {0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x22, 0xF5},  // one beside a royal flush
  };
  // The ten of clubs twice beside the other three tens, at every two places: five tens, which
  // no rank count of real cards holds (and no room for a flush, which takes another way).
  for (std::size_t first = 0; first < 7; ++first) {
    for (std::size_t second = first + 1; second < 7; ++second) {
      const std::array<std::uint8_t, 5> rest = {0x2A, 0x3A, 0x4A, 0x1E, 0x22};
      CardData::Hand7 twice{};
      for (std::size_t place = 0, next = 0; place < twice.size(); ++place) {
        twice[place] = place == first || place == second ? 0x1A : rest[next++];
      }
      refused.push_back(twice);
    }
  }
  std::mt19937 random(31);
  std::vector<CardData::Hand7> hands;
  auto deal = [&](std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
      const Codes codes = Deal(random, 7, k % 2 == 0);
      hands.emplace_back();
      std::copy(codes.begin(), codes.end(), hands.back().begin());
    }
  };
  for (std::size_t k = 0; k < refused.size(); ++k) {
    deal(3 + k % 5);
    hands.push_back(refused[k]);
  }
  deal(3);

  std::vector<int> scores(hands.size());
  CardData::GetScores(hands, scores);
  for (std::size_t i = 0; i < hands.size(); ++i) {
    const Codes codes(hands[i].begin(), hands[i].end());
    ASSERT_EQ(scores[i], CheckedScore(codes)) << i << ": " << cardtest::Texts(codes);
  }
  std::vector<int> short_(hands.size() - 1);
  EXPECT_THROW(CardData::GetScores(hands, short_), std::invalid_argument);
  const std::vector<CardData::Hand7> noRank = {{0x12, 0x10, 0x23, 0x34, 0x45, 0x16, 0x27}};
  std::vector<int> one(1);
  EXPECT_THROW(CardData::GetScores(noRank, one), std::invalid_argument);
}
