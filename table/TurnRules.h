#pragma once
// What the player's turn offers, from one snapshot and the local user index: plain rules the
// betting panel, the keys and the pre-selected actions only show and send. Amounts are what the
// player puts in with the action (a bet's `money` on the wire).

#include <array>
#include <cstdint>

#include "cards/BettingType.h"
#include "table/TableSnapshot.h"

namespace table {

struct TurnOffer {
  bool myTurn = false;         // the snapshot names the local player and he is seated
  std::uint64_t chips = 0;     // his chips not yet bet
  std::uint64_t ownBet = 0;    // his bet in this round
  bool canCheck = false;       // his bet matches the round's
  std::uint64_t toCall = 0;    // what calling puts in, capped to the chips
  bool callIsAllIn = false;    // calling takes every chip
  bool canRaise = false;       // chips beyond the call: the bet button and slider are offered
  bool onlyAllIn = false;      // chips below the minimum bet: any bet is all in
  std::uint64_t minBet = 0;    // least a bet puts in (never above the chips)
  std::uint64_t maxBet = 0;    // all the chips
  std::uint64_t step = 0;      // the slider's typed and quick amounts round to this
  std::uint64_t pot = 0;
  // Half, three quarters and a whole pot-sized raise: the call plus that share of the pot after
  // the call, rounded and kept between the minimum bet and the chips.
  std::array<std::uint64_t, 3> quickBets{};
};

inline constexpr std::array<double, 3> kQuickBetShares{0.5, 0.75, 1.0};

TurnOffer OfferTurn(const TableSnapshot& snapshot, std::int32_t myIdx);

// A wanted amount as the server gets it: rounded to the nearest step (the small blind), kept
// between the minimum bet and the chips; an amount at or past the chips is all of them.
std::uint64_t ShapeBet(const TurnOffer& offer, double wanted);

// The action a pre-selection takes when the turn comes; None leaves the turn to the buttons.
// A check-or-fold checks when the player's bet matches, otherwise folds; a check or call goes
// out as a call; Raise never acts by itself.
BettingType PreselectedAction(BettingType ready, const TurnOffer& offer);

}  // namespace table
