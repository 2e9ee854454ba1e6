/*
 * Finds the best five-card hand by tallying the cards once and then testing the categories from
 * strongest to weakest, returning at the first that fits. Tally holds the cards as rank masks per
 * suit and counts per rank, and Builder reads it to write the chosen cards and the deciding ranks
 * into the result. The order of the tests matters, because a later test does not check that a
 * stronger hand was ruled out. Scores compare as plain integers.
 */
#include "devserver/holdem/HandEvaluator.h"

#include <bit>
#include <stdexcept>

namespace devserver {

namespace {

// Rank bit masks (bit r for rank r) per suit 1..4, the counts per rank, and how to pick the cards.
struct Tally {
  std::array<std::uint16_t, 5> suitMask{};
  std::uint16_t allMask = 0;
  std::array<int, 15> count{};

  explicit Tally(std::span<const Card> cards) {
    for (Card c : cards) {
      const auto bit = static_cast<std::uint16_t>(1u << RankOf(c));
      auto& mask = suitMask[static_cast<size_t>(SuitOf(c))];
      // A rank bit already set in this suit means the same card came twice, which would corrupt
      // the counts.
      if (mask & bit) throw std::invalid_argument("duplicate card");
      mask |= bit;
      allMask |= bit;
      ++count[static_cast<size_t>(RankOf(c))];
    }
  }

  // The highest rank below `below` with at least n cards, skipping `except`; 0 when none.
  int Highest(int n, int below = 15, int except = 0) const {
    for (int r = below - 1; r >= 2; --r)
      if (r != except && count[static_cast<size_t>(r)] >= n) return r;
    return 0;
  }
};

// The top rank of the highest five-in-a-row in a rank mask (ace also plays low); 0 when none.
int StraightTop(std::uint16_t mask) {
  // Copies the ace from bit 14 to bit 1, so A-2-3-4-5 fills bits 1 to 5 and is found with top 5.
  const unsigned m = mask | ((mask >> 14) & 1u) << 1;
  for (int top = 14; top >= 5; --top)
    if (((m >> (top - 4)) & 0x1Fu) == 0x1Fu) return top;
  return 0;
}

class Builder {
 public:
  Builder(const Tally& tally, HandValue& out) : m_Tally(tally), m_Out(out) {}

  // Adds n cards of rank r, clubs first, optionally of one suit only.
  void Take(int rank, int n, int onlySuit = 0) {
    // Rank 1 comes from walking down the five-high straight; its card is the ace, stored as rank
    // 14.
    const int r = rank == 1 ? 14 : rank;
    for (int suit = 1; suit <= 4 && n > 0; ++suit) {
      if (onlySuit != 0 && suit != onlySuit) continue;
      if (m_Tally.suitMask[static_cast<size_t>(suit)] & (1u << r)) {
        m_Out.cards[static_cast<size_t>(m_Out.count++)] = MakeCard(suit, r);
        --n;
      }
    }
  }
  // Packs the next deciding rank into the score, the first in bits 16-19. A pair of kings with A,
  // 9 and 4 gives 0x100000 for the category, then D, E, 9, 4: 0x1DE940. Five keys fill the field,
  // so no hand may add a sixth.
  void Key(int rank) {
    m_Out.score |= static_cast<std::uint32_t>(rank) << (16 - 4 * m_Keys);
    ++m_Keys;
  }
  // The highest ranks held, up to n of them, that are not in `skip`: kickers.
  void Kickers(int n, std::uint16_t skip) {
    for (int r = 14; r >= 2 && n > 0; --r) {
      // Takes one card of a rank even if more are held: with three pairs, the lowest pair can
      // still supply the kicker.
      if ((skip & (1u << r)) || m_Tally.count[static_cast<size_t>(r)] == 0) continue;
      Take(r, 1);
      Key(r);
      --n;
    }
  }

