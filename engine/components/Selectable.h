#pragma once
// Controls the player presses: buttons, toggles and text input fields.

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/EventSystem.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/components/Graphic.h"

namespace engine {

class Text;
class ToggleGroup;

class Selectable : public Behaviour, public PointerHandler {
 public:
  bool interactable = true;
  // Interactable, enabled, active, and no CanvasGroup above it turns interaction off.
  bool IsInteractable() const;
  bool BlocksPointer() const override { return enabled(); }

  // The pointer's relation to the control, kept by the event system: over it (a mouse without a
  // press, or a finger while down), and held down on it.
  bool hovered() const { return m_Hovered; }
  bool pressed() const { return m_Pressed; }
  void SetPointerState(bool hovered, bool pressed) {
    m_Hovered = hovered;
    m_Pressed = pressed;
  }
  void OnDisable() override { SetPointerState(false, false); }

 private:
  bool m_Hovered = false;
  bool m_Pressed = false;
};

// What a graphic of a button looks like in each state: the colour it is given, and for an image
// with a pressed sprite, that sprite while pressed (`normalSprite` otherwise).
struct ButtonLook {
  Ref<Graphic> target;
  Color normal, highlighted, pressed, disabled;
  Sprite normalSprite, pressedSprite;
};

class Button : public Cloneable<Button, Selectable> {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  Event<> onClick;
  // Graphics that follow the button's state (none: the button never changes its look).
  std::vector<ButtonLook> looks;

  bool HandlesClick() const override { return true; }
  void OnPointerClick(const PointerEvent&) override;
  // What a click does: onClick when interactable. Returns whether it fired.
  bool Press();
  // Disabled when not interactable; pressed while held with the pointer still over it.
  State state() const;
  void LateUpdate() override { ApplyLook(); }
  void OnEnable() override { ApplyLook(); }
  void OnDisable() override;
  void RemapReferences(const CloneMap& map) override;
  void ApplyLook();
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

// A one-line text field: a caret that blinks while focused, placed by a click, selection by
// drag and Shift with the arrows (Ctrl with an arrow: by words), the editing keys, the clipboard (Ctrl+A/C/X/V, Shift+Insert,
// Ctrl+Insert), text composed by an input method shown at the caret. Its text is laid out inside
// the parent of `textComponent` (the text area, clipped by a Mask there) and scrolled so the
// caret stays in view. Positions are in characters (code points).
class InputField : public Cloneable<InputField, Selectable> {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, EmailAddress, Password, Pin };

  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;  // in characters (code points); 0: no limit
  bool readOnly = false;
  Ref<Text> textComponent;  // shows the text (stars for a password)
  Ref<Text> placeholder;    // shown while empty
  Ref<Image> caret;         // optional: a thin bar the field places at the caret
  Ref<Image> selection;     // optional: the band behind the selected text
  float caretWidth = 3;
  float caretBlinkSeconds = 0.5f;  // shown, then hidden, for this long each
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  // Per typed character: return the character to insert, or 0 to refuse it.
  std::function<char32_t(const std::string& text, size_t charIndex, char32_t added)> onValidateInput;

  const std::string& text() const { return m_Text; }
  // Notifies on change; the content rules do not apply. The caret keeps its place counted from
  // the end when only text before it changed (a filter taking out a typed character).
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  bool isFocused() const;

  size_t caretPosition() const { return m_Caret; }
  size_t selectionAnchor() const { return m_Anchor; }
  bool hasSelection() const { return m_Caret != m_Anchor; }
  std::string selectedText() const;
  // Moves the caret; `extend` keeps the anchor, so the selection grows or shrinks.
  void SetCaret(size_t position, bool extend = false);
  void SelectAll();
  // What an input method is composing: shown at the caret, not yet part of the text.
  const std::string& composition() const { return m_Composition; }
  void SetComposition(std::string utf8);

  // Keyboard input while focused (the event system calls these). Typed and pasted text goes
  // through the same rules: control characters never, the content type, onValidateInput, the
  // character limit; it replaces the selection.
  void TypeText(const std::string& utf8);
  // Returns whether the field used the key; unused keys go on to the key handlers.
  bool PressKey(Key key, KeyMods mods = {});
  void Copy();
  void Cut();
  void Paste();

  // The character boundary nearest a canvas point, along the text's line.
  size_t CharacterAt(Vec2 canvas);
  // Where the text starts left of the text area (pixels scrolled), and the caret's x in the area.
  float scrollOffset() const { return m_Scroll; }
  float caretX() const { return m_CaretX - m_Scroll; }
  bool caretShown() const;

  bool HandlesPointerDown() const override { return true; }
  bool HandlesClick() const override { return true; }
  bool HandlesDrag() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent&) override;
  void OnBeginDrag(const PointerEvent& e) override { OnDrag(e); }
  void OnDrag(const PointerEvent& e) override;
  void LateUpdate() override { RefreshDisplay(); }
  void OnEnable() override { RefreshDisplay(); }
  void OnDisable() override;
  void RemapReferences(const CloneMap& map) override;
  void RefreshDisplay();

 private:
  bool Accepts(char32_t c, const std::u32string& text, size_t at) const;
  // Replaces characters [from, to) with what the rules let in of `added`; returns whether the text changed.
  bool Replace(size_t from, size_t to, std::u32string_view added);
  void DeleteSelection();
  bool IsSecret() const;  // a password or PIN: shown as stars, never copied
  std::string Shown(const std::string& utf8) const;  // stars for a secret field
  float Measure(const std::string& shown) const;
  void RestartBlink();

  std::string m_Text;
  size_t m_Caret = 0, m_Anchor = 0;
  std::string m_Composition;
  double m_BlinkStart = 0;
  bool m_WasFocused = false;
  float m_Scroll = 0, m_CaretX = 0;
  std::string m_LaidOut;  // what was measured last, to measure only after a change
};

// UTF-8 helpers for input handling.
size_t Utf8Length(const std::string& s);
std::u32string Utf8Decode(const std::string& s);  // invalid bytes become U+FFFD
std::string Utf8Encode(std::u32string_view s);

}  // namespace engine
