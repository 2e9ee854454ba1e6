/*
 * Turns card codes into their wire texts and back, and builds the shuffled deck that hands are
 * dealt from. Both directions read the same two tables, so a change to a suit letter or rank text
 * changes writing and parsing together. The deck is shuffled once, when built, and then only hands
 * out cards in order.
 */
#include "devserver/holdem/Cards.h"

#include <stdexcept>
#include <utility>

namespace devserver {

namespace {

constexpr std::string_view kSuitLetters = "CDHS";
constexpr std::array<std::string_view, 15> kRankTexts = {"",  "",  "2", "3", "4", "5", "6", "7",
                                                         "8", "9", "10", "J", "Q", "K", "A"};

}  // namespace

std::string CardText(Card c) {
  if (!IsValidCard(c)) return {};
  // Suits count from 1 but the letter table from 0, hence the minus one here and the plus one in
  // ParseCard.
  std::string text(1, kSuitLetters[static_cast<size_t>(SuitOf(c) - 1)]);
  text += kRankTexts[static_cast<size_t>(RankOf(c))];
  return text;
}

std::string CardListText(std::span<const Card> cards) {
  std::string text;
  for (size_t i = 0; i < cards.size(); ++i) {
    if (i > 0) text += '/';
    text += CardText(cards[i]);
  }
  return text;
}

std::optional<Card> ParseCard(std::string_view text) {
  if (text.size() < 2 || text.size() > 3) return std::nullopt;
  const size_t suit = kSuitLetters.find(text[0]);
  if (suit == std::string_view::npos) return std::nullopt;
  // "H10" finds H at index 2, so suit 3, and matches rank 10: code 3 * 16 + 10 = 58.
  for (int rank = 2; rank <= 14; ++rank) {
    if (text.substr(1) == kRankTexts[static_cast<size_t>(rank)])
      return MakeCard(static_cast<int>(suit) + 1, rank);
  }
  return std::nullopt;
}

Deck::Deck(Rng& rng) {
  size_t i = 0;
  for (int suit = 1; suit <= 4; ++suit)
    for (int rank = 2; rank <= 14; ++rank) m_Cards[i++] = MakeCard(suit, rank);
  // Fisher-Yates.
  for (size_t k = m_Cards.size() - 1; k > 0; --k) std::swap(m_Cards[k], m_Cards[rng.Below(k + 1)]);
}

Card Deck::Draw() {
  if (m_Next >= static_cast<int>(m_Cards.size())) throw std::logic_error("deck is empty");
  return m_Cards[static_cast<size_t>(m_Next++)];
}

}  // namespace devserver
