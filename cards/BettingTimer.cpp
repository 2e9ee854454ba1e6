/*
 * Draws the share of a turn that is left as a ring, and works out the seconds left from reports
 * that carry only that share. SetTimerPer takes a report, sets the ring's target and measures the
 * turn's length; Update then glides the fill toward the target and refreshes the seconds. Warning
 * and ShowSeconds both build on ShownSeconds, so the number, the colours and the pulse change
 * together.
 */
#include "cards/BettingTimer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/SceneObject.h"

float UtilFunc::MoveValue(float src, float dst, float moveLen) {
  // A step that would reach or pass dst returns dst itself: from 0.5 toward 0.45 by 0.1 gives
  // 0.45.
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
  // The lookup is repeated so that a call made before Awake still finds the object's own image.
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
  const double now = engine::Time::time();
  // A turn begins after a hidden ring, or when the part left grows again (the next turn came
  // without the ring being hidden between).
  const bool newTurn = m_TargetPer <= 0 || targetPer > m_ReportPer + 1e-4;
  if (targetPer > 0 && newTurn) {
    m_TurnStart = m_ReportTime = now;
    m_StartPer = m_ReportPer = targetPer;
  } else if (targetPer > 0) {
    m_ReportTime = now;
    m_ReportPer = targetPer;
    // A first report of 1.0 and one of 0.9 three seconds later give 3 / 0.1 = 30 s for the turn.
    // After a smaller fall than kMeasureStep the length measured before is kept.
    if (m_StartPer - targetPer >= kMeasureStep) m_TurnSeconds = (now - m_TurnStart) / (m_StartPer - targetPer);
  }
  // Stored last, because the tests above need the previous target to tell a new turn from a
  // running one.
  m_TargetPer = targetPer;
  ShowSeconds();
}

std::optional<double> BettingTimer::SecondsLeft() const {
  if (m_TargetPer <= 0 || m_TurnSeconds <= 0) return std::nullopt;
  // With 0.9 of a 30 s turn reported 2 s ago, 27 - 2 = 25 s are left. The floor of 0 holds when no
  // new report comes.
  return std::max(0.0, m_ReportPer * m_TurnSeconds - (engine::Time::time() - m_ReportTime));
}

std::optional<long> BettingTimer::ShownSeconds() const {
  const auto left = SecondsLeft();
  if (!left) return std::nullopt;
  // 4.2 reads as 5, and 5.005 also reads as 5, not 6.
  return static_cast<long>(std::ceil(*left - 0.01));  // a hair over a whole second is that second
}

// From the moment the badge reads 5.
bool BettingTimer::Warning() const {
  const auto shown = ShownSeconds();
  return shown && *shown <= kWarnSeconds;
}

void BettingTimer::ShowSeconds() {
  const auto left = ShownSeconds();
  const bool warn = Warning();
  engine::Text* text = m_SecondsText.get();
  if (text) {
    const std::string shown = left ? std::to_string(*left) : "";
    if (text->text != shown) text->SetText(shown);
    text->color = warn ? engine::Color::White() : m_TextColour;
  }
  // The plate is what gets shown and scaled; without one the text's own object takes its part.
  engine::SceneObject* badge = m_SecondsBadge ? &m_SecondsBadge->object() : text ? &text->object() : nullptr;
  if (!badge) return;
  if (badge->activeSelf() != left.has_value()) badge->SetActive(left.has_value());
  if (engine::Image* plate = m_SecondsBadge.get()) plate->color = warn ? m_WarnColour : m_BadgeColour;
  // The warning beats twice a second; otherwise the badge rests at its size.
  const float pulse = warn ? 1.0f + 0.15f * static_cast<float>(std::abs(std::sin(engine::Time::time() * kPulsePerSecond * 3.14159265))) : 1.0f;
  badge->SetLocalScale({pulse, pulse, 1});
}

void BettingTimer::Update() {
  engine::Image* ring = m_TimerImage.get();
  if (!ring) return;
  ring->SetFillAmount(UtilFunc::MoveValue(ring->fillAmount, m_TargetPer, engine::Time::deltaTime() * kGlidePerSecond));
  if (m_ColourByTime) {
    // Doubling the fill keeps the full colour down to one half; a fill of 0.25 gives k = 0.5, an
    // even mix.
    const float k = std::clamp(ring->fillAmount * 2, 0.0f, 1.0f);
    const engine::Color a = m_LowColour, b = m_FullColour;
    auto mix = [k](float x, float y) { return x * (1 - k) + y * k; };
    ring->color = Warning() ? m_LowColour : engine::Color{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
  }
  ShowSeconds();
}

void BettingTimer::OnDisable() {
  if (engine::Image* badge = m_SecondsBadge.get()) badge->object().SetActive(false);
}

void BettingTimer::RemapReferences(const engine::CloneMap& map) {
  m_TimerImage = map.Map(m_TimerImage);
  m_SecondsText = map.Map(m_SecondsText);
  m_SecondsBadge = map.Map(m_SecondsBadge);
}
