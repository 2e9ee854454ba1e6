#pragma once
// The vertical bet-size slider: value 0 at the bottom of the fill picture, 1 at its top. Drag
// moves it by the vertical pointer movement, a press jumps the handle to the pressed height, the
// wheel steps it like the plus and minus buttons. Value changes are reported once per frame, by
// the slider's next Update.

#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "engine/EventSystem.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/components/Graphic.h"
#include "engine/components/Selectable.h"

class BettingSlider : public engine::Cloneable<BettingSlider, engine::Behaviour>, public engine::PointerHandler {
 public:
  std::function<void()> m_OnSliderValueChange;
  // The manager's bet reset, run whenever the slider becomes visible.
  std::function<void()> m_OnSliderShown;
  // The player's remaining money as the manager holds it, shown in m_ExtraMoney.
  std::function<std::uint64_t()> m_GetExtraMoney;

  float m_Value = 0;
  engine::Ref<engine::Image> m_FillImage;
  engine::Ref<engine::SceneObject> m_Handle;
  engine::Ref<engine::SceneObject> m_BettingMark;
  engine::Ref<engine::Text> m_ExtraMoney;
  // The plus and minus step buttons of the panel: the wheel and the arrow keys press them.
  engine::Ref<engine::Button> m_PlusBtn, m_MinusBtn;

  float m_OldValue = 0;
  engine::Vec2 m_LastDragPosition, m_Direction;
  float m_FillHeight = 0;     // height of the fill picture on the canvas
  engine::Vec2 m_FillImgPos;  // bottom centre of the fill picture: the value-0 point

  // One step up (steps > 0) or down: through the plus or minus button when the scene set them
  // and they can be pressed, else a fifth of the range. Returns whether anything moved.
  bool Step(int steps);

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;
  bool BlocksPointer() const override { return enabled(); }

  bool HandlesPointerDown() const override { return true; }
  bool HandlesDrag() const override { return true; }
  bool HandlesScroll() const override { return true; }
  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnBeginDrag(const engine::PointerEvent& e) override;
  void OnDrag(const engine::PointerEvent& e) override;
  void OnScroll(const engine::PointerEvent& e, float steps) override;

 private:
  void TakeFillGeometry();
  void Move(float dy);
};
