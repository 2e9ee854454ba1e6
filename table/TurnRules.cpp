/*
 * Works out what the local player may do in a turn and how a wanted bet becomes an amount to send.
 * OfferTurn derives the limits from a snapshot, ShapeBet fits amounts into them, and
 * PreselectedAction needs only canCheck.
 */
#include "table/TurnRules.h"

#include <algorithm>
#include <cmath>

namespace table {

TurnOffer OfferTurn(const TableSnapshot& snapshot, std::int32_t myIdx) {
  TurnOffer o;
  const SnapshotSeat* me = myIdx == -1 ? nullptr : snapshot.SeatOf(myIdx);
  o.pot = snapshot.pot;
  o.step = snapshot.smallBlind;
  // An unseated viewer gets the pot and step alone; everything else stays zero or false.
  if (!me) return o;
  o.myTurn = snapshot.bettingUserIdx == myIdx;
  o.chips = me->money;
  o.ownBet = me->nowBet;
  o.canCheck = me->nowBet >= snapshot.call;
  // With call 300, own bet 100 and 150 chips, owed is 200: toCall is capped at 150, callIsAllIn is
  // true and canRaise false.
  const std::uint64_t owed = snapshot.call > me->nowBet ? snapshot.call - me->nowBet : 0;
  o.toCall = std::min(owed, o.chips);
  o.callIsAllIn = owed != 0 && owed >= o.chips;
  o.canRaise = o.chips > owed;
  o.maxBet = o.chips;
  o.onlyAllIn = o.chips <= snapshot.minBet;
  o.minBet = std::min(snapshot.minBet, o.chips);
  // The pot once the call is in; a pot-sized raise adds that on top of the call.
  const double potAfterCall = static_cast<double>(snapshot.pot) + static_cast<double>(owed);
  // ShapeBet reads the limits, so they must be set first. Pot 300 and owed 100 give 300, 400 and
  // 500 before shaping.
  for (size_t i = 0; i < kQuickBetShares.size(); ++i) {
    o.quickBets[i] = ShapeBet(o, static_cast<double>(owed) + potAfterCall * kQuickBetShares[i]);
  }
  return o;
}

std::uint64_t ShapeBet(const TurnOffer& offer, double wanted) {
  // The negated comparison also sends NaN to all in, ahead of the integer cast.
  if (offer.onlyAllIn || !(wanted < static_cast<double>(offer.maxBet))) return offer.maxBet;
  double amount = std::max(wanted, 0.0);
  if (offer.step > 0) {
    const double step = static_cast<double>(offer.step);
    amount = std::round(amount / step) * step;
  }
  const auto shaped = static_cast<std::uint64_t>(amount);
  // Rounding can leave the range, hence the clamp; OfferTurn keeps minBet at or below maxBet, as
  // clamp requires.
  return std::clamp(shaped, offer.minBet, offer.maxBet);
}

BettingType PreselectedAction(BettingType ready, const TurnOffer& offer) {
  switch (ready) {
    case BettingType::Fold:
      return BettingType::Fold;
    case BettingType::Check:
    case BettingType::Call:
      return BettingType::Call;
    case BettingType::Allin:
      return BettingType::Allin;
    case BettingType::CheckFold:
      return offer.canCheck ? BettingType::Check : BettingType::Fold;
    case BettingType::None:
    case BettingType::Raise:
      break;
  }
  return BettingType::None;
}

}  // namespace table
