#pragma once
// Presentation behaviours the scenes share: they only move pixels, never touch game state.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/components/Layout.h"
#include "engine/components/Selectable.h"

namespace scenes {

// Turns its object clockwise in whole steps, like a loading spinner of `steps` dots.
class StepSpinner : public engine::Cloneable<StepSpinner, engine::Behaviour> {
 public:
  int steps = 12;
  float stepsPerSecond = 12;

  void Update() override;

 private:
  double m_Elapsed = 0;
};

// Fades its button to half while it takes no presses, so the player sees it is off.
class DimWhenOff : public engine::Cloneable<DimWhenOff, engine::Behaviour> {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::CanvasGroup> group;

  void LateUpdate() override;
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace scenes
