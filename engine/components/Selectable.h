#pragma once
// Controls the player presses: buttons, toggles and text input fields.

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/EventSystem.h"
#include "engine/Ref.h"

namespace engine {

class Text;
class ToggleGroup;

class Selectable : public Behaviour, public PointerHandler {
 public:
  bool interactable = true;
  // Interactable, enabled, active, and no CanvasGroup above it turns interaction off.
  bool IsInteractable() const;
  bool BlocksPointer() const override { return enabled(); }
};

class Button : public Cloneable<Button, Selectable> {
 public:
  Event<> onClick;
  bool HandlesClick() const override { return true; }
  void OnPointerClick(const PointerEvent&) override;
  // What a click does: onClick when interactable. Returns whether it fired.
  bool Press();
};

class Toggle : public Cloneable<Toggle, Selectable> {
 public:
  Event<bool> onValueChanged;
  Ref<ToggleGroup> group;
  Ref<SceneObject> graphic;  // shown while on (the check mark)

  bool isOn() const { return m_IsOn; }
  void SetIsOn(bool on);                  // notifies on change
  void SetIsOnWithoutNotify(bool on);
  bool HandlesClick() const override { return true; }
  void OnPointerClick(const PointerEvent&) override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void Apply(bool on, bool notify);
  bool m_IsOn = false;
};

// Keeps at most one of its toggles on.
class ToggleGroup : public Cloneable<ToggleGroup, Behaviour> {
 public:
  bool allowSwitchOff = false;
};

class InputField : public Cloneable<InputField, Selectable> {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, EmailAddress, Password, Pin };

  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;  // in characters (code points); 0: no limit
  bool readOnly = false;
  Ref<Text> textComponent;  // shows the text (stars for a password)
  Ref<Text> placeholder;    // shown while empty
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  // Per typed character: return the character to insert, or 0 to refuse it.
  std::function<char32_t(const std::string& text, size_t charIndex, char32_t added)> onValidateInput;

  const std::string& text() const { return m_Text; }
  void SetText(std::string text);  // notifies on change; the content rules do not apply
  void SetTextWithoutNotify(std::string text);
  bool isFocused() const;

  // Keyboard input while focused (the event system calls these).
  void TypeText(const std::string& utf8);
  // Returns whether the field used the key; unused keys go on to the key handlers.
  bool PressKey(Key key, KeyMods mods = {});

  bool HandlesClick() const override { return true; }
  void OnPointerClick(const PointerEvent&) override;
  void LateUpdate() override { RefreshDisplay(); }
  void OnEnable() override { RefreshDisplay(); }
  void RemapReferences(const CloneMap& map) override;
  void RefreshDisplay();

 private:
  bool Accepts(char32_t c) const;
  std::string m_Text;
};

// UTF-8 helpers for input handling.
size_t Utf8Length(const std::string& s);
std::u32string Utf8Decode(const std::string& s);  // invalid bytes become U+FFFD
std::string Utf8Encode(std::u32string_view s);

}  // namespace engine
