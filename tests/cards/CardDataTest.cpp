#include "cards/CardData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/cards/CardTestUtil.h"

namespace {

using cardtest::Hand;
using cardtest::Texts;
using Codes = std::vector<std::uint8_t>;

struct RankCase {
  const char* hand;
  int score;
  const char* name;
  const char* result;   // the result call: the hand passed as both card and useCard
  const char* useCard;  // what GetScore writes, as card texts
};

// Scores are written as hex so each 4-bit field reads as one rank (E ace, D king ... 2).
const RankCase kRankCases[] = {
    // Straight flushes: royal, plain, the wheel, a six-card run, and one hiding in a bigger flush.
    {"SA/SK/SQ/SJ/S10/H2/C3", 0x09000000, "Royal Straight Flush",
     "10 J Q K A Royal Straight Flush", "S10/SJ/SQ/SK/SA"},
    {"H9/HK/HQ/HJ/H10/C9/D2", 0x0800000D, "Straight Flush", "9 10 J Q K Straight Flush",
     "H9/H10/HJ/HQ/HK"},
    {"CA/C2/C3/C4/C5/DK/HQ", 0x08000005, "Straight Flush", "A 2 3 4 5 Straight Flush",
     "CA/C2/C3/C4/C5"},
    {"HA/H2/H3/H4/H5/S9/DJ", 0x08000005, "Straight Flush", "A 2 3 4 5 Straight Flush",
     "HA/H2/H3/H4/H5"},
    {"H4/H5/H6/H7/H8/H9/C2", 0x08000009, "Straight Flush", "5 6 7 8 9 Straight Flush",
     "H5/H6/H7/H8/H9"},
    {"H2/H3/H4/H5/H6/HA/HK", 0x08000006, "Straight Flush", "2 3 4 5 6 Straight Flush",
     "H2/H3/H4/H5/H6"},
    {"CA/C2/C3/C4/C5/D6/H7", 0x08000005, "Straight Flush", "A 2 3 4 5 Straight Flush",
     "CA/C2/C3/C4/C5"},
    // Four of a kind: the kicker is the lowest suit of the best other rank.
    {"S7/H7/D7/C7/SK/HK/C3", 0x0700007D, "Four Card", "7 Four Card", "C7/D7/H7/S7/HK"},
    // Full house: two threes make the higher one the three and the lower one the pair.
    {"SK/HK/DK/SQ/HQ/CQ/C2", 0x06000D0C, "Full House", "K K K Q Q FullHouse", "DK/HK/SK/CQ/HQ"},
    {"SA/HA/DA/S2/H2/C2/CK", 0x06000E02, "Full House", "A A A 2 2 FullHouse", "DA/HA/SA/C2/H2"},
    {"SQ/HQ/DQ/SJ/HJ/S9/H9", 0x06000C0B, "Full House", "Q Q Q J J FullHouse", "DQ/HQ/SQ/HJ/SJ"},
    // Flush: the five highest of the suit, even over a straight.
    {"C2/C5/C7/C9/CJ/CK/CA", 0x050EDB97, "Flush", "A K J 9 7 Flush", "CA/CK/CJ/C9/C7"},
    {"DA/DJ/D9/D6/D3", 0x050EB963, "Flush", "A J 9 6 3 Flush", "DA/DJ/D9/D6/D3"},
    {"H2/H5/H7/H9/HJ/S8/D10", 0x050B9752, "Flush", "J 9 7 5 2 Flush", "HJ/H9/H7/H5/H2"},
    // Straight: top first, the lowest suit of a doubled rank, the low ace last.
    {"S9/HK/DQ/CJ/H10", 0x0400000D, "Straight", "K Q J 10 9 Straight", "HK/DQ/CJ/H10/S9"},
    {"SA/D2/C3/H4/S5/H9/CK", 0x04000005, "Straight", "5 4 3 2 A Straight", "S5/H4/C3/D2/SA"},
    {"S5/D6/C7/H8/S9/C9/DK", 0x04000009, "Straight", "9 8 7 6 5 Straight", "C9/H8/C7/D6/S5"},
    {"C4/D5/H6/S7/C8/D9/HK", 0x04000009, "Straight", "9 8 7 6 5 Straight", "D9/C8/S7/H6/D5"},
    {"SA/HK/DQ/CJ/S10/H2/D3", 0x0400000E, "Straight", "A K Q J 10 Straight", "SA/HK/DQ/CJ/S10"},
    // Three of a kind, two pair (three pairs: the third pair may be beaten by a single), one pair.
    {"SQ/HQ/CQ/S2/D5/H9/CA", 0x03000CE9, "Tripple", "Q Tripple", "CQ/HQ/SQ/CA/H9"},
    {"SA/HA/S8/D8/C4", 0x02000E84, "Two Pair", "A 8 Two Pair", "HA/SA/D8/S8/C4"},
    {"SA/HA/SK/HK/SQ/HQ/C2", 0x02000EDC, "Two Pair", "A K Two Pair", "HA/SA/HK/SK/HQ"},
    {"SA/HA/SK/HK/S2/H2/C3", 0x02000ED3, "Two Pair", "A K Two Pair", "HA/SA/HK/SK/C3"},
    {"S9/H9/C2/D5/H7/SJ/CK", 0x01009DB7, "One Pair", "9 One Pair", "H9/S9/CK/SJ/H7"},
    {"H3/SA/HJ/D9/C7/S5/D2", 0x000EB975, "High Card", "3 High Card", "SA/HJ/D9/C7/S5"},
    // Fewer cards: the fields that have no card are simply not there.
    {"SA/HA", 0x0100000E, "One Pair", "A One Pair", "HA/SA"},
    {"HK/SA", 0x000000ED, "High Card", "K High Card", "SA/HK"},
    {"SA/HA/CK", 0x010000ED, "One Pair", "A One Pair", "HA/SA/CK"},
    {"SA/HA/CA", 0x0300000E, "Tripple", "A Tripple", "CA/HA/SA"},
    {"SA/HA/CK/DK", 0x020000ED, "Two Pair", "A K Two Pair", "HA/SA/CK/DK"},
    {"SA/HA/CA/DK", 0x030000ED, "Tripple", "A Tripple", "CA/HA/SA/DK"},
    {"SA/HA/CA/DA", 0x070000E0, "Four Card", "A Four Card", "CA/DA/HA/SA"},
    {"SA/HA/CA/DA/DK", 0x070000ED, "Four Card", "A Four Card", "CA/DA/HA/SA/DK"},
    {"SA/HA/SK/HK/SQ/HQ", 0x02000EDC, "Two Pair", "A K Two Pair", "HA/SA/HK/SK/HQ"},
};

TEST(CardData, RanksNamesAndUsesTheBestHand) {
  for (const RankCase& c : kRankCases) {
    SCOPED_TRACE(c.hand);
    const Codes hand = Hand(c.hand);
    Codes useCard(std::min<std::size_t>(5, hand.size()), 0);
    EXPECT_EQ(CardData::GetScore(hand, useCard), c.score);
    EXPECT_EQ(Texts(useCard), c.useCard);

    Codes reversed(hand.rbegin(), hand.rend());
    Codes scratch(hand.size(), 0);
    EXPECT_EQ(CardData::GetScore(reversed, scratch), c.score) << "the order of the input matters";
    EXPECT_EQ(CardData::GetScoreString(hand, scratch), c.name);

    // The result call ranks the seat's array in place.
    Codes result = hand;
    EXPECT_EQ(CardData::GetResultScoreString(result, result), c.result);
  }
}

TEST(CardData, ResultRewritesTheCardsIntoUsedOrderExceptForAHighCard) {
  Codes straight = Hand("SA/D2/C3/H4/S5");
  EXPECT_EQ(CardData::GetResultScoreString(straight, straight), "5 4 3 2 A Straight");
  EXPECT_EQ(Texts(straight), "S5/H4/C3/D2/SA");
  EXPECT_EQ(straight.back(), 65) << "the ace comes back as its low-ace code";

  // No check writes a high card's cards: the text names the first card as the server sent it.
  Codes highCard = Hand("D4/SK/H9/C2/S7");
  EXPECT_EQ(CardData::GetResultScoreString(highCard, highCard), "4 High Card");
  EXPECT_EQ(Texts(highCard), "D4/SK/H9/C2/S7");
  Codes unknownFirst = {0, 0, 0, 0, 0};
  EXPECT_EQ(CardData::GetResultScoreString(highCard, unknownFirst), " High Card");
}

TEST(CardData, EntriesPastTheHandKeepTheirValues) {
  const Codes hand = Hand("SA/HA/C7/D9/H3/S2/CJ");
  Codes useCard(7, 0xEE);
  CardData::GetScore(hand, useCard);
  EXPECT_EQ(Texts(Codes(useCard.begin(), useCard.begin() + 5)), "HA/SA/CJ/D9/C7");
  EXPECT_EQ(useCard[5], 0xEE);
  EXPECT_EQ(useCard[6], 0xEE);

  const Codes pocket = Hand("S8/D8");
  Codes five(5, 0xEE);
  EXPECT_EQ(CardData::GetScoreString(pocket, five), "One Pair");
  EXPECT_EQ(five, (Codes{40, 72, 0xEE, 0xEE, 0xEE}));

  // The label's ranking of a high card leaves useCard alone; GetScore fills it.
  const Codes high = Hand("S8/DK");
  Codes two(2, 0xEE);
  EXPECT_EQ(CardData::GetScoreString(high, two), "High Card");
  EXPECT_EQ(two, (Codes{0xEE, 0xEE}));
  EXPECT_EQ(CardData::GetScore(high, two), 0xD8);
  EXPECT_EQ(Texts(two), "DK/S8");
}

TEST(CardData, EmptyHandRanksAsNothing) {
  Codes none;
  Codes useCard(5, 0xEE);
  EXPECT_EQ(CardData::GetScore(none, useCard), 0);
  EXPECT_EQ(CardData::GetScoreString(none, useCard), "");
  EXPECT_EQ(CardData::GetResultScoreString(none, none), "");
  EXPECT_EQ(useCard, Codes(5, 0xEE));
}

TEST(CardData, RefusesWhatItCannotRankBeforeWritingAnything) {
  Codes useCard(5, 0xEE);
  // An unknown card (0) and broken rank bits (63 is "HEE") have no rank.
  EXPECT_THROW(CardData::GetScore(Codes{78, 77, 0}, useCard), std::invalid_argument);
  EXPECT_THROW(CardData::GetScoreString(Codes{78, 63}, useCard), std::invalid_argument);
  EXPECT_THROW(CardData::GetResultScoreString(Codes{78, 64}, useCard), std::invalid_argument);
  EXPECT_THROW(CardData::GetScore(Hand("SA/SK/SQ/SJ/S10/S9/S8/S7"), useCard), std::invalid_argument);
  // A five-card hand needs five entries; shorter hands need one per card.
  Codes four(4, 0xEE);
  EXPECT_THROW(CardData::GetScore(Hand("SA/SK/SQ/SJ/S10"), four), std::invalid_argument);
  Codes one(1, 0xEE);
  EXPECT_THROW(CardData::GetScoreString(Hand("SA/HA"), one), std::invalid_argument);
  EXPECT_THROW(CardData::GetResultScoreString(Hand("SA/HA"), std::span<std::uint8_t>{}),
               std::invalid_argument);
  EXPECT_EQ(useCard, Codes(5, 0xEE));
  EXPECT_EQ(four, Codes(4, 0xEE));
  EXPECT_EQ(one, Codes(1, 0xEE));
}

// The evaluation's lists against a plain rebuild, for inputs of every size with repeated codes and
// codes outside the four suits (which sort in but stay out of the suit lists).
TEST(CardData, EvaluationListsEveryCodeInAscendingOrder) {
  std::mt19937 random(5);
  for (int round = 0; round < 2000; ++round) {
    const std::size_t n = random() % 8;
    Codes input;
    for (std::size_t i = 0; i < n; ++i) {
      input.push_back(static_cast<std::uint8_t>((random() % 16) << 4 | (1 + random() % 14)));
    }
    CardData::CDSub sub;
    sub.Set(input);

    Codes sorted = input;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(Codes(sub.cards.begin(), sub.cards.end()), sorted);
    for (int suit = 1; suit <= 4; ++suit) {
      Codes expected;
      std::copy_if(sorted.begin(), sorted.end(), std::back_inserter(expected),
                   [suit](std::uint8_t c) { return c >> 4 == suit; });
      const CardData_DesignPart& part = sub.design.m_Design[static_cast<std::size_t>(suit - 1)];
      ASSERT_EQ(Codes(part.card.begin(), part.card.end()), expected);
    }
    for (int list = 0; list < 14; ++list) {
      Codes expected;
      for (std::uint8_t c : sorted) {
        if ((c & 0x0F) == list + 1) expected.push_back(c);
        if (list == 0 && (c & 0x0F) == 14) expected.push_back(static_cast<std::uint8_t>((c & 0xF0) | 1));
      }
      std::sort(expected.begin(), expected.end());
      const CardList& got = sub.number.m_Card[static_cast<std::size_t>(list)];
      ASSERT_EQ(Codes(got.begin(), got.end()), expected) << "list " << list;
      for (int count = 0; count < 8; ++count) {
        ASSERT_EQ((sub.number.m_CountMask[static_cast<std::size_t>(count)] >> list) & 1,
                  got.Count() == count ? 1 : 0);
      }
      ASSERT_EQ((sub.number.m_Present >> list) & 1, got.empty() ? 0 : 1);
    }
  }
}

TEST(CardData, CardStringNamesOnlyRealRanks) {
  const struct { int code; const char* text; } cases[] = {
      {0, ""}, {1, ""},  {15, ""},   {14, ""}, {95, ""}, {79, ""}, {80, ""}, {63, ""}, {16, ""},
      {17, "A"}, {26, "10"}, {27, "J"}, {18, "2"}, {44, "Q"}, {77, "K"}, {78, "A"}, {65, "A"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CardData::CardString(static_cast<std::uint8_t>(c.code)), c.text) << c.code;
  }
}

TEST(CardData, ScoreCategoryGivesTheType) {
  using T = CardData::CardScoreType;
  const struct { int score; T type; const char* name; } cases[] = {
      {0x09000000, T::RoyalStraightFlush, "RoyalStraightFlush"},
      {0x0800000D, T::StraightFlush, "StraightFlush"},
      {0x0700007D, T::FourCard, "FourCard"},
      {0x06000D0C, T::FullHouse, "FullHouse"},
      {0x050EDB97, T::Flush, "Flush"},
      {0x04000005, T::Straight, "Straight"},
      {0x03000CE9, T::Triple, "Triple"},
      {0x02000EDC, T::TwoPair, "TwoPair"},
      {0x01009DB7, T::OnePair, "OnePair"},
      {0x000EB975, T::HighCard, "HighCard"},
      {0, T::HighCard, "HighCard"},
      {0x0A000000, T::Error, "Error"},
      {0x0F0EDB97, T::Error, "Error"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CardData::GetScoreToCardType(c.score), c.type) << std::hex << c.score;
    EXPECT_EQ(CardData::CardScoreTypeName(c.type), c.name);
  }
  EXPECT_EQ(static_cast<int>(T::RoyalStraightFlush), 0);
  EXPECT_EQ(static_cast<int>(T::Error), 10);
}

TEST(CardDeck, DefaultDeckRunsClubsToSpadesTwoToAce) {
  EXPECT_EQ(CardData::sDefaultCard.front(), 18);
  EXPECT_EQ(CardData::sDefaultCard[12], 30);
  EXPECT_EQ(CardData::sDefaultCard[13], 34);
  EXPECT_EQ(CardData::sDefaultCard.back(), 78);
  EXPECT_TRUE(std::is_sorted(CardData::sDefaultCard.begin(), CardData::sDefaultCard.end()));
}

TEST(CardDeck, ShuffleIsARepeatablePermutation) {
  CardData::CardRandom first(7);
  CardData::CardRandom again(7);
  CardData::CardRandom other(8);
  const Codes deck = CardData::GetSuffleCard(first);
  EXPECT_EQ(deck, CardData::GetSuffleCard(again));
  EXPECT_NE(deck, CardData::GetSuffleCard(other));
  EXPECT_NE(deck, Codes(CardData::sDefaultCard.begin(), CardData::sDefaultCard.end()));
  EXPECT_TRUE(std::is_permutation(deck.begin(), deck.end(), CardData::sDefaultCard.begin(),
                                  CardData::sDefaultCard.end()));

  const Codes some = {5, 5, 9, 1};
  const Codes shuffled = CardData::Shuffle(some, first);
  EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), some.begin(), some.end()));
  EXPECT_TRUE(CardData::Shuffle(Codes{}, first).empty());
  EXPECT_EQ(CardData::GetSuffleCard().size(), 52u);
}

