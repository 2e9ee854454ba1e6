/*
 * Turns Tab, Enter and Escape into focus moves and button presses for one panel. The field list is
 * gathered and sorted afresh on each Tab, so fields that were hidden, disabled or moved need no
 * registration. The focus itself is held by the event system, not here.
 */
#include "engine/components/PanelKeys.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/SceneObject.h"

namespace engine {

std::vector<InputField*> PanelKeys::Fields() const {
  std::vector<InputField*> fields;
  for (InputField* f : object().GetComponentsInChildren<InputField>()) {
    if (f->IsInteractable() && !f->readOnly) fields.push_back(f);
  }
  // Rows from the top (a few pixels of difference still count as one row), then left to right.
  auto centre = [](const InputField* f) {
    const auto c = f->object().WorldCorners();
    return (c[0] + c[2]) * 0.5f;
  };
  std::stable_sort(fields.begin(), fields.end(), [&](const InputField* a, const InputField* b) {
    const Vec2 pa = centre(a), pb = centre(b);
    if (std::abs(pa.y - pb.y) > 4) return pa.y > pb.y;
    return pa.x < pb.x;
  });
  return fields;
}

void PanelKeys::FocusNext(bool backwards) {
  const std::vector<InputField*> fields = Fields();
  if (fields.empty()) return;
  EventSystem& input = object().engine().input();
  const auto at = std::find(fields.begin(), fields.end(), input.focused());
  size_t next = 0;
  // The focus is outside this panel or nowhere, so start at the near end for the direction.
  if (at == fields.end()) {
    next = backwards ? fields.size() - 1 : 0;
  } else {
    const size_t i = static_cast<size_t>(at - fields.begin());
    // Wraps at both ends. The size is added before subtracting because size_t cannot go negative:
    // from 0 of 3 fields, backwards gives (0 + 2) % 3 = 2.
    next = backwards ? (i + fields.size() - 1) % fields.size() : (i + 1) % fields.size();
  }
  input.SetFocus(fields[next]);
  fields[next]->SelectAll();
}

bool PanelKeys::OnKey(Key key, KeyMods mods) {
  switch (key) {
    case Key::Tab:
      FocusNext(mods.shift);
      return true;
    case Key::Enter:
      // The key counts as handled even with no button set or when Press refuses.
      if (Button* b = defaultButton.get()) b->Press();
      return true;
    case Key::Escape:
      if (Button* b = cancelButton.get()) b->Press();
      return true;
    default:
      return false;
  }
}

void PanelKeys::RemapReferences(const CloneMap& map) {
  defaultButton = map.Map(defaultButton);
  cancelButton = map.Map(cancelButton);
}

}  // namespace engine
