#pragma once
// Standard poker ranking of one to seven cards: the best five-card hand, a score that orders hands
// (larger wins, equal ties), and the five cards that make it. The server decides every result with
// this; the category names are the ones the client prints, so both sides name a hand alike.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "devserver/holdem/Cards.h"

namespace devserver {

enum class HandCategory : int {
  HighCard = 0,
  OnePair,
  TwoPair,
  Triple,
  Straight,
  Flush,
  FullHouse,
  FourCard,
  StraightFlush,
  RoyalStraightFlush,
};

struct HandValue {
  HandCategory category = HandCategory::HighCard;
  // Category in bits 20-23, then the deciding ranks in 4-bit fields, most significant first.
  std::uint32_t score = 0;
  // The cards that make the hand, most significant first (the wheel straight ends with its ace).
  std::array<Card, 5> cards{};
  int count = 0;

  std::span<const Card> Cards() const { return {cards.data(), static_cast<size_t>(count)}; }
};

// cards: 1 to 7 distinct valid codes; anything else is a programming error (std::invalid_argument).
HandValue EvaluateHand(std::span<const Card> cards);

// "Royal Straight Flush", "Four Card", "Tripple", ... as the client names them.
std::string_view HandName(HandCategory category);

}  // namespace devserver
