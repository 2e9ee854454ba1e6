#include "scenes/Widgets.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/SceneObject.h"

namespace scenes {

void StepSpinner::Update() {
  if (steps <= 0) return;
  m_Elapsed += object().engine().deltaTime();
  const long step = static_cast<long>(std::floor(m_Elapsed * stepsPerSecond)) % steps;
  object().SetLocalRotation(-360.0f * static_cast<float>(step) / static_cast<float>(steps));
}

void DimWhenOff::LateUpdate() {
  const engine::Button* b = button.get();
  if (engine::CanvasGroup* g = group.get()) g->alpha = b && !b->interactable ? 0.4f : 1.0f;
}

void DimWhenOff::RemapReferences(const engine::CloneMap& map) {
  button = map.Map(button);
  group = map.Map(group);
}

}  // namespace scenes
