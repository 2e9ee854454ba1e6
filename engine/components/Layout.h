#pragma once
// Components that shape other objects: group opacity, clipping, grid layout, scrolling, and the
// second layout of a screen.

#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Sprite.h"
#include "engine/EventSystem.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class CanvasGroup : public Cloneable<CanvasGroup, Behaviour> {
 public:
  float alpha = 1.0f;          // multiplies the opacity of everything below
  bool interactable = true;    // false turns off the controls below
  bool blocksRaycasts = true;  // false lets the pointer pass through everything below
};

// Clips the drawing (and the pointer) of its children to its rectangle.
class Mask : public Cloneable<Mask, Behaviour> {
 public:
  bool showMaskGraphic = true;
};

// Places the active children in a grid of equal cells, from the upper left, row by row.
class GridLayout : public Cloneable<GridLayout, Behaviour> {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  float paddingLeft = 0, paddingTop = 0;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 1;

  void LateUpdate() override { Layout(); }
  void Layout();                   // positions the children now
  int ColumnCount() const;
};

// A viewport onto a larger content object that the player drags; the content stops at its edges.
class ScrollView : public Cloneable<ScrollView, Behaviour>, public PointerHandler, public KeyHandler {
 public:
  Ref<SceneObject> content;
  bool horizontal = false;
  bool vertical = true;
  // Up/Down move a vertical view a wheel step, PageUp/PageDown a view's height; Left/Right move a
  // sideways one a view's width (for a list that is the screen's or a dialog's only one).
  bool arrowKeys = false;
  float wheelStep = 90;  // pixels per notch of the mouse wheel
  // How far the last drag or wheel turn tried to take the content past its bottom edge, in
  // pixels; lists that load more when pulled there read it and set it back to 0.
  float pullPastBottom = 0;

  // 0..1 along each axis: x 0 shows the left edge, y 1 shows the top edge.
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }

  bool BlocksPointer() const override { return enabled(); }
  bool HandlesDrag() const override { return true; }
  void OnBeginDrag(const PointerEvent&) override {}
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent&) override {}
  bool HandlesScroll() const override { return vertical || horizontal; }
  void OnScroll(const PointerEvent&, float steps) override;
  bool OnKey(Key key, KeyMods mods) override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void MoveBy(Vec2 delta);
  void Clamp();
};

// --- two layouts of one screen
//
// A screen is built once, from its tall table. Its wide table lists what moves, grows or takes
// another picture on the landscape canvas; everything else keeps its place relative to its
// parent. Switching lays the same objects out again, so their state, the focus and the open
// dialogs stay as they are.

// One line of a wide table. `path` is below the scene's root object ("LoginPanel/Window"); a
// name "*" stands for any one name and "**" for any run of names, so one line reaches the copies
// a screen makes of a template.
struct LayoutRule {
  std::string path;
  std::optional<Vec2> center;  // the anchored position
  std::optional<Vec2> size;
  std::optional<float> scale;  // of the object and what it holds: a dialog made for a taller canvas
  std::string sprite;          // the image's picture (empty: the same in both)
};
using LayoutRules = std::vector<LayoutRule>;

// A behaviour on an object that a wide table places and that remembers where the object rests
// (a card that flies in, a pile that slides away): told after the table put the object at its
// place for the layout in force, which is its resting place there.
class LaidOut {
 public:
  virtual ~LaidOut() = default;
  virtual void OnLaidOut() = 0;
};

// Sits on a scene's root and applies its wide table, or puts back what the builder made. One
// object is reached by one line at most: a second would take the first one's wide place for the
// builder's.
class LayoutTable : public Cloneable<LayoutTable, Behaviour> {
 public:
  LayoutRules wide;

  void Apply(LayoutKind kind);
  // The objects a rule reaches now (inactive ones included).
  std::vector<SceneObject*> Matches(const LayoutRule& rule) const;

 private:
  // What the builder gave the objects of a rule, read the first time the rule reached one.
  struct Built {
    Vec2 anchoredPosition, sizeDelta;
    Vec3 scale;
    Sprite sprite;
  };
  std::vector<std::optional<Built>> m_Built;
};

// Gives `root` its wide table and lays it out for the engine's current layout.
LayoutTable& UseLayouts(SceneObject& root, LayoutRules wide);

// Makes `kind` the layout in force and lays every loaded scene out again. Returns whether it changed.
bool SwitchLayout(Engine& engine, LayoutKind kind);

// The layout to show when `wanted` is asked for: a screen without a wide table yet is shown in
// its portrait layout, letterboxed.
LayoutKind ShownLayout(const Engine& engine, LayoutKind wanted);

}  // namespace engine
