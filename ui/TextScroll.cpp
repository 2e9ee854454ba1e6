/*
 * Runs a picker wheel whose state is one float, m_Position, counted in rows. Init makes the row
 * objects from m_Datas; dragging, the mouse wheel and Update change m_Position, and PlaceRows
 * turns it into row offsets each frame. ItemPosition rounds it to an item, which is both the
 * selection and the target Update moves towards. Init must run again after items are added or
 * removed, because rows are made only there.
 */
#include "ui/TextScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace ui {

namespace {

// Gives 0 for an empty list, so the clamps built on it never get an upper bound below the lower
// one.
int LastItem(const std::vector<std::string>& items) { return std::max(0, static_cast<int>(items.size()) - 1); }

}  // namespace

float TextScroll::RowHeight() const { return object().size().y / 3.0f; }

void TextScroll::Init() {
  for (const engine::Ref<engine::SceneObject>& node : m_Nodes) {
    if (engine::SceneObject* o = node.get()) {
      o->SetActive(false);  // gone from the screen now, destroyed at the end of the frame
      engine::Destroy(*o);
    }
  }
  m_Nodes.clear();
  const float sy = RowHeight();
  for (size_t i = 0; i < m_Datas.size(); ++i) {
    engine::SceneObject& row = object().AddChild("Row" + std::to_string(i));
    row.SetAnchors({0, 0.5f}, {1, 0.5f});
    row.SetPivot({0.5f, 0.5f});
    row.SetLocalScale({1, 1, 1});
    row.SetSizeDelta({0, sy - 0.5f * m_LineSpaing});
    row.SetAnchoredPosition({0, -sy * static_cast<float>(i)});
    engine::Text& text = row.AddComponent<engine::Text>();
    text.text = m_Datas[i];
    text.color = m_TextColor;
    text.fontSize = std::clamp(m_FontSize, 1, 100);
    text.bestFit = true;
    text.minFontSize = 1;
    text.wrap = false;
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.raycastTarget = false;
    m_Nodes.emplace_back(&row);
  }
  PlaceRows();
}

int TextScroll::ItemPosition() const {
  if (m_Position > 0) return 0;
  const int last = LastItem(m_Datas);
  const float p = -m_Position;
  if (p > static_cast<float>(last)) return last;
  // Nearest whole row; an exact half goes to the lower one (2.5 -> 2, 2.51 -> 3).
  const float down = std::floor(p);
  return static_cast<int>(p - down > 0.5f ? down + 1 : down);
}

std::string TextScroll::ItemString() const {
  // ItemPosition gives 0 even without items, and that would be no valid index here.
  if (m_Datas.empty()) return "";
  return m_Datas[static_cast<size_t>(ItemPosition())];
}

void TextScroll::PlaceRows() {
  const float sy = RowHeight();
  for (size_t i = 0; i < m_Nodes.size(); ++i) {
    if (engine::SceneObject* row = m_Nodes[i].get()) {
      row->SetAnchoredPosition({0, sy * (-static_cast<float>(i) - m_Position)});
    }
  }
}

void TextScroll::Update() {
  // The target is worked out anew each frame, and min and max stop the step on it, so the wheel
  // cannot overshoot. From -2.6 the target is -3; with steps of 0.2 it goes to -2.8, then rests at
  // -3.
  if (!m_IsDrag) {
    const float target = -static_cast<float>(ItemPosition());
    const float step = m_AutoMoveSpeed * object().engine().deltaTime();
    if (m_Position < target) {
      m_Position = std::min(target, m_Position + step);
    } else if (m_Position > target) {
      m_Position = std::max(target, m_Position - step);
    }
  }
  PlaceRows();
}

void TextScroll::OnBeginDrag(const engine::PointerEvent& e) {
  m_IsDrag = true;
  // Position and pointer are both kept from the start of the drag, so OnDrag works from the whole
  // distance and does not add up small errors. A wheel still settling is caught where it is.
  m_OldPosition = m_Position;
  m_DragStartPos = e.position;
}

void TextScroll::OnDrag(const engine::PointerEvent& e) {
  if (!m_IsDrag) return;
  const float sy = RowHeight();
  if (sy <= 0) return;
  // The canvas is y up: pulling up brings later items to the middle.
  const float p = m_OldPosition + (m_DragStartPos.y - e.position.y) / sy;
  // With 5 items the range is -5 to 1. For rows 100 high, a pull from y 200 to y 350 changes the
  // position by -1.5.
  m_Position = std::clamp(p, -static_cast<float>(LastItem(m_Datas)) - 1.0f, 1.0f);
}

void TextScroll::OnEndDrag(const engine::PointerEvent&) {
  m_IsDrag = false;
  // The wheel may still stand between rows here, but ItemPosition already names the row it will
  // settle on.
  if (m_EndDrag) m_EndDrag(*this);
}

void TextScroll::OnScroll(const engine::PointerEvent&, float steps) {
  if (m_IsDrag || steps == 0) return;
  const int next = std::clamp(ItemPosition() + (steps > 0 ? -1 : 1), 0, LastItem(m_Datas));
  // Jumps straight to the item, so Update has no distance left to cover. The callback below runs
  // even when the clamp kept the same item at either end.
  SetItemPosition(next);
  if (m_EndDrag) m_EndDrag(*this);
}

void TextScroll::RemapReferences(const engine::CloneMap& map) {
  // A copied wheel must refer to its own rows, or PlaceRows would move those of the wheel it was
  // copied from.
  for (engine::Ref<engine::SceneObject>& node : m_Nodes) node = map.Map(node);
}

}  // namespace ui
