#pragma once
// Card codes as the client reads them: one byte, suit in bits 4-7 (1 clubs, 2 diamonds, 3 hearts,
// 4 spades), rank in bits 0-3 (2..14, ace 14); 0 is "no card". On the wire a card is a suit letter
// and a rank text ("SA", "H10"), lists joined by "/".

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "devserver/holdem/Rng.h"

namespace devserver {

using Card = std::uint8_t;
constexpr Card kNoCard = 0;

constexpr Card MakeCard(int suit, int rank) { return static_cast<Card>(suit * 16 + rank); }
constexpr int SuitOf(Card c) { return c >> 4; }
constexpr int RankOf(Card c) { return c & 15; }
constexpr bool IsValidCard(Card c) {
  return SuitOf(c) >= 1 && SuitOf(c) <= 4 && RankOf(c) >= 2 && RankOf(c) <= 14;
}

// "SA", "H10", ...; the empty text for a code that is not a card.
std::string CardText(Card c);
// The texts joined by "/" ("DQ/CA").
std::string CardListText(std::span<const Card> cards);
// The inverse of CardText; none for anything that is not exactly a card text.
std::optional<Card> ParseCard(std::string_view text);

// A shuffled 52-card deck; drawing past the end is a programming error (a hand needs at most
// 5 + 2 * 9 = 23 cards).
class Deck {
 public:
  explicit Deck(Rng& rng);
  Card Draw();
  int Left() const { return static_cast<int>(m_Cards.size()) - m_Next; }

 private:
  std::array<Card, 52> m_Cards{};
  int m_Next = 0;
};

}  // namespace devserver
