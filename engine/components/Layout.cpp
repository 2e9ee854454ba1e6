/*
 * Places the active children of a grid into cells and moves a scroll view's content within its
 * edges. The grid works out its columns and positions afresh on each pass. Drag, wheel and keys
 * all go through MoveBy, which shifts the content, notes any pull past the bottom and then clamps.
 * The scroll position lives only in the content's anchored position; the normalized form is
 * derived from it and the slack.
 */
#include "engine/components/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"

namespace engine {

int GridLayout::ColumnCount() const {
  switch (constraint) {
    case Constraint::FixedColumnCount:
      return std::max(1, constraintCount);
    case Constraint::FixedRowCount: {
      int active = 0;
      for (const auto& c : object().children()) active += c->activeSelf() ? 1 : 0;
      const int rows = std::max(1, constraintCount);
      // Rounds up, so 7 active children in 3 rows give (7 + 2) / 3 = 3 columns.
      return std::max(1, (active + rows - 1) / rows);
    }
    case Constraint::Flexible: {
      const float width = object().size().x - paddingLeft;
      const float step = cellSize.x + spacing.x;
      // A row of n cells has only n - 1 gaps, so one spacing is added: width 320 with cells of 100
      // and gaps of 10 gives 330 / 110 = 3.
      return std::max(1, step > 0 ? static_cast<int>(std::floor((width + spacing.x) / step)) : 1);
    }
  }
  return 1;
}

void GridLayout::Layout() {
  if (!gameObject()) return;
  const int columns = ColumnCount();
  int index = 0;
  for (const auto& child : object().children()) {
    // Inactive children take no cell; those after them close the gap.
    if (!child->activeSelf()) continue;
    const int col = index % columns, row = index / columns;
    ++index;
    // Cells hang from the upper-left corner of the grid's rectangle.
    child->SetAnchors({0, 1}, {0, 1});
    child->SetSizeDelta(cellSize);
    const Vec2 pivot = child->pivot();
    const float left = paddingLeft + static_cast<float>(col) * (cellSize.x + spacing.x);
    const float top = paddingTop + static_cast<float>(row) * (cellSize.y + spacing.y);
    // Down is negative here. A 100 by 100 cell with a centred pivot and no padding starts at (50,
    // -50).
    child->SetAnchoredPosition({left + cellSize.x * pivot.x, -(top + cellSize.y * (1 - pivot.y))});
  }
}

// --- ScrollView

namespace {
// How far the content can travel on each axis beyond the viewport.
Vec2 Slack(const SceneObject& view, const SceneObject& content) {
  const Vec2 v = view.size(), c = content.size();
  return {std::max(0.0f, c.x - v.x), std::max(0.0f, c.y - v.y)};
}
}  // namespace

Vec2 ScrollView::normalizedPosition() const {
  const SceneObject* c = content.get();
  if (!c || !gameObject()) return {0, 1};
  const Vec2 slack = Slack(object(), *c);
  // The content's offset from its resting place: x moves left (negative) to show more, y up.
  const Vec2 at = c->anchoredPosition();
  const float nx = slack.x > 0 ? std::clamp(-at.x / slack.x, 0.0f, 1.0f) : 0.0f;
  // Content that fits in the view reports 1, the top, and avoids a division by zero.
  const float ny = slack.y > 0 ? std::clamp(1.0f - at.y / slack.y, 0.0f, 1.0f) : 1.0f;
  return {nx, ny};
}

void ScrollView::SetNormalizedPosition(Vec2 p) {
  SceneObject* c = content.get();
  if (!c || !gameObject()) return;
  const Vec2 slack = Slack(object(), *c);
  Vec2 at = c->anchoredPosition();
  // An axis that does not scroll keeps its present offset.
  if (horizontal) at.x = -std::clamp(p.x, 0.0f, 1.0f) * slack.x;
  if (vertical) at.y = (1.0f - std::clamp(p.y, 0.0f, 1.0f)) * slack.y;
  c->SetAnchoredPosition(at);
}

void ScrollView::OnDrag(const PointerEvent& e) { MoveBy(e.delta); }

// A notch towards the user (steps < 0) shows what is further down, or on a sideways view further
// right.
void ScrollView::OnScroll(const PointerEvent&, float steps) {
  MoveBy(vertical ? Vec2{0, -steps * wheelStep} : Vec2{steps * wheelStep, 0});
}

bool ScrollView::OnKey(Key key, KeyMods) {
  if (!arrowKeys) return false;
  if (!vertical) {
    const float width = object().size().x;
    if (key == Key::Left) MoveBy({width, 0});
    if (key == Key::Right) MoveBy({-width, 0});
    return horizontal && (key == Key::Left || key == Key::Right);
  }
  const float page = object().size().y;
  switch (key) {
    case Key::Up: MoveBy({0, -wheelStep}); return true;
    case Key::Down: MoveBy({0, wheelStep}); return true;
    case Key::PageUp: MoveBy({0, -page}); return true;
    case Key::PageDown: MoveBy({0, page}); return true;
    default: return false;
  }
}

void ScrollView::MoveBy(Vec2 delta) {
  SceneObject* c = content.get();
  if (!c) return;
  Vec2 at = c->anchoredPosition();
  if (horizontal) at.x += delta.x;
  if (vertical) at.y += delta.y;
  c->SetAnchoredPosition(at);
  // Measured before Clamp pulls the content back: with 300 of slack and the content at 340, this
  // gives 40. Moves the other way leave the last value standing.
  if (vertical && delta.y > 0) pullPastBottom = std::max(0.0f, at.y - Slack(object(), *c).y);
  Clamp();
}

void ScrollView::Clamp() {
  SceneObject* c = content.get();
  if (!c) return;
  const Vec2 slack = Slack(object(), *c);
  Vec2 at = c->anchoredPosition();
  at.x = std::clamp(at.x, -slack.x, 0.0f);
  at.y = std::clamp(at.y, 0.0f, slack.y);
  c->SetAnchoredPosition(at);
}

void ScrollView::RemapReferences(const CloneMap& map) { content = map.Map(content); }

}  // namespace engine
