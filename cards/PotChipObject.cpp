/*
 * Turns the pot's state into chip counts and hands them to the four stacks, which do the drawing.
 * A normal pot uses stack 0 alone, sized by m_PotMoney; the all-in and unmoving piles have fixed
 * counts. Unset stacks are skipped.
 */
#include "cards/PotChipObject.h"

#include "cards/BettingChipAni.h"
#include "engine/SceneObject.h"

namespace {

constexpr float kChipDelay = 0.1f;

}  // namespace

// Thresholds are inclusive and tested from the largest down: 399,999 gives 2 chips, 400,000 gives
// 4, and an empty pot still gives 1.
int PotChipObject::PotChipCount(std::uint64_t potMoney) {
  if (potMoney >= 1'000'000) return 8;
  if (potMoney >= 400'000) return 4;
  if (potMoney >= 200'000) return 2;
  return 1;
}

void PotChipObject::CreatePotChipNormal() {
  const int n = PotChipCount(m_PotMoney);
  m_ChipCount1 = n;
  for (size_t i = 0; i < m_BettingChipAni.size(); ++i) {
    if (m_BettingChipAni[i]) m_BettingChipAni[i]->CreateChip(i == 0 ? n : 0, kChipDelay);
  }
}

void PotChipObject::CreatePotChipAllin() {
  if (m_ChipCount1 == 8 && m_ChipCount2 == 3 && m_ChipCount3 == 5 && m_ChipCount4 == 7) return;
  static constexpr int kPile[4] = {8, 3, 5, 7};
  for (size_t i = 0; i < m_BettingChipAni.size(); ++i) {
    if (m_BettingChipAni[i]) m_BettingChipAni[i]->CreateChip(kPile[i], kChipDelay);
  }
  m_ChipCount1 = 8;
  m_ChipCount2 = 3;
  m_ChipCount3 = 5;
  m_ChipCount4 = 7;
}

void PotChipObject::PotChipNoMoving() {
  static constexpr int kPile[4] = {6, 4, 5, 7};
  for (size_t i = 0; i < m_BettingChipAni.size(); ++i) {
    if (m_BettingChipAni[i]) m_BettingChipAni[i]->CreateChipNoMoving(kPile[i]);
  }
}

void PotChipObject::ResetPotChip() {
  for (const auto& stack : m_BettingChipAni) {
    if (stack) stack->CreateChip(0, kChipDelay);
  }
  // With the counts at zero, the next CreatePotChipAllin cannot take its early return and builds
  // its pile again.
  m_ChipCount1 = m_ChipCount2 = m_ChipCount3 = m_ChipCount4 = 0;
}

void PotChipObject::RemapReferences(const engine::CloneMap& map) {
  for (auto& stack : m_BettingChipAni) stack = map.Map(stack);
}
