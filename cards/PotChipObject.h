#pragma once
// The pot pile in the middle of the table (and the winner's pile copied from it): how many chips
// each of its four stacks shows for the pot.

#include <array>
#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"

class BettingChipAni;

class PotChipObject : public engine::Cloneable<PotChipObject, engine::Behaviour> {
 public:
  std::array<engine::Ref<BettingChipAni>, 4> m_BettingChipAni;
  std::uint64_t m_PotMoney = 0;  // written by the table manager from each snapshot
  std::int32_t m_ChipCount1 = 0, m_ChipCount2 = 0, m_ChipCount3 = 0, m_ChipCount4 = 0;

  void CreatePotChipNormal();
  void CreatePotChipAllin();
  void PotChipNoMoving();
  void ResetPotChip();

  // Chips of stack 0 for a pot that has no all-in player.
  static int PotChipCount(std::uint64_t potMoney);

  void RemapReferences(const engine::CloneMap& map) override;
};
