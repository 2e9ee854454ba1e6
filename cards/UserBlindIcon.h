#pragma once
// The dealer, small-blind and big-blind marks beside a seat.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class SceneObject;
}

class UserBlindIcon : public engine::Cloneable<UserBlindIcon, engine::Behaviour> {
 public:
  engine::Ref<engine::SceneObject> m_DL, m_SB, m_BB;

  void IconInit();            // all three hidden
  void UnactiveBlindIcon();   // both blind marks hidden, the dealer mark untouched
  void ActiveBlindIcon();     // both blind marks shown
  // type 0 dealer, 1 small blind, 2 big blind; anything else does nothing.
  void SetActiveBlindIcon(int type, bool isActive);

  void RemapReferences(const engine::CloneMap& map) override;
};
