/*
 * Plays a bot's turn by rating its cards from 0 to 1 and weighing that against the cost of staying
 * in. Decide takes the rating from PreflopStrength while the board is empty and from
 * MadeHandStrength afterwards, lowers it for extra opponents and adds some chance. RaiseAmount
 * then sizes the bets.
 */
#include "devserver/holdem/Bot.h"

#include <algorithm>
#include <cmath>

namespace devserver {

// Scores in points and divides by 20. Suited 14 and 13 give 10 + 2 = 12, so 0.6; a pair of twos is
// lifted to 5, so 0.25; unsuited 7 and 2 give 3.5 - 5, which is clamped to 0.
double PreflopStrength(Card a, Card b) {
  const int hi = std::max(RankOf(a), RankOf(b));
  const int lo = std::min(RankOf(a), RankOf(b));
  auto points = [](int rank) {
    switch (rank) {
      case 14: return 10.0;
      case 13: return 8.0;
      case 12: return 7.0;
      case 11: return 6.0;
      default: return rank / 2.0;
    }
  };
  double score = points(hi);
  if (hi == lo) {
    score = std::max(score * 2, 5.0);
  } else {
    const int gap = hi - lo - 1;
    score -= gap == 0 ? 0 : gap == 1 ? 1 : gap == 2 ? 2 : gap == 3 ? 4 : 5;
    if (gap <= 1 && hi < 12) score += 1;
  }
  if (SuitOf(a) == SuitOf(b)) score += 2;
  return std::clamp(score / 20.0, 0.0, 1.0);
}

double MadeHandStrength(const std::array<Card, 2>& hole, const std::vector<Card>& board) {
  std::array<Card, 7> cards{hole[0], hole[1]};
  const size_t count = std::min<size_t>(board.size(), 5);
  std::copy_n(board.begin(), count, cards.begin() + 2);
  const HandValue made = EvaluateHand(std::span<const Card>(cards.data(), count + 2));
  // Indexed by the category's number, so the order must match that enumeration.
  static constexpr double kByCategory[] = {0.12, 0.40, 0.62, 0.72, 0.80, 0.85, 0.92, 0.97, 0.99, 1.0};
  double strength = kByCategory[static_cast<int>(made.category)];
  // Higher pairs and kickers within the category count a little.
  strength += 0.004 * static_cast<double>((made.score >> 16) & 15);
  // When the board alone already makes this category, every opponent has it too.
  if (!board.empty() && EvaluateHand(board).category == made.category) strength -= 0.25;
  return std::clamp(strength, 0.0, 1.0);
}

Money Bot::RaiseAmount(const TurnView& view, double potFraction) {
  // With 100 to call, a pot of 600 and a fraction of 0.5 this is 400; a big blind of 150 rounds it
  // to 450, and a stack of 500 then goes in whole.
  const auto wanted = view.toCall + static_cast<Money>(std::llround(static_cast<double>(view.pot) * potFraction));
  Money amount = std::max(view.minRaise, wanted);
  // Round to whole big blinds: bots bet like people do.
  if (view.bigBlind > 0) amount = (amount + view.bigBlind - 1) / view.bigBlind * view.bigBlind;
  // Most of the stack is as good as all of it.
  if (amount * 10 >= view.chips * 8) amount = view.chips;
  return std::min(amount, view.chips);
}

BotDecision Bot::Decide(const TurnView& view) {
  const bool preflop = view.board.empty();
  double strength = preflop ? PreflopStrength(view.hole[0], view.hole[1]) : MadeHandStrength(view.hole, view.board);
  // More opponents make any hand worth less.
  strength -= 0.03 * std::max(view.opponents - 1, 0);
  strength += (m_Rng.Unit() - 0.5) * 0.2;

  const Money callCost = std::min(view.toCall, view.chips);
  // Calling 100 into a pot of 300 costs 0.25, so the general rule below wants a strength above
  // 0.45. The zero case avoids dividing by an empty pot.
  const double price = callCost == 0 ? 0.0
                                     : static_cast<double>(callCost) / static_cast<double>(view.pot + callCost);

  // Random draws happen only when the tests before them pass, so reordering these conditions
  // changes the games a given seed produces.
  if (view.canRaise && strength > 0.72 && m_Rng.Chance(700))
    return {BetKind::Bet, RaiseAmount(view, 0.5 + m_Rng.Unit() * 0.5)};
  if (callCost == 0) {
    if (view.canRaise && strength > 0.5 && m_Rng.Chance(350)) return {BetKind::Bet, RaiseAmount(view, 0.5)};
    return {BetKind::Call, 0};
  }
  // A rare bluff keeps the table from folding to every bet.
  if (view.canRaise && m_Rng.Chance(20)) return {BetKind::Bet, RaiseAmount(view, 0.75)};
  if (strength > price + 0.2 || (callCost <= view.bigBlind && strength > 0.3)) return {BetKind::Call, 0};
  return {BetKind::Fold, 0};
}

}  // namespace devserver
