#pragma once
// The keyboard of a panel or dialog: Tab and Shift+Tab move through its fields in layout order
// (top to bottom, then left to right), Enter presses its default button, Escape its cancel or
// close button. Put it on the object that is shown and hidden; while shown it takes those three
// keys, so nothing behind a dialog moves or fires.

#include <vector>

#include "engine/Component.h"
#include "engine/EventSystem.h"
#include "engine/Ref.h"
#include "engine/components/Selectable.h"

namespace engine {

class PanelKeys : public Cloneable<PanelKeys, Behaviour>, public KeyHandler {
 public:
  Ref<Button> defaultButton;  // Enter
  Ref<Button> cancelButton;   // Escape

  bool OnKey(Key key, KeyMods mods) override;
  void RemapReferences(const CloneMap& map) override;

  // The shown, usable fields under the panel in the order Tab visits them.
  std::vector<InputField*> Fields() const;
  // Focuses the next field after the focused one (or the first), selecting its text.
  void FocusNext(bool backwards);
};

}  // namespace engine
