/*
 * Glides a ring toward a target share: SetTimerPer stores the target and shows or hides the ring,
 * and Update moves the fill a little each frame.
 */
#include "cards/BettingTimer.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/SceneObject.h"

float UtilFunc::MoveValue(float src, float dst, float moveLen) {
  // Stops at dst instead of passing it: from 0.50 toward 0.52 with a step of 0.05 gives 0.52.
  if (src < dst) return src + moveLen < dst ? src + moveLen : dst;
  return src - moveLen > dst ? src - moveLen : dst;
}

void BettingTimer::Awake() {
  if (!m_TimerImage) m_TimerImage = object().GetComponent<engine::Image>();
  if (m_TimerImage) {
    m_TimerImage->type = engine::Image::Type::Filled;
    m_TimerImage->fillMethod = engine::Image::FillMethod::Radial360;
  }
}

void BettingTimer::SetTimerPer(float targetPer) {
  if (!m_TimerImage) m_TimerImage = object().GetComponent<engine::Image>();
  if (m_TimerImage) {
    if (targetPer <= 0) {
      m_TimerImage->SetFillAmount(0);
      m_TimerImage->object().SetActive(false);
    } else {
      m_TimerImage->object().SetActive(true);
      // Tests the previous target, which is overwritten only below: a ring coming back from empty
      // starts at its share instead of growing from 0.
      if (m_TargetPer <= 0) m_TimerImage->SetFillAmount(targetPer);
    }
  }
  m_TargetPer = targetPer;
}

void BettingTimer::Update() {
  engine::Image* ring = m_TimerImage.get();
  if (!ring) return;
  ring->SetFillAmount(UtilFunc::MoveValue(ring->fillAmount, m_TargetPer, engine::Time::deltaTime() * kGlidePerSecond));
  if (m_ColourByTime) {
    // The full colour holds down to half; a fill of 0.25 gives an even mix.
    const float k = std::clamp(ring->fillAmount * 2, 0.0f, 1.0f);
    const engine::Color a = m_LowColour, b = m_FullColour;
    auto mix = [k](float x, float y) { return x * (1 - k) + y * k; };
    ring->color = {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
  }
}

void BettingTimer::RemapReferences(const engine::CloneMap& map) { m_TimerImage = map.Map(m_TimerImage); }
