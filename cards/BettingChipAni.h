#pragma once
// One chip stack: chips copied from a template fly one after another from a start point onto a
// holder, the first on its base and each next one a step higher, straight up whatever side they
// come from (a pile never grows toward the seat's cards or plate).

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class SceneObject;
}

class BettingChipAni : public engine::Cloneable<BettingChipAni, engine::Behaviour> {
 public:
  static constexpr float kFlightSpeed = 6.0f;  // flights per second: about 0.17 s each

  engine::Ref<engine::SceneObject> m_ChipAniObj;          // the chip template
  engine::Ref<engine::SceneObject> m_ChipAniStartPosObj;  // where chips come from; gives their size
  engine::Ref<engine::SceneObject> m_ChipAniHolder;       // the stack's base; chips are its children
  float m_StepY = 6;  // from one chip of the stack to the next, upward
  std::vector<engine::Ref<engine::SceneObject>> m_ChipList;
  std::int32_t m_ChipRespawnLimit = 10;

  // Empties the stack, then (for a count within the limit) makes chips `delay` seconds apart.
  // An earlier creation still running keeps adding its remaining chips.
  void CreateChip(int chipCount, float delay);
  // Empties the stack, then places the chips at once, the first on the base.
  void CreateChipNoMoving(int chipCount);
  void ResetChips();

  void RemapReferences(const engine::CloneMap& map) override;

 private:
  engine::SceneObject* MakeChip();
  // Where the chip of index `i` lies, in the holder's terms.
  engine::Vec3 Place(size_t i) const { return {0, m_StepY * static_cast<float>(i), 0}; }
  engine::Routine ChipCreateRoutine(int chipCount, float delay);
  engine::Routine ChipFlightRoutine(engine::Ref<engine::SceneObject> chip);
};
