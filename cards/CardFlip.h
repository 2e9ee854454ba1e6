#pragma once
// Peeling an own hand card up with a finger: dragging upward from a face-down card folds its
// bottom over, showing the face on the folded part; letting go high enough turns the card face
// up, earlier it springs back. A tap (no drag) reports that the player wants the card away.
//
// All points are in BookPanel's own 2D coordinates. The fold line is always level with the
// card's bottom edge: the mask is turned a quarter and its edge lies halfway between the bottom
// and the follow point, so every picture involved stays axis-aligned on the screen.

#include <array>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/EventSystem.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "engine/components/Graphic.h"
#include "cards/TakenOnce.h"

namespace engine {
class SceneObject;
}

class CardFlip : public engine::Cloneable<CardFlip, engine::Behaviour>, public engine::PointerHandler {
 public:
  static constexpr float kFollowRate = 10.0f;     // per second, of the way to the finger
  static constexpr float kTweenDuration = 0.15f;  // the spring-back
  static constexpr float kTweenStep = 0.025f;

  engine::Ref<engine::SceneObject> canvas;     // its scale converts sizes to screen units; none: 1
  engine::Ref<engine::SceneObject> BookPanel;  // holds the card; the points live in its space
  std::array<engine::Sprite, 2> bookPages;     // 0 the back, 1 the face
  bool interactable = true;
  bool enableShadowEffect = true;
  engine::Event<> OnAway;
  engine::Event<> OnFlipped;
  engine::Ref<engine::Image> ClippingPlane;  // carries an engine Mask: its edge is the fold line
  engine::Ref<engine::Image> Shadow;
  engine::Ref<engine::Image> Left;       // the card as it lies (back page)
  engine::Ref<engine::Image> Right;      // the folded-over part (face page)
  engine::Ref<engine::Image> RightNext;  // the card's resting place

  engine::Vec2 sb, st, ebr, f;
  bool pageDragging = false;
  bool bFlipped = false;
  engine::Vec2 beginPosition;

  // The pointer (canvas pixels) the peel reads; the pointer handlers below keep it, a caller
  // that routes the pointer itself (the table's drag area) sets it.
  engine::Vec2 m_Pointer;

  void SetActive(bool bActive);
  void initialize();
  void OnMouseDragRightPage();
  void DragRightPageToPoint(engine::Vec2 point);
  void UpdateBook();
  void UpdateBookRTLToPoint(engine::Vec2 followLocation);
  void ReleasePage();
  void OnMouseRelease();
  void OnMouseClick();
  void TweenBack();
  engine::Vec2 transformPoint(engine::Vec2 global) const;

  void Awake() override;
  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;

  bool HandlesClick() const override { return true; }
  // False when a drag area above the card routes the drags (the table's peel).
  bool m_TakesDrag = true;
  bool HandlesDrag() const override { return m_TakesDrag; }
  void OnPointerClick(const engine::PointerEvent& e) override;
  void OnBeginDrag(const engine::PointerEvent& e) override;
  void OnDrag(const engine::PointerEvent& e) override;
  void OnEndDrag(const engine::PointerEvent& e) override;

 private:
  void SetUp();
  engine::Routine TweenTo(engine::Vec2 to, float duration);
  void PlaceAt(engine::SceneObject& o, engine::Vec2 panelPoint) const;
  // Upright at the resting place, pivot at its lower-left corner, showing `sprite`.
  void LayFlat(engine::Image& page, const engine::Sprite& sprite);
  engine::Vec2 RestCorner() const;  // RightNext's lower-left corner, in panel space
  engine::Vec2 PointerInPanel() const { return transformPoint(m_Pointer); }
  TakenOnce m_SetUp;
};
