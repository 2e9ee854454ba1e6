#pragma once
// A seat's bet pile: chips fly into it when the seat bets, and at the end of a betting round the
// pile slides toward the pot and disappears.

#include <array>
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class SceneObject;
}
class BettingChipAni;
class RestingPlace;

class BettingMoneyEff : public engine::Cloneable<BettingMoneyEff, engine::Behaviour> {
 public:
  static constexpr float kSlideSpeed = 4.0f;  // slides per second: 0.25 s to the pot

  engine::Ref<engine::SceneObject> m_StartMoneyObj;   // the pile beside the seat
  engine::Ref<engine::SceneObject> m_TargetMoneyObj;  // where it slides at the end of a round
  std::array<engine::Ref<BettingChipAni>, 4> m_BettingChipAni;
  bool m_IsBettingEffPlaying = false;

  // The seat bets bettingMoney while holding extraMoney: the pile shows with its chips (the
  // all-in pile when the bet takes everything) and the chip sound plays.
  void BettingEff(std::uint64_t bettingMoney, std::uint64_t extraMoney);
  // The pile slides to the pot, then hides and goes back to its place, empty.
  void BettingEndEff();
  void ResetBettingChips();

  // How many chips stack 0 gets for a bet that is not all in.
  static int BetChipCount(std::uint64_t bettingMoney);

  void RemapReferences(const engine::CloneMap& map) override;

 private:
  // The pile's resting place (one is given to a pile built without it).
  RestingPlace* PileRest();
  engine::Routine BettingEffRoutine(std::uint64_t bettingMoney, std::uint64_t extraMoney);
  engine::Routine BettingEndEffRoutine();
};
