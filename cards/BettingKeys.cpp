#include "cards/BettingKeys.h"

#include "cards/BettingButtons.h"
#include "cards/BettingSlider.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"

namespace {

// Press() refuses hidden, disabled and non-interactable buttons, exactly as a click would.
bool Press(const engine::Ref<engine::Button>& button) { return button && button->Press(); }

}  // namespace

bool BettingKeys::OnKey(engine::Key key, engine::KeyMods mods) {
  // Ctrl and Alt combinations belong to the desktop, never to a bet.
  if (mods.ctrl || mods.alt) return false;
  BettingButtons* buttons = m_Buttons.get();
  if (const engine::Button* yes = m_AllinYesBtn.get(); yes && yes->object().activeInHierarchy()) {
    if (key == engine::Key::Enter || key == engine::Key::A) Press(m_AllinYesBtn);
    if (key == engine::Key::Escape) Press(m_AllinNoBtn);
    return true;
  }
  // While an amount is being typed, letters are text, not actions; Enter still confirms.
  const bool typing = engine::Engine::Current().input().focused() != nullptr;
  if (typing && key != engine::Key::Enter) return false;
  switch (key) {
    case engine::Key::F: return buttons && Press(buttons->m_FoldBtn);
    case engine::Key::C: return buttons && (Press(buttons->m_CheckBtn) || Press(buttons->m_CallBtn));
    case engine::Key::B: return buttons && Press(buttons->m_BetBtn);
    case engine::Key::Up: return m_Slider && Press(m_Slider->m_PlusBtn);
    case engine::Key::Down: return m_Slider && Press(m_Slider->m_MinusBtn);
    case engine::Key::Enter: return Press(m_ConfirmBtn);
    case engine::Key::A: return Press(m_AllinBtn);
    default: return false;
  }
}

void BettingKeys::RemapReferences(const engine::CloneMap& map) {
  m_Buttons = map.Map(m_Buttons);
  m_Slider = map.Map(m_Slider);
  m_ConfirmBtn = map.Map(m_ConfirmBtn);
  m_AllinBtn = map.Map(m_AllinBtn);
  m_AllinYesBtn = map.Map(m_AllinYesBtn);
  m_AllinNoBtn = map.Map(m_AllinNoBtn);
}
