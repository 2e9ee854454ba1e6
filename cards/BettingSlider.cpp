/*
 * Splits input from display: presses, drags and fallback steps only change m_Value, and Update
 * then places the fill, handle and mark from it and reports a change. Geometry is read before a
 * press and on each Update, because both turn the value into a height on the canvas.
 */
#include "cards/BettingSlider.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "ui/TransformMoney.h"

namespace {

constexpr float kFallbackStep = 0.2f;  // a fifth of the range, like the five plus steps

}  // namespace

void BettingSlider::Awake() { TakeFillGeometry(); }

void BettingSlider::OnEnable() {
  TakeFillGeometry();
  if (m_OnSliderShown) m_OnSliderShown();
}

// Read again whenever it is used rather than once, so a panel that moves or scales keeps the
// handle under the pointer.
void BettingSlider::TakeFillGeometry() {
  if (!m_FillImage) return;
  const auto corners = m_FillImage->object().WorldCorners();  // lower-left, upper-left, upper-right, lower-right
  m_FillHeight = corners[1].y - corners[0].y;
  m_FillImgPos = {(corners[0].x + corners[3].x) * 0.5f, corners[0].y};
  m_FillImage->type = engine::Image::Type::Filled;
  m_FillImage->fillMethod = engine::Image::FillMethod::Vertical;
  m_FillImage->fillOrigin = 0;
}

void BettingSlider::Move(float dy) {
  // Keeps an unset or flat fill picture from causing a division by zero. With a height of 300, a
  // movement of 30 adds 0.1.
  if (m_FillHeight <= 0) return;
  m_Value = std::clamp(m_Value + dy / m_FillHeight, 0.0f, 1.0f);
}

void BettingSlider::OnPointerDown(const engine::PointerEvent& e) {
  TakeFillGeometry();
  const engine::Vec2 handle{m_FillImgPos.x, m_FillImgPos.y + m_Value * m_FillHeight};
  m_Direction = e.position - handle;
  m_LastDragPosition = e.position;
  // Moving by the gap between pointer and handle brings the handle to the pointer: bottom 100,
  // height 200 and value 0.5 put it at 200, so a press at 260 adds 0.3.
  Move(m_Direction.y);
}

void BettingSlider::OnBeginDrag(const engine::PointerEvent& e) { m_LastDragPosition = e.position; }

void BettingSlider::OnDrag(const engine::PointerEvent& e) {
  m_Direction = e.position - m_LastDragPosition;
  m_LastDragPosition = e.position;
  Move(m_Direction.y);
}

void BettingSlider::OnScroll(const engine::PointerEvent&, float steps) {
  if (steps > 0) Step(1);
  if (steps < 0) Step(-1);
}

bool BettingSlider::Step(int steps) {
  if (steps == 0) return false;
  const auto& button = steps > 0 ? m_PlusBtn : m_MinusBtn;
  // A button that is set decides alone: when its Press() returns false, the fallback step is not
  // tried.
  if (button) return button->Press();
  if (!isActiveAndEnabled()) return false;
  const float before = m_Value;
  m_Value = std::clamp(m_Value + kFallbackStep * static_cast<float>(steps), 0.0f, 1.0f);
  // False at either end of the range, where the clamp takes back the whole step.
  return m_Value != before;
}

void BettingSlider::Update() {
  TakeFillGeometry();
  if (m_FillImage) m_FillImage->SetFillAmount(m_Value);
  const float handleY = m_FillImgPos.y + m_FillHeight * m_Value;
  if (m_Handle) {
    const engine::Vec3 p = m_Handle->position();
    m_Handle->SetPosition({m_FillImgPos.x, handleY, p.z});
  }
  if (m_BettingMark) {
    const engine::Vec3 p = m_BettingMark->position();
    m_BettingMark->SetPosition({p.x, handleY, p.z});
  }
  if (m_ExtraMoney && m_GetExtraMoney) m_ExtraMoney->SetText(TransformMoney::MoneyTransform(m_GetExtraMoney(), false));
  if (m_Value != m_OldValue) {
    if (m_OnSliderValueChange) m_OnSliderValueChange();
    // Stored after the callback, so a value the callback itself sets is not reported again.
    m_OldValue = m_Value;
  }
}

void BettingSlider::RemapReferences(const engine::CloneMap& map) {
  m_FillImage = map.Map(m_FillImage);
  m_Handle = map.Map(m_Handle);
  m_BettingMark = map.Map(m_BettingMark);
  m_ExtraMoney = map.Map(m_ExtraMoney);
  m_PlusBtn = map.Map(m_PlusBtn);
  m_MinusBtn = map.Map(m_MinusBtn);
}
