/*
 * Places objects for grids, scroll views and the two layouts of a screen. A grid computes each
 * cell from the child's index among the active ones. Scrolling by drag, wheel or key goes through
 * MoveBy, which shifts the content and then clamps it to the slack between content and viewport. A
 * LayoutTable finds objects by path pattern, records what each rule's first object looked like,
 * and then applies the wide values or puts the recorded ones back. UseLayouts does this for a new
 * scene and SwitchLayout for every loaded one, so the record has to be taken before anything else
 * moves the objects.
 */
#include "engine/components/Layout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/components/Graphic.h"

namespace engine {

int GridLayout::ColumnCount() const {
  switch (constraint) {
    case Constraint::FixedColumnCount:
      return std::max(1, constraintCount);
    case Constraint::FixedRowCount: {
      int active = 0;
      for (const auto& c : object().children()) active += c->activeSelf() ? 1 : 0;
      const int rows = std::max(1, constraintCount);
      // Rounds up: 7 active children in 3 rows give (7 + 2) / 3 = 3 columns. The outer max covers
      // a grid with no active children, since Layout divides by this result.
      return std::max(1, (active + rows - 1) / rows);
    }
    case Constraint::Flexible: {
      const float width = object().size().x - paddingLeft;
      const float step = cellSize.x + spacing.x;
      // The last column needs no spacing after it, so one spacing is added to the width before
      // dividing. Width 320, cells of 100 and spacing 10 give 330 / 110 = 3 columns. A grid too
      // narrow for one cell still gets one.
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
    // Inactive children take no index, so the ones after them move up to fill the gap.
    if (!child->activeSelf()) continue;
    const int col = index % columns, row = index / columns;
    ++index;
    // Cells hang from the upper-left corner of the grid's rectangle.
    child->SetAnchors({0, 1}, {0, 1});
    child->SetSizeDelta(cellSize);
    const Vec2 pivot = child->pivot();
    const float left = paddingLeft + static_cast<float>(col) * (cellSize.x + spacing.x);
    const float top = paddingTop + static_cast<float>(row) * (cellSize.y + spacing.y);
    // y grows upwards, hence the minus sign, and the pivot decides which point of the cell is
    // placed. With 3 columns, cells of 100, no spacing or padding and a centred pivot, the fifth
    // child (column 1, row 1) lands at (150, -150).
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
  // With a slack of 400 and the content moved up by 100, y is 1 - 100 / 400 = 0.75. An axis
  // without slack reports its resting edge, left or top, which also avoids dividing by zero.
  const float nx = slack.x > 0 ? std::clamp(-at.x / slack.x, 0.0f, 1.0f) : 0.0f;
  const float ny = slack.y > 0 ? std::clamp(1.0f - at.y / slack.y, 0.0f, 1.0f) : 1.0f;
  return {nx, ny};
}

void ScrollView::SetNormalizedPosition(Vec2 p) {
  SceneObject* c = content.get();
  if (!c || !gameObject()) return;
  const Vec2 slack = Slack(object(), *c);
  Vec2 at = c->anchoredPosition();
  // The inverse of normalizedPosition, on the enabled axes only; the other axis keeps its offset.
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
    // The result says whether the key was used, so a view that scrolls on neither axis returns
    // false and MoveBy changes nothing.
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
  // Measured before Clamp, which removes the overshoot. With a slack of 400, content at 380 and a
  // move of 50, this stores 30 and Clamp then brings the content back to 400. Moves the other way
  // leave the last value standing.
  if (vertical && delta.y > 0) pullPastBottom = std::max(0.0f, at.y - Slack(object(), *c).y);
  Clamp();
}

void ScrollView::Clamp() {
  SceneObject* c = content.get();
  if (!c) return;
  const Vec2 slack = Slack(object(), *c);
  Vec2 at = c->anchoredPosition();
  // Both axes are clamped, including one that does not scroll. Content smaller than the viewport
  // has no slack and is held at 0.
  at.x = std::clamp(at.x, -slack.x, 0.0f);
  at.y = std::clamp(at.y, 0.0f, slack.y);
  c->SetAnchoredPosition(at);
}

void ScrollView::RemapReferences(const CloneMap& map) { content = map.Map(content); }

// --- two layouts

namespace {

// An empty path gives no parts, which makes Collect match the root itself. The parts are views
// into `path` and must not outlive it.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    parts.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

void Collect(SceneObject& at, const std::vector<std::string_view>& parts, size_t i, std::vector<SceneObject*>& out) {
  if (i == parts.size()) {
    // Patterns with more than one "**" can arrive at the same object by several routes, so it is
    // added once.
    if (std::find(out.begin(), out.end(), &at) == out.end()) out.push_back(&at);
    return;
  }
  if (parts[i] == "**") {
    Collect(at, parts, i + 1, out);  // the run may be empty
    for (const auto& child : at.children()) Collect(*child, parts, i, out);
    return;
  }
  for (const auto& child : at.children()) {
    if (parts[i] == "*" || child->name() == parts[i]) Collect(*child, parts, i + 1, out);
  }
}

void TellLaidOut(SceneObject& o) {
  for (LaidOut* l : o.GetComponents<LaidOut>()) l->OnLaidOut();
}

}  // namespace

std::vector<SceneObject*> LayoutTable::Matches(const LayoutRule& rule) const {
  std::vector<SceneObject*> out;
  if (gameObject()) Collect(const_cast<SceneObject&>(object()), SplitPath(rule.path), 0, out);
  return out;
}

void LayoutTable::Apply(LayoutKind kind) {
  if (!gameObject()) return;
  // Records are paired with rules by index, so the order of `wide` must not change once the table
  // has been applied.
  m_Built.resize(wide.size());
  SpriteLibrary& sprites = object().engine().sprites();
  for (size_t i = 0; i < wide.size(); ++i) {
    const LayoutRule& rule = wide[i];
    // Matched afresh on each call, so copies made since the last switch are reached too. They
    // share the one record of their rule.
    for (SceneObject* o : Matches(rule)) {
      Image* image = o->GetComponent<Image>();
      // The first object a rule reaches is still as its builder made it: scenes are built tall
      // and laid out at once.
      if (!m_Built[i]) {
        // Taken whichever layout is asked for, before this loop changes the object. The stored
        // sprite is a handle, so the tall picture's group stays alive while the wide one is shown.
        m_Built[i] = Built{o->anchoredPosition(), o->sizeDelta(), o->localScale(), image ? image->sprite : Sprite{}};
      }
      const Built& built = *m_Built[i];
      if (kind == LayoutKind::Tall) {
        o->SetAnchoredPosition(built.anchoredPosition);
        o->SetSizeDelta(built.sizeDelta);
        o->SetLocalScale(built.scale);
        // Position, size and scale are put back whether or not the rule sets them, but the picture
        // only if the rule swaps it, so one changed by other code is kept.
        if (image && !rule.sprite.empty()) image->sprite = built.sprite;
        if (rule.center) TellLaidOut(*o);
        continue;
      }
      if (rule.center) {
        o->SetAnchoredPosition(*rule.center);
        TellLaidOut(*o);
      }
      if (rule.size) o->SetSize(*rule.size);
      if (rule.scale) o->SetLocalScale({*rule.scale, *rule.scale, built.scale.z});
      if (image && !rule.sprite.empty()) image->sprite = sprites.Get(rule.sprite);
    }
  }
}

LayoutTable& UseLayouts(SceneObject& root, LayoutRules wide) {
  LayoutTable& table = root.AddComponent<LayoutTable>();
  table.wide = std::move(wide);
  // The rules have to be in place first, and the objects they name already built, because this
  // call takes the first records.
  table.Apply(root.engine().layout());
  return table;
}

LayoutKind ShownLayout(const Engine& engine, LayoutKind wanted) {
  const Scene* active = engine.scenes().activeScene();
  if (wanted == LayoutKind::Tall || !active) return LayoutKind::Tall;
  // Looks at the root objects themselves, which is where UseLayouts puts the table.
  for (const auto& root : active->roots()) {
    if (root->GetComponent<LayoutTable>()) return wanted;
  }
  return LayoutKind::Tall;
}

bool SwitchLayout(Engine& engine, LayoutKind kind) {
  if (engine.layout() == kind) return false;
  // Set before the tables are applied, so that code called from Apply, such as OnLaidOut, finds
  // the new layout in force.
  engine.SetLayoutKind(kind);
  for (Scene* scene : engine.scenes().loadedScenes()) {
    for (const auto& root : scene->roots()) {
      for (LayoutTable* table : root->GetComponentsInChildren<LayoutTable>(true)) table->Apply(kind);
    }
  }
  return true;
}

}  // namespace engine
