#pragma once
// The turn ring on a seat: the part of the turn time left, drawn as a radial fill that glides
// toward the latest target at 8.5 % of the ring per second.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/components/Graphic.h"

namespace UtilFunc {
// From src toward dst by at most moveLen, never past dst.
float MoveValue(float src, float dst, float moveLen);
}  // namespace UtilFunc

class BettingTimer : public engine::Cloneable<BettingTimer, engine::Behaviour> {
 public:
  static constexpr float kGlidePerSecond = 0.085f;

  engine::Ref<engine::Image> m_TimerImage;  // the object's own image when not set
  float m_TargetPer = 0;
  // When set, the ring's colour runs from m_FullColour (half the time or more left) to
  // m_LowColour (none left), so a turn running out is seen at a glance.
  bool m_ColourByTime = false;
  engine::Color m_FullColour = engine::Color::Hex(0x7dffa8);
  engine::Color m_LowColour = engine::Color::Hex(0xff4a3d);

  // <= 0 empties and hides the ring; a positive target shows it, starting full at the target
  // when the previous one was <= 0 (a new turn does not sweep).
  void SetTimerPer(float targetPer);

  void Awake() override;
  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;
};