TEST(CardDeck, ShuffleDrawsEveryCardToEveryPlace) {
  // 52 * 400 draws: each card should land in the first place roughly 400 times.
  CardData::CardRandom random(1);
  std::vector<int> firstPlace(256, 0);
  for (int i = 0; i < 52 * 400; ++i) ++firstPlace[CardData::GetSuffleCard(random).front()];
  for (std::uint8_t code : CardData::sDefaultCard) {
    EXPECT_GT(firstPlace[code], 280) << int(code);
    EXPECT_LT(firstPlace[code], 520) << int(code);
  }
}

TEST(CardDeck, PopCardTakesFromTheFrontOfTheWorkingDeck) {
  CardData data;
  CardData::CardRandom random(3);
  data.InitCardData(random);
  data.InitCardData(random);
  ASSERT_EQ(data.m_Cards.size(), 104u);
  const Codes before = data.m_Cards;

  EXPECT_EQ(data.PopCard(5), Codes(before.begin(), before.begin() + 5));
  EXPECT_EQ(data.m_Cards, Codes(before.begin() + 5, before.end()));
  EXPECT_TRUE(data.PopCard(0).empty());

  EXPECT_THROW(data.PopCard(100), std::out_of_range);
  EXPECT_THROW(data.PopCard(-1), std::out_of_range);
  EXPECT_EQ(data.m_Cards.size(), 99u);
  EXPECT_EQ(data.PopCard(99).size(), 99u);
  EXPECT_TRUE(data.m_Cards.empty());
}

}  // namespace
