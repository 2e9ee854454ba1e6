/*
 * Draws a stepping spinner, a dimmed button and a row of page dots. Each behaviour recomputes its
 * look every frame from the clock or from the component it watches. The page dots also keep the
 * first page of their window, which links a tap to the page drawn at that dot.
 */
#include "scenes/Widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/SceneObject.h"

namespace scenes {

void StepSpinner::Update() {
  if (steps <= 0) return;
  m_Elapsed += object().engine().deltaTime();
  // With 12 steps at 12 per second, 0.5 s gives step 6 and a turn of -180 degrees. The remainder
  // by steps starts the circle again.
  const long step = static_cast<long>(std::floor(m_Elapsed * stepsPerSecond)) % steps;
  object().SetLocalRotation(-360.0f * static_cast<float>(step) / static_cast<float>(steps));
}

void DimWhenOff::LateUpdate() {
  const engine::Button* b = button.get();
  // A missing button counts as on, so the group stays fully visible.
  if (engine::CanvasGroup* g = group.get()) g->alpha = b && !b->interactable ? 0.4f : 1.0f;
}

void DimWhenOff::RemapReferences(const engine::CloneMap& map) {
  button = map.Map(button);
  group = map.Map(group);
}

// Uses the window start from the last LateUpdate, so a tap means the page the player saw. Gives -1
// without a view, for a slot beyond the dots or for a page past the end.
int PageDots::PageOfDot(size_t slot) const {
  const engine::PageSnapView* v = view.get();
  if (!v || slot >= dots.size()) return -1;
  const int page = m_First + static_cast<int>(slot);
  return page < v->pageCount() ? page : -1;
}

void PageDots::OnClick_Dot(size_t slot) {
  const int page = PageOfDot(slot);
  if (engine::PageSnapView* v = view.get(); v && page >= 0) v->GoToPage(page);
}

void PageDots::LateUpdate() {
  const engine::PageSnapView* v = view.get();
  if (!v) return;
  const int count = v->pageCount(), current = v->currentPanel();
  // With 7 dots, page 10 of 12 would start the window at 10 - 3 = 7, but the limit is 12 - 7 = 5,
  // so pages 5 to 11 are shown.
  const int shown = static_cast<int>(dots.size());
  // The current page's dot stays in the middle of the window where the ends allow.
  m_First = std::clamp(current - shown / 2, 0, std::max(0, count - shown));
  // The dots in use stay centred under the view, however few pages there are.
  const int used = std::min(shown, count);
  for (int i = 0; i < shown; ++i) {
    const int page = m_First + i;
    if (i < static_cast<int>(slots.size())) {
      if (engine::SceneObject* slot = slots[static_cast<size_t>(i)].get()) slot->SetActive(page < count);
    }
    engine::Image* dot = dots[static_cast<size_t>(i)].get();
    if (!dot) continue;
    if (i < static_cast<int>(slots.size()) && i < used) {
      if (engine::SceneObject* slot = slots[static_cast<size_t>(i)].get()) {
        // Three dots in use at spacing 56 sit at -56, 0 and 56.
        slot->SetAnchoredPosition({spacing * (static_cast<float>(i) - static_cast<float>(used - 1) / 2), 0});
      }
    }
    const bool isCurrent = page == current;
    dot->color = isCurrent ? currentColor : dotColor;
    const float size = isCurrent ? currentDotSize : dotSize;
    dot->object().SetSizeDelta({size, size});
  }
  if (engine::Text* t = label.get()) t->SetText(describe ? describe(current, count) : std::string());
}

void PageDots::RemapReferences(const engine::CloneMap& map) {
  view = map.Map(view);
  for (auto& d : dots) d = map.Map(d);
  for (auto& s : slots) s = map.Map(s);
  label = map.Map(label);
}

}  // namespace scenes
