#pragma once
// An alert that hides itself after a few seconds (or when pressed). A new alert while one is
// up takes the panel over and restarts the count.
//
// The component belongs on an object that stays active; it counts only while the panel is shown.

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/components/Graphic.h"

class AlertAutoHide : public engine::Cloneable<AlertAutoHide, engine::Behaviour> {
 public:
  engine::Ref<engine::SceneObject> m_AlertPannel;
  engine::Ref<engine::Text> m_AlertText;
  float m_ShowTime = 0;  // seconds left before the panel hides itself

  void ShowAlert(const std::string& text, float showTime);
  // Bound to the panel: hides it at once.
  void OnClick_Hide();

  void Awake() override;
  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void Hide();
};
