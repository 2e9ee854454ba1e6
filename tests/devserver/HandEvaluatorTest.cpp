/*
 * Tests card codes and the scoring of poker hands, first on hand-picked cases and then against a
 * slow reference. Parse turns readable text into cards for the fixed cases. For random hands,
 * ReferenceBest tries each choice of five cards out of seven and keeps the best value from
 * ReferenceFive, which shares only the card helpers with the evaluator. The two use different
 * scales, so the tests compare categories and the order of scores, never the scores themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "devserver/holdem/HandEvaluator.h"

namespace devserver {
namespace {

std::vector<Card> Parse(const std::string& text) {
  std::vector<Card> cards;
  std::istringstream in(text);
  std::string word;
  while (in >> word) {
    auto c = ParseCard(word);
    // A mistyped card stops the test instead of quietly making a shorter hand.
    if (!c) throw std::invalid_argument("bad card " + word);
    cards.push_back(*c);
  }
  return cards;
}

TEST(CardText, MatchesTheClientsCodes) {
  // A code is suit * 16 + rank, with clubs 1, hearts 3 and spades 4 and the ace as 14: H10 is 3 *
  // 16 + 10 = 58, SA is 4 * 16 + 14 = 78.
  EXPECT_EQ(*ParseCard("H10"), 58);
  EXPECT_EQ(*ParseCard("C2"), 18);
  EXPECT_EQ(*ParseCard("SA"), 78);
  // Among these are a rank of 1, a leading zero, a lower-case suit and a trailing character: the
  // whole text must be one exact code.
  for (const char* bad : {"", "X5", "S1", "S01", "HEE", "s5", "D0", "SAA"}) EXPECT_FALSE(ParseCard(bad)) << bad;
  for (int suit = 1; suit <= 4; ++suit)
    for (int rank = 2; rank <= 14; ++rank) EXPECT_EQ(*ParseCard(CardText(MakeCard(suit, rank))), MakeCard(suit, rank));
  const std::vector<Card> hand = {*ParseCard("DQ"), *ParseCard("CA")};
  EXPECT_EQ(CardListText(hand), "DQ/CA");
  // 0 is no card and gives empty text.
  EXPECT_EQ(CardText(0), "");
}

TEST(HandEvaluator, NamesAndBestCards) {
  struct Case {
    const char* cards;
    HandCategory category;
    const char* best;  // most significant first
  };
  // Some hands hold more than they can use: of two triples the lower plays as the pair, and of
  // three pairs the third gives only its kicker. In a five-high straight the ace comes last. Hands
  // of two cards are valued as well.
  const Case cases[] = {
      {"S10 SJ SQ SK SA H2 D3", HandCategory::RoyalStraightFlush, "SA SK SQ SJ S10"},
      {"HA H2 H3 H4 H5 C9 DK", HandCategory::StraightFlush, "H5 H4 H3 H2 HA"},
      {"H4 H5 H6 H7 H8 H9 C2", HandCategory::StraightFlush, "H9 H8 H7 H6 H5"},
      {"C7 D7 H7 S7 CK D2 H3", HandCategory::FourCard, "C7 D7 H7 S7 CK"},
      {"CK DK HK CQ DQ HQ S2", HandCategory::FullHouse, "CK DK HK CQ DQ"},
      {"C2 C5 C7 C9 CJ CK CA", HandCategory::Flush, "CA CK CJ C9 C7"},
      {"CA D2 H3 S4 C5 D9 HK", HandCategory::Straight, "C5 S4 H3 D2 CA"},
      {"C9 D10 HJ SQ CK DA H2", HandCategory::Straight, "DA CK SQ HJ D10"},
      {"CQ DQ HQ S2 C5 D9 HK", HandCategory::Triple, "CQ DQ HQ HK D9"},
      {"CA DA CK DK CQ DQ H2", HandCategory::TwoPair, "CA DA CK DK CQ"},
      {"C9 D9 H2 S5 C7 DJ HK", HandCategory::OnePair, "C9 D9 HK DJ C7"},
      {"C2 D5 H7 S9 CJ DK H3", HandCategory::HighCard, "DK CJ S9 H7 D5"},
      {"SA SK", HandCategory::HighCard, "SA SK"},
      {"SA HA", HandCategory::OnePair, "HA SA"},
  };
  for (const Case& c : cases) {
    const HandValue v = EvaluateHand(Parse(c.cards));
    EXPECT_EQ(v.category, c.category) << c.cards;
    std::vector<Card> best = Parse(c.best);
    std::vector<Card> got(v.Cards().begin(), v.Cards().end());
    // Within one rank the suit order is not part of the hand.
    auto byRank = [](std::vector<Card> cards) {
      std::vector<int> ranks;
      for (Card x : cards) ranks.push_back(RankOf(x));
      return ranks;
    };
    // Compared position by position, so the order of importance counts: the five-high straight
    // must read 5 4 3 2 14.
    EXPECT_EQ(byRank(got), byRank(best)) << c.cards;
    // The order has been checked by now; sorting leaves just the question of which cards were
    // named.
    std::sort(best.begin(), best.end());
    std::sort(got.begin(), got.end());
    const bool suited = c.category == HandCategory::Flush || c.category == HandCategory::StraightFlush ||
                        c.category == HandCategory::RoyalStraightFlush;
    if (suited) {
      EXPECT_EQ(got, best) << c.cards;  // flushes name their suit's cards exactly
    }
  }
  EXPECT_EQ(HandName(HandCategory::Triple), "Tripple");
  EXPECT_EQ(HandName(HandCategory::FourCard), "Four Card");
  // The same card twice, or no card at all, is an error and not a weak hand.
  EXPECT_THROW(EvaluateHand(Parse("SA SA")), std::invalid_argument);
  EXPECT_THROW(EvaluateHand(std::vector<Card>{}), std::invalid_argument);
}

TEST(HandEvaluator, OrdersHandsByTheRules) {
  // Each line beats the next.
  const char* ladder[] = {
      "S10 SJ SQ SK SA",  "H9 H10 HJ HQ HK",  "CA C2 C3 C4 C5",   "C2 D2 H2 S2 C3",
      "CA DA HA SK DK",   "CA DA HA SQ DQ",   "CK DK HK SA DA",   "DA D2 D3 D4 D6",
      "C2 C4 C6 C8 C10",   "C10 DJ HQ SK CA",  "CA D2 H3 S4 C5",   "CA DA HA SK DQ",
      "CA DA HK SK DQ",   "CA DA HK SK D2",   "CA DA HQ SQ DK",   "CA DA HK SQ DJ",
      "CA DA HK SQ D10",  "CK DK HA SQ DJ",   "CA DK HQ SJ D9",   "CA DK HQ SJ D8",
      "C7 D5 H4 S3 D2",
  };
  for (size_t i = 0; i + 1 < std::size(ladder); ++i)
    EXPECT_GT(EvaluateHand(Parse(ladder[i])).score, EvaluateHand(Parse(ladder[i + 1])).score)
        << ladder[i] << " vs " << ladder[i + 1];
  // Same ranks in other suits: an exact tie, since suits do not rank.
  EXPECT_EQ(EvaluateHand(Parse("CA DK HQ SJ D9")).score, EvaluateHand(Parse("HA SK CQ DJ S9")).score);
  // The sixth and seventh cards cannot play when five better ones are there.
  EXPECT_EQ(EvaluateHand(Parse("CA DA HK SQ DJ C2 D3")).score, EvaluateHand(Parse("CA DA HK SQ DJ")).score);
}

// An independent reference: every five-card subset scored by sorting ranks by (count, rank).
std::vector<int> ReferenceFive(const std::array<Card, 5>& five) {
  // Indexed by the rank itself, up to 14 for the ace, hence 15 slots.
  std::array<int, 15> count{};
  bool flush = true;
  for (Card c : five) {
    ++count[static_cast<size_t>(RankOf(c))];
    flush = flush && SuitOf(c) == SuitOf(five[0]);
  }
  std::vector<std::pair<int, int>> groups;  // (count, rank), best first
  // Going down from the ace puts higher ranks first, and the stable sort keeps that order among
  // equal counts. K K 7 7 A starts as A, K, 7 and becomes K, 7, A.
  for (int rank = 14; rank >= 2; --rank)
    if (count[static_cast<size_t>(rank)] > 0) groups.push_back({count[static_cast<size_t>(rank)], rank});
  std::stable_sort(groups.begin(), groups.end(), [](auto a, auto b) { return a.first > b.first; });
  std::vector<int> ranks;
  for (auto [n, rank] : groups) ranks.push_back(rank);
  // Five different ranks that span 4 must be consecutive: 10 - 6 = 4.
  bool straight = groups.size() == 5 && ranks[0] - ranks[4] == 4;
  // With the ace as 14 this hand spans 12 and is missed above. Counting the ace as 1 also places
  // it below the six-high straight.
  if (groups.size() == 5 && ranks == std::vector<int>{14, 5, 4, 3, 2}) {
    straight = true;
    ranks = {5, 4, 3, 2, 1};
  }
  int category;
  // The first match wins, so stronger categories must be tested first: a full house would also
  // pass as a triple. A royal flush gets 8 like other straight flushes.
  if (straight && flush) category = 8;
  else if (groups[0].first == 4) category = 7;
  else if (groups[0].first == 3 && groups[1].first == 2) category = 6;
  else if (flush) category = 5;
  else if (straight) category = 4;
  else if (groups[0].first == 3) category = 3;
  else if (groups[0].first == 2 && groups[1].first == 2) category = 2;
  else if (groups[0].first == 2) category = 1;
  else category = 0;
  // Vectors compare from the front, so the category decides before any rank. K K 7 7 A becomes {2,
  // 13, 7, 14}.
  ranks.insert(ranks.begin(), category);
  return ranks;
}

std::vector<int> ReferenceBest(const std::vector<Card>& seven) {
  std::vector<int> best;
  for (int mask = 0; mask < 128; ++mask) {
    // Of the 128 subsets of seven cards, 21 have exactly five.
    if (__builtin_popcount(static_cast<unsigned>(mask)) != 5) continue;
    std::array<Card, 5> five{};
    size_t n = 0;
    for (int i = 0; i < 7; ++i)
      if (mask & (1 << i)) five[n++] = seven[static_cast<size_t>(i)];
    // The empty starting vector is less than any result, so the first subset always replaces it.
    best = std::max(best, ReferenceFive(five));
  }
  return best;
}

TEST(HandEvaluator, AgreesWithBruteForceOnRandomHands) {
  Rng rng(20240611);
  std::vector<std::pair<std::vector<int>, std::uint32_t>> seen;
  for (int n = 0; n < 2000; ++n) {
    // A new deck for each hand, all fed by one generator with a fixed seed, so the hands differ
    // but the run repeats.
    Deck deck(rng);
    std::vector<Card> seven;
    for (int i = 0; i < 7; ++i) seven.push_back(deck.Draw());
    const HandValue v = EvaluateHand(seven);
    const std::vector<int> ref = ReferenceBest(seven);
    // The evaluator gives the royal flush a category of its own, 9, which the reference counts as
    // 8; the others must have the same numbers in both.
    const int category = static_cast<int>(v.category) == 9 ? 8 : static_cast<int>(v.category);
    ASSERT_EQ(category, ref[0]) << CardListText(seven);
    // The five cards named score the same as the seven.
    ASSERT_EQ(v.count, 5);
    // Valuing the named five again catches a score that does not belong to the cards reported.
    ASSERT_EQ(EvaluateHand(v.Cards()).score, v.score) << CardListText(seven);
    seen.push_back({ref, v.score});
  }
  // The order of scores is the reference order, ties included.
  for (size_t i = 1; i < seen.size(); ++i) {
    const auto& a = seen[i - 1];
    const auto& b = seen[i];
    // Testing both "less" and "equal" on each neighbouring pair settles "greater" as well, so the
    // two scales must agree on all three outcomes.
    ASSERT_EQ(a.first < b.first, a.second < b.second) << i;
    ASSERT_EQ(a.first == b.first, a.second == b.second) << i;
  }
}

}  // namespace
}  // namespace devserver