 private:
  const Tally& m_Tally;
  HandValue& m_Out;
  int m_Keys = 0;
};

constexpr std::uint16_t Bit(int r) { return static_cast<std::uint16_t>(1u << r); }

}  // namespace

HandValue EvaluateHand(std::span<const Card> cards) {
  if (cards.empty() || cards.size() > 7) throw std::invalid_argument("1 to 7 cards");
  for (Card c : cards)
    if (!IsValidCard(c)) throw std::invalid_argument("not a card");

  const Tally tally(cards);
  HandValue value;
  Builder b(tally, value);
  // Overwrites the whole score, so it has to run before the first Key of a hand.
  auto category = [&value](HandCategory c) {
    value.category = c;
    value.score = static_cast<std::uint32_t>(c) << 20;
  };

  // At most one suit can hold five of seven cards, so the loop cannot find a second one.
  int flushSuit = 0;
  for (int s = 1; s <= 4; ++s)
    if (std::popcount(tally.suitMask[static_cast<size_t>(s)]) >= 5) flushSuit = s;

  if (flushSuit != 0) {
    if (const int top = StraightTop(tally.suitMask[static_cast<size_t>(flushSuit)])) {
      category(top == 14 ? HandCategory::RoyalStraightFlush : HandCategory::StraightFlush);
      b.Key(top);
      for (int r = top; r > top - 5; --r) b.Take(r, 1, flushSuit);
      return value;
    }
  }
  if (const int quad = tally.Highest(4)) {
    category(HandCategory::FourCard);
    b.Key(quad);
    b.Take(quad, 4);
    b.Kickers(1, Bit(quad));
    return value;
  }
  const int trips = tally.Highest(3);
  if (trips != 0) {
    // Asks for at least two, so with two triples the lower one serves as the pair: K K K 9 9 9 4
    // is kings full of nines.
    if (const int pair = tally.Highest(2, 15, trips)) {
      category(HandCategory::FullHouse);
      b.Key(trips);
      b.Key(pair);
      b.Take(trips, 3);
      b.Take(pair, 2);
      return value;
    }
  }
  if (flushSuit != 0) {
    category(HandCategory::Flush);
    const auto mask = tally.suitMask[static_cast<size_t>(flushSuit)];
    int taken = 0;
    for (int r = 14; r >= 2 && taken < 5; --r) {
      if (!(mask & Bit(r))) continue;
      b.Key(r);
      b.Take(r, 1, flushSuit);
      ++taken;
    }
    return value;
  }
  // Uses the ranks of all suits together; Take then picks a single card for each rank, clubs
  // first.
  if (const int top = StraightTop(tally.allMask)) {
    category(HandCategory::Straight);
    b.Key(top);
    for (int r = top; r > top - 5; --r) b.Take(r, 1);
    return value;
  }
  if (trips != 0) {
    category(HandCategory::Triple);
    b.Key(trips);
    b.Take(trips, 3);
    b.Kickers(2, Bit(trips));
    return value;
  }
  if (const int high = tally.Highest(2)) {
    if (const int low = tally.Highest(2, high)) {
      category(HandCategory::TwoPair);
      b.Key(high);
      b.Key(low);
      b.Take(high, 2);
      b.Take(low, 2);
      b.Kickers(1, Bit(high) | Bit(low));
      return value;
    }
    category(HandCategory::OnePair);
    b.Key(high);
    b.Take(high, 2);
    b.Kickers(3, Bit(high));
    return value;
  }
  // With fewer than five cards the kickers simply run out, and the unused score fields stay zero.
  category(HandCategory::HighCard);
  b.Kickers(5, 0);
  return value;
}

std::string_view HandName(HandCategory category) {
  switch (category) {
    case HandCategory::RoyalStraightFlush: return "Royal Straight Flush";
    case HandCategory::StraightFlush: return "Straight Flush";
    case HandCategory::FourCard: return "Four Card";
    case HandCategory::FullHouse: return "Full House";
    case HandCategory::Flush: return "Flush";
    case HandCategory::Straight: return "Straight";
    case HandCategory::Triple: return "Tripple";
    case HandCategory::TwoPair: return "Two Pair";
    case HandCategory::OnePair: return "One Pair";
    case HandCategory::HighCard: return "High Card";
  }
  return "High Card";
}

}  // namespace devserver
