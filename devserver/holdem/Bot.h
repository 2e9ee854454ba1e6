#pragma once
// A bot player's decisions: a rough hand strength (a preflop chart-like score, the made hand
// after the flop) against the price of calling, with some seeded noise so bots are not all alike.
// Deterministic: the same seed and the same situations give the same actions.

#include <cstdint>

#include "devserver/holdem/Rng.h"
#include "devserver/holdem/Table.h"

namespace devserver {

struct BotDecision {
  BetKind kind = BetKind::Fold;
  Money amount = 0;  // for Bet: what the bot puts in
};

// 0 (worst) to 1 (best) for two hole cards, after a well-known points formula.
double PreflopStrength(Card a, Card b);
// 0 to 1 for the hole cards with 3 to 5 board cards; a hand the board makes alone counts less.
double MadeHandStrength(const std::array<Card, 2>& hole, const std::vector<Card>& board);

class Bot {
 public:
  Bot(UserId id, std::uint64_t seed) : m_Id(id), m_Rng(seed) {}

  UserId Id() const { return m_Id; }
  Rng& Random() { return m_Rng; }
  // A legal action for the view (which must be the bot's turn).
  BotDecision Decide(const TurnView& view);

 private:
  Money RaiseAmount(const TurnView& view, double potFraction);

  UserId m_Id;
  Rng m_Rng;
};

}  // namespace devserver
