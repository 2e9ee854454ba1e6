#pragma once
// Poker hand ranking of two to seven card codes (see cards/CardCodes.h for the code layout). The
// server decides every result; this only names hands: the label under a seat while a hand runs,
// and the winning five cards at the result ("10 J Q K A Royal Straight Flush").
//
// A score is a 32-bit number: the category in bits 24-27 (9 royal straight flush ... 0 high card)
// and below it the deciding ranks in 4-bit fields, most significant first. A larger score is a
// better hand when both hands hold the same number of cards.
//
// The seat labels are ranked every frame, so one evaluation lives on the stack in fixed arrays.

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cards/CardScoreTables.h"

// A few card codes held in place, in the order they were added. One evaluation ranks at most
// seven cards and every list of it takes at most one entry per card, so seven places suffice.
class CardList {
 public:
  static constexpr std::size_t kCapacity = 7;

  void Add(std::uint8_t code) {
    assert(m_Count < kCapacity);
    m_Codes[m_Count++] = code;
  }
  void Clear() { m_Count = 0; }
  int Count() const { return m_Count; }
  bool empty() const { return m_Count == 0; }
  std::uint8_t operator[](int i) const { return m_Codes[static_cast<std::size_t>(i)]; }
  const std::uint8_t* begin() const { return m_Codes.data(); }
  const std::uint8_t* end() const { return m_Codes.data() + m_Count; }

 private:
  std::array<std::uint8_t, kCapacity> m_Codes;  // only the first m_Count are ever read
  std::uint8_t m_Count = 0;
};

// The codes of one suit, ascending.
struct CardData_DesignPart {
  CardList card;
  std::uint16_t rankMask = 0;  // bit r set for every rank r in `card`
  int Count() const { return card.Count(); }
};

// One part per suit, index = suit - 1 (clubs, diamonds, hearts, spades).
struct CardData_Design {
  std::array<CardData_DesignPart, 4> m_Design;
};

// List r - 1 holds the codes of rank r (r = 2..14); list 0 holds a low-ace copy (suit * 16 + 1) of
// every ace, so that A-2-3-4-5 reads as a run. Every list is ascending: clubs before spades.
// The masks sum the lists up (bit i for list i), so that a check finds the highest rank of a kind
// with a bit scan instead of walking all fourteen lists.
struct CardData_Number {
  std::array<CardList, 14> m_Card;
  std::uint16_t m_Present = 0;                                   // lists holding any card
  std::array<std::uint16_t, CardList::kCapacity + 1> m_CountMask{};  // [n]: lists of exactly n
};

class CardData {
 public:
  // Ranking refuses more cards than a player can hold with the board.
  static constexpr std::size_t kMaxCards = 7;

  enum class CardScoreType : std::int32_t {
    RoyalStraightFlush = 0,
    StraightFlush = 1,
    FourCard = 2,
    FullHouse = 3,
    Flush = 4,
    Straight = 5,
    Triple = 6,
    TwoPair = 7,
    OnePair = 8,
    HighCard = 9,
    Error = 10,
  };

  // The working structures of one evaluation.
  struct CDSub {
    CardList cards;  // the input, ascending
    CardData_Design design;
    CardData_Number number;

    // Throws std::invalid_argument for more than kMaxCards codes or a code whose rank bits are 0
    // or 15 (it has no rank list): callers leave out the zero codes of unknown cards.
    void Set(std::span<const std::uint8_t> input);
  };

  // The ordered deck: clubs 2..A, then diamonds, hearts, spades.
  static constexpr std::array<std::uint8_t, 52> sDefaultCard = [] {
    std::array<std::uint8_t, 52> deck{};
    for (int suit = 1, i = 0; suit <= 4; ++suit) {
      for (int rank = 2; rank <= 14; ++rank) deck[i++] = static_cast<std::uint8_t>(suit * 16 + rank);
    }
    return deck;
  }();

  // A working deck for InitCardData / PopCard. The table never deals (the server does).
  std::vector<std::uint8_t> m_Cards;

