#pragma once
// Desktop keys for the betting controls. A key does exactly what a click on its control does,
// and only for a control that is shown and can be pressed: F fold, C check or call, B open the
// bet slider, Up/Down one plus/minus step, Enter confirm, A all in.

#include "engine/Component.h"
#include "engine/EventSystem.h"
#include "engine/Ref.h"
#include "engine/components/Selectable.h"

class BettingButtons;
class BettingSlider;

class BettingKeys : public engine::Cloneable<BettingKeys, engine::Behaviour>, public engine::KeyHandler {
 public:
  engine::Ref<BettingButtons> m_Buttons;
  engine::Ref<BettingSlider> m_Slider;  // its plus and minus buttons take Up and Down
  engine::Ref<engine::Button> m_ConfirmBtn;
  engine::Ref<engine::Button> m_AllinBtn;
  // The all-in question, while shown, takes every key: Enter or A answers yes, Escape no.
  engine::Ref<engine::Button> m_AllinYesBtn, m_AllinNoBtn;

  // True when the key pressed a control.
  bool OnKey(engine::Key key, engine::KeyMods mods) override;

  void RemapReferences(const engine::CloneMap& map) override;
};
