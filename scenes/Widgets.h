#pragma once
// Presentation behaviours the scenes share: they only move pixels, never touch game state.

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/components/Layout.h"
#include "engine/components/Selectable.h"
#include "engine/components/Graphic.h"
#include "engine/components/PageSnapView.h"

namespace scenes {

// Turns its object clockwise in whole steps, like a loading spinner of `steps` dots.
class StepSpinner : public engine::Cloneable<StepSpinner, engine::Behaviour> {
 public:
  int steps = 12;
  float stepsPerSecond = 12;

  void Update() override;

 private:
  double m_Elapsed = 0;
};

// Fades its button to half while it takes no presses, so the player sees it is off.
class DimWhenOff : public engine::Cloneable<DimWhenOff, engine::Behaviour> {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::CanvasGroup> group;

  void LateUpdate() override;
  void RemapReferences(const engine::CloneMap& map) override;
};

// The page indicator under a page view: a window of dots around the current page (the current
// one larger and gold) and a line of text saying where that is. Tapping a dot goes to its page.
class PageDots : public engine::Cloneable<PageDots, engine::Behaviour> {
 public:
  engine::Ref<engine::PageSnapView> view;
  std::vector<engine::Ref<engine::SceneObject>> slots;  // what a tap hits, one per dot
  std::vector<engine::Ref<engine::Image>> dots;         // the mark drawn in each slot
  engine::Ref<engine::Text> label;
  float dotSize = 26, currentDotSize = 40;
  float spacing = 56;  // between dot centres
  engine::Color dotColor = engine::Color::Hex(0xdcefe3, 0.55f);
  engine::Color currentColor = engine::Color::Hex(0xf3d27a);
  // The text for a page, e.g. "Room 3 / 12" (count 0 while there are no pages yet).
  std::function<std::string(int page, int count)> describe;

  // The page dot `slot` stands for now, or -1.
  int PageOfDot(size_t slot) const;
  void OnClick_Dot(size_t slot);

  void LateUpdate() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  int m_First = 0;
};

}  // namespace scenes
