/*
 * Builds a chip stack either in flight or at once. Both ways first read the positions again and
 * empty the stack, then take chips from MakeChip, which records each in m_ChipList. That list is
 * shared state: ResetChips destroys what it holds, and a flight reads its length to find the
 * landing height.
 */
#include "cards/BettingChipAni.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/SceneObject.h"

void BettingChipAni::Awake() { TakePositions(); }

// Taken again at every creation, not only once: a pile copied and moved (the winner's pile)
// or slid away must stack its chips where its holder is now.
void BettingChipAni::TakePositions() {
  if (m_ChipAniStartPosObj) m_StartPos = m_ChipAniStartPosObj->position();
  if (m_ChipAniHolder) m_TargetPos = m_ChipAniHolder->position();
  // One chip's rise, so that a full stack would reach the start height: start y 300, holder y 100
  // and a limit of 10 give 20. A limit of zero must not reach the division.
  m_UnitYPos = m_ChipRespawnLimit > 0 ? (m_StartPos.y - m_TargetPos.y) / static_cast<float>(m_ChipRespawnLimit) : 0;
}

void BettingChipAni::ResetChips() {
  for (const auto& chip : m_ChipList) {
    if (chip) engine::Destroy(*chip);
  }
  m_ChipList.clear();
}

engine::SceneObject* BettingChipAni::MakeChip() {
  if (!m_ChipAniObj || !m_ChipAniHolder) return nullptr;
  engine::SceneObject& chip = engine::Instantiate(*m_ChipAniObj, m_ChipAniHolder.get());
  chip.SetLocalScale({1, 1, 1});
  if (m_ChipAniStartPosObj) chip.SetSize(m_ChipAniStartPosObj->size());
  chip.SetActive(true);
  m_ChipList.emplace_back(&chip);
  return &chip;
}

void BettingChipAni::CreateChip(int chipCount, float delay) {
  TakePositions();
  ResetChips();
  // Tested after the reset, so a count over the limit leaves the stack empty.
  if (chipCount > m_ChipRespawnLimit) return;
  if (chipCount > 0) StartRoutine(ChipCreateRoutine(chipCount, delay), "ChipCreate");
}

void BettingChipAni::CreateChipNoMoving(int chipCount) {
  TakePositions();
  ResetChips();
  if (chipCount > m_ChipRespawnLimit) return;
  for (int i = 0; i < chipCount; ++i) {
    if (engine::SceneObject* chip = MakeChip()) {
      chip->SetPosition(m_TargetPos + engine::Vec3{0, m_UnitYPos * static_cast<float>(i), 0});
    }
  }
}

engine::Routine BettingChipAni::ChipCreateRoutine(int chipCount, float delay) {
  for (int i = 0; i < chipCount; ++i) {
    if (engine::SceneObject* chip = MakeChip()) {
      chip->SetPosition(m_StartPos);
      StartRoutine(ChipFlightRoutine(engine::Ref<engine::SceneObject>(chip)), "ChipFlight");
    }
    co_await engine::WaitSeconds(delay);
  }
}

engine::Routine BettingChipAni::ChipFlightRoutine(engine::Ref<engine::SceneObject> chip) {
  // Fixed when the flight starts, with this chip already in the list: at 20 a chip, the first of a
  // fresh stack lands 20 above the holder.
  const engine::Vec3 target =
      m_TargetPos + engine::Vec3{0, m_UnitYPos * static_cast<float>(m_ChipList.size()), 0};
  float t = 0;
  // The ref is tested each frame because ResetChips may destroy the chip in mid-flight.
  while (chip) {
    t += engine::Time::deltaTime() * kFlightSpeed;
    const float k = std::min(t, 1.0f);
    chip->SetPosition(m_StartPos + (target - m_StartPos) * k);
    if (t >= 1) break;
    co_await engine::NextFrame();
  }
}

void BettingChipAni::RemapReferences(const engine::CloneMap& map) {
  m_ChipAniObj = map.Map(m_ChipAniObj);
  m_ChipAniStartPosObj = map.Map(m_ChipAniStartPosObj);
  m_ChipAniHolder = map.Map(m_ChipAniHolder);
  for (auto& chip : m_ChipList) chip = map.Map(chip);
}
