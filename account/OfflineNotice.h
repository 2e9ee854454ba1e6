#pragma once
// The start screen's word to the player while no server answers: after 10 s without a
// connection it shows its notice (a line under the spinner and an exit button); the start
// scene keeps retrying on its own rhythm meanwhile, and the notice hides again once connected.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

class OfflineNotice : public engine::Cloneable<OfflineNotice, engine::Behaviour> {
 public:
  static constexpr double Delay = 10.0;  // seconds without a connection before the notice shows
  static inline const char* const Text = "Сервертэй холбогдож чадсангүй. Дахин оролдож байна…";

  engine::Ref<engine::SceneObject> m_Notice;  // hidden until the delay has passed

  void Start() override;
  void Update() override;
  void OnClick_ExitGame();
  void RemapReferences(const engine::CloneMap& map) override { m_Notice = map.Map(m_Notice); }

 private:
  double m_Waited = 0;
};
