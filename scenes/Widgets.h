#pragma once
// Presentation behaviours the scenes share: they only move pixels, never touch game state.

#include "engine/Component.h"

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

}  // namespace scenes
