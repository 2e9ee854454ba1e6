#pragma once
// A toast inside the scene: a few graphic elements (background, text) that stay fully visible
// until the last second of their time, then fade out linearly over that second and switch off
// once their opacity is 0.1 or less.
//
// The component belongs on an object that stays active: it switches its elements on and off.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/components/Graphic.h"

class SimpleToast : public engine::Cloneable<SimpleToast, engine::Behaviour> {
 public:
  std::vector<engine::Ref<engine::Graphic>> m_Objects;  // every element of the toast
  engine::Ref<engine::Text> m_Text;
  float m_ShowTime = 0;  // seconds left; also the opacity while below 1

  // Takes effect from the next frame's update.
  void ShowToast(const std::string& text, float showTime);

  void Awake() override;
  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void ApplyOpacity(float alpha);
};
