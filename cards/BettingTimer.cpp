#include "cards/BettingTimer.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"

float UtilFunc::MoveValue(float src, float dst, float moveLen) {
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
      if (m_TargetPer <= 0) m_TimerImage->SetFillAmount(targetPer);
    }
  }
  m_TargetPer = targetPer;
}

void BettingTimer::Update() {
  if (!m_TimerImage) return;
  m_TimerImage->SetFillAmount(
      UtilFunc::MoveValue(m_TimerImage->fillAmount, m_TargetPer, engine::Time::deltaTime() * kGlidePerSecond));
}

void BettingTimer::RemapReferences(const engine::CloneMap& map) { m_TimerImage = map.Map(m_TimerImage); }
