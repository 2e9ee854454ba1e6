#include "engine/components/Selectable.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/components/Graphic.h"
#include "engine/components/Layout.h"

namespace engine {

bool Selectable::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  for (const SceneObject* o = gameObject(); o; o = o->parent()) {
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
      if (g->enabled() && !g->interactable) return false;
    }
  }
  return true;
}

// --- Button

void Button::OnPointerClick(const PointerEvent&) { Press(); }

bool Button::Press() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

// --- Toggle

void Toggle::SetIsOn(bool on) { Apply(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Apply(on, false); }

void Toggle::Apply(bool on, bool notify) {
  if (on && group && gameObject()) {
    // Switch the others of the group off first.
    for (Toggle* t : Engine::Current().scenes().FindObjectsOfType<Toggle>(true)) {
      if (t != this && t->group == group && t->m_IsOn) t->Apply(false, notify);
    }
  }
  const bool changed = m_IsOn != on;
  m_IsOn = on;
  if (SceneObject* g = graphic.get()) g->SetActive(on);
  if (changed && notify) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (!IsInteractable()) return;
  if (m_IsOn && group && !group->allowSwitchOff) return;
  SetIsOn(!m_IsOn);
}

void Toggle::RemapReferences(const CloneMap& map) {
  group = map.Map(group);
  graphic = map.Map(graphic);
}

// --- InputField

bool InputField::isFocused() const {
  Engine* e = Engine::CurrentOrNull();
  return e && e->input().focused() == this;
}

void InputField::SetText(std::string text) {
  if (text == m_Text) return;
  m_Text = std::move(text);
  RefreshDisplay();
  onValueChanged.Invoke(m_Text);
}

void InputField::SetTextWithoutNotify(std::string text) {
  m_Text = std::move(text);
  RefreshDisplay();
}

bool InputField::Accepts(char32_t c) const {
  if (c < 0x20 || c == 0x7f) return false;  // control characters never enter a field
  auto digit = c >= '0' && c <= '9';
  switch (contentType) {
    case ContentType::Standard:
    case ContentType::Password:
      return true;
    case ContentType::IntegerNumber:
      return digit || (c == '-' && m_Text.empty());
    case ContentType::Pin:
      return digit;
    case ContentType::DecimalNumber:
      return digit || (c == '-' && m_Text.empty()) || (c == '.' && m_Text.find('.') == std::string::npos);
    case ContentType::Alphanumeric:
      return digit || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    case ContentType::EmailAddress:
      return c < 0x80 && c != ' ';
  }
  return true;
}

void InputField::TypeText(const std::string& utf8) {
  if (readOnly || !IsInteractable()) return;
  std::u32string current = Utf8Decode(m_Text);
  bool changed = false;
  for (char32_t c : Utf8Decode(utf8)) {
    if (characterLimit > 0 && current.size() >= static_cast<size_t>(characterLimit)) break;
    if (!Accepts(c)) continue;
    if (onValidateInput) {
      c = onValidateInput(m_Text, current.size(), c);
      if (c == 0) continue;
    }
    current.push_back(c);
    m_Text = Utf8Encode(current);
    changed = true;
  }
  if (changed) {
    RefreshDisplay();
    onValueChanged.Invoke(m_Text);
  }
}

bool InputField::PressKey(Key key, KeyMods /*mods*/) {
  switch (key) {
    case Key::Backspace: {
      if (readOnly || m_Text.empty()) return true;
      std::u32string current = Utf8Decode(m_Text);
      current.pop_back();
      SetText(Utf8Encode(current));
      return true;
    }
    case Key::Enter:
    case Key::Tab:
    case Key::Escape:
      onEndEdit.Invoke(m_Text);
      if (Engine* e = Engine::CurrentOrNull(); e && e->input().focused() == this) e->input().SetFocus(nullptr);
      return true;
    case Key::Up:
    case Key::Down:
    case Key::PageUp:
    case Key::PageDown:
      return false;
    default:
      // Letters, digits, space and the editing keys belong to the text being typed, never to a
      // shortcut of the screen behind the field.
      return true;
  }
}

void InputField::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) Engine::Current().input().SetFocus(this);
}

void InputField::RefreshDisplay() {
  if (Text* t = textComponent.get()) {
    t->text = contentType == ContentType::Password || contentType == ContentType::Pin
                  ? std::string(Utf8Length(m_Text), '*')
                  : m_Text;
  }
  if (Text* p = placeholder.get(); p && p->gameObject()) p->gameObject()->SetActive(m_Text.empty());
}

void InputField::RemapReferences(const CloneMap& map) {
  textComponent = map.Map(textComponent);
  placeholder = map.Map(placeholder);
}

// --- UTF-8

std::u32string Utf8Decode(const std::string& s) {
  std::u32string out;
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1f) : len == 3 ? (b & 0x0f) : (b & 0x07);
    bool ok = len > 0 && i + len <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c >> 6) != 2) ok = false;
      cp = (cp << 6) | (c & 0x3f);
    }
    // Overlong forms, surrogates and values past U+10FFFF are invalid too.
    if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
               cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) {
      ok = false;
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

std::string Utf8Encode(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    }
  }
  return out;
}

size_t Utf8Length(const std::string& s) { return Utf8Decode(s).size(); }

}  // namespace engine