  // The three ranking operations. `card` is the hand in any order (empty: score 0, empty text).
  // `useCard` receives the cards that make the hand from entry 0 on, in the check's order; entries
  // not reached keep their values. It needs min(5, card.size()) entries (std::invalid_argument
  // otherwise, before anything is written) and may be the same array as `card`.
  // GetScore runs all ten checks; the two texts stop after nine and name a high card without
  // touching useCard, so a high-card result text shows useCard[0] as the caller passed it.
  static int GetScore(std::span<const std::uint8_t> card, std::span<std::uint8_t> useCard);
  // The same score without the used cards, from the tables of cards/CardScoreTables.h: what
  // comparing hands needs. Distinct cards of the deck take the tables; any other input takes the
  // checks above (same result, same errors).
  static int GetScore(std::span<const std::uint8_t> card) {
    int score;
    if (cards::score::Lookup(card.data(), card.size(), score)) [[likely]] return score;
    return GetScoreByChecks(card);
  }
  // GetScore(card) of many seven-card hands into scores (as many entries as hands, or
  // std::invalid_argument before anything is written). Where the processor has AVX2, runs of
  // hands are summed several at a time and their table reads overlap.
  using Hand7 = std::array<std::uint8_t, 7>;
  static void GetScores(std::span<const Hand7> hands, std::span<int> scores);
  // The category name ("Full House"); points into a static table.
  static std::string_view GetScoreString(std::span<const std::uint8_t> card,
                                         std::span<std::uint8_t> useCard);
  // The ranks of the used cards and the category ("K K K Q Q FullHouse").
  static std::string GetResultScoreString(std::span<const std::uint8_t> card,
                                          std::span<std::uint8_t> useCard);

  // The rank text of one code ("A", "10"); empty for 0, 1 and anything outside the 52 cards
  // (a low-ace code, suit * 16 + 1, reads "A").
  static std::string_view CardString(std::uint8_t c);
  static CardScoreType GetScoreToCardType(int score);
  // The member's name ("StraightFlush"), for tools and logs.
  static std::string_view CardScoreTypeName(CardScoreType type);

  // The deck operations draw uniformly from this engine; seed one for a repeatable deck. The forms
  // without an engine seed a fresh one from the system.
  using CardRandom = std::mt19937;
  static std::vector<std::uint8_t> GetSuffleCard();
  static std::vector<std::uint8_t> GetSuffleCard(CardRandom& random);
  static std::vector<std::uint8_t> Shuffle(std::span<const std::uint8_t> arr);
  static std::vector<std::uint8_t> Shuffle(std::span<const std::uint8_t> arr, CardRandom& random);
  // Appends a shuffled deck to m_Cards.
  void InitCardData();
  void InitCardData(CardRandom& random);
  // Removes and returns the first cou codes of m_Cards; std::out_of_range (and nothing removed)
  // when cou is negative or more than m_Cards holds.
  std::vector<std::uint8_t> PopCard(int cou);

 private:
  static int GetScoreByChecks(std::span<const std::uint8_t> card);
  static bool Prepare(std::span<const std::uint8_t> card, std::span<std::uint8_t> useCard,
                      CDSub& sub);
  // Checks 1-9 in order (and check 10 when asked); the first score above 0 decides.
  static int Rank(const CDSub& sub, std::span<std::uint8_t> useCard, bool withHighCard);

  static int CheckRoyalStraightFlush(const CDSub& sub, std::span<std::uint8_t> useCard);
  static int CheckStraightFlush(const CDSub& sub, std::span<std::uint8_t> useCard);
  static int CheckFourCard(const CDSub& sub, std::span<std::uint8_t> useCard);
  static int CheckFullHouse(const CDSub& sub, std::span<std::uint8_t> useCard);
  static int CheckFlush(const CDSub& sub, std::span<std::uint8_t> useCard);
  static int CheckStraight(const CDSub& sub, std::span<std::uint8_t> useCard);
  static int CheckTriple(const CDSub& sub, std::span<std::uint8_t> useCard);
  static int CheckTwoPair(const CDSub& sub, std::span<std::uint8_t> useCard);
  static int CheckOnePair(const CDSub& sub, std::span<std::uint8_t> useCard);
  static int CheckHighCard(const CDSub& sub, std::span<std::uint8_t> useCard);

  // The highest rank list (A down to 2) holding at least `count` cards whose rank is not that of
  // `except` (0: none); -1 when there is none.
  static int CheckCardCount(int count, const CardData_Number& number, std::uint8_t except = 0);
};
