/*
 * Builds a stack of chips by copying a template, either flying in one by one or placed at once.
 * MakeChip appends each copy to m_ChipList, and the list's size then gives the chip's height, so a
 * chip must be in the list before Place is asked.
 */
#include "cards/BettingChipAni.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/SceneObject.h"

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
  ResetChips();
  // The old stack is already emptied here, so a count over the limit, such as 11 with the default
  // 10, makes no chips at all instead of being capped.
  if (chipCount > m_ChipRespawnLimit) return;
  if (chipCount > 0) StartRoutine(ChipCreateRoutine(chipCount, delay), "ChipCreate");
}

void BettingChipAni::CreateChipNoMoving(int chipCount) {
  ResetChips();
  if (chipCount > m_ChipRespawnLimit) return;
  for (int i = 0; i < chipCount; ++i) {
    // With the default step the third chip has index 2 and lies at 2 * 6 = 12.
    if (engine::SceneObject* chip = MakeChip()) chip->SetLocalPosition(Place(m_ChipList.size() - 1));
  }
}

engine::Routine BettingChipAni::ChipCreateRoutine(int chipCount, float delay) {
  for (int i = 0; i < chipCount; ++i) {
    if (engine::SceneObject* chip = MakeChip()) {
      if (m_ChipAniStartPosObj) chip->SetPosition(m_ChipAniStartPosObj->position());
      StartRoutine(ChipFlightRoutine(engine::Ref<engine::SceneObject>(chip)), "ChipFlight");
    }
    co_await engine::WaitSeconds(delay);
  }
}

// In the holder's terms, so that a pile moved or laid out again mid-flight (the window turned
// wide) still gets its chip.
engine::Routine BettingChipAni::ChipFlightRoutine(engine::Ref<engine::SceneObject> chip) {
  const engine::Vec3 target = Place(m_ChipList.size() - 1);
  const engine::Vec3 from = chip ? chip->localPosition() : target;
  float t = 0;
  // ResetChips may destroy the chip between frames, so the reference is tested before each move.
  while (chip) {
    t += engine::Time::deltaTime() * kFlightSpeed;
    const float k = std::min(t, 1.0f);
    // k is capped at 1, so a long last frame lands the chip on its target, not past it.
    chip->SetLocalPosition(from + (target - from) * k);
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
