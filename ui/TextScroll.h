#pragma once
// A vertical picker wheel: a column of text rows of which three show, dragged with the pointer
// (or turned with the mouse wheel) and settling on one row, the selected item.
//
// The scroll position counts rows: 0 puts item 0 in the middle row, -k puts item k there. A
// drag may pull the wheel one row beyond either end; when the drag ends the wheel moves back to
// the nearest item at m_AutoMoveSpeed rows per second.

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/EventSystem.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/components/Graphic.h"

namespace ui {

class TextScroll : public engine::Cloneable<TextScroll, engine::Behaviour>, public engine::PointerHandler {
 public:
  std::vector<std::string> m_Datas;
  int m_FontSize = 48;  // the largest size a row may take; rows shrink to fit
  engine::Color m_TextColor = engine::Color{0, 0, 0, 1};
  float m_AutoMoveSpeed = 2;  // rows per second
  float m_LineSpaing = 10;    // gap between rows
  bool m_IsDrag = false;
  float m_Position = 0;
  float m_OldPosition = 0;
  engine::Vec2 m_DragStartPos;
  std::vector<engine::Ref<engine::SceneObject>> m_Nodes;
  std::function<void(TextScroll&)> m_EndDrag;

  // Rebuilds one row per item; the position stays.
  void Init();

  // The item in the middle row: the nearest to the position, an exact half rounding down,
  // clamped to the items.
  int ItemPosition() const;
  void SetItemPosition(int v) { m_Position = -static_cast<float>(v); }
  // The selected item's text ("" for a wheel without items).
  std::string ItemString() const;

  // Row height: a third of the wheel's height.
  float RowHeight() const;

  void Update() override;
  bool HandlesDrag() const override { return true; }
  bool HandlesScroll() const override { return true; }
  bool BlocksPointer() const override { return enabled(); }
  void OnBeginDrag(const engine::PointerEvent& e) override;
  void OnDrag(const engine::PointerEvent& e) override;
  void OnEndDrag(const engine::PointerEvent& e) override;
  // One notch of the mouse wheel moves one item (away from the user shows earlier items).
  void OnScroll(const engine::PointerEvent& e, float steps) override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void PlaceRows();
};

}  // namespace ui
