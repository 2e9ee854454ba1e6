#pragma once
// What every money panel does the same way: the click sound, the alert, and the optional scene
// references (a missing panel, button or text is skipped).

#include <string>

#include "engine/EventSystem.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/components/Graphic.h"
#include "engine/components/Selectable.h"
#include "ui/AlertPanel.h"
#include "ui/SoundMgr.h"

namespace money::kit {

inline void Click() {
  if (SoundMgr* sound = SoundMgr::Instance()) sound->PlaySoundFx(SoundFXType::ButtonClick);
}

inline void Alert(AlertType type) {
  if (AlertPanel* panel = AlertPanel::Instance()) panel->StartAlert(1, type);
}

inline void Alert(const std::string& text) {
  if (AlertPanel* panel = AlertPanel::Instance()) panel->StartAlert(text);
}

// A key that stands for a button goes through the button: it does what a click does, and
// nothing while the button is unusable or hidden, so one rule holds for every input.
inline void Press(const engine::Ref<engine::Button>& b) {
  engine::Button* p = b.get();
  if (p && p->object().activeInHierarchy()) p->Press();
}

inline void SetActive(const engine::Ref<engine::SceneObject>& o, bool active) {
  if (engine::SceneObject* p = o.get()) p->SetActive(active);
}

inline bool IsActive(const engine::Ref<engine::SceneObject>& o) {
  const engine::SceneObject* p = o.get();
  return p && p->activeSelf();
}

inline void SetUsable(const engine::Ref<engine::Button>& b, bool usable) {
  if (engine::Button* p = b.get()) p->interactable = usable;
}

inline void SetShown(const engine::Ref<engine::Button>& b, bool shown) {
  if (engine::Button* p = b.get()) p->object().SetActive(shown);
}

inline std::string TextOf(const engine::Ref<engine::InputField>& f) { return f.get() ? f->text() : std::string(); }

inline void SetText(const engine::Ref<engine::Text>& t, std::string text) {
  if (engine::Text* p = t.get()) p->SetText(std::move(text));
}

// Locks a name input to the player's bank information, or opens it for typing when there is
// none; its background shows only while it can be typed.
inline void LockToBankInfo(const engine::Ref<engine::InputField>& field, const engine::Ref<engine::SceneObject>& back,
                           const std::string& bankInfo) {
  engine::InputField* f = field.get();
  if (!bankInfo.empty()) {
    if (f) {
      f->SetText(bankInfo);
      f->readOnly = true;
    }
    SetActive(back, false);
  } else {
    if (f) f->readOnly = false;
    SetActive(back, true);
  }
}

// A keypad's share of the keyboard: the digit keys, Backspace, Enter (confirm) and Escape
// (close). Returns whether the key was used.
template <class Panel>
bool KeypadKey(engine::Key key, Panel& panel, void (Panel::*digit)(const std::string&), void (Panel::*backspace)(),
               void (Panel::*confirm)(), void (Panel::*close)()) {
  using K = engine::Key;
  if (key >= K::Digit0 && key <= K::Digit9) {
    (panel.*digit)(std::string(1, static_cast<char>('0' + (static_cast<int>(key) - static_cast<int>(K::Digit0)))));
    return true;
  }
  void (Panel::*action)() = key == K::Backspace ? backspace : key == K::Enter ? confirm : key == K::Escape ? close : nullptr;
  if (!action) return false;
  (panel.*action)();
  return true;
}

}  // namespace money::kit
