/*
 * Implements controls that react to pointer and keyboard input: whether a control may be used, how
 * a button or toggle responds to a click, and how a one-line text field edits and draws its text.
 * The usability check gates presses, clicks and text changes. In the text field, typing, pasting
 * and deleting meet in one replace routine, which applies the content rules, stores the text,
 * refreshes the display and then notifies. Text is stored as UTF-8 but edited as decoded code
 * points, so caret and selection are code point indices. The display refresh is repeated each
 * frame and measures again only when its layout key changes.
 */
#include "engine/components/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/components/Graphic.h"
#include "engine/components/Layout.h"

namespace engine {

// The walk starts at the control's own object, so a CanvasGroup beside it counts as well as those
// on its ancestors. A disabled group is ignored.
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

// Sliding off while still holding gives Highlighted, not Pressed; sliding back gives Pressed
// again.
Button::State Button::state() const {
  if (!IsInteractable()) return State::Disabled;
  if (pressed() && hovered()) return State::Pressed;
  if (hovered() || pressed()) return State::Highlighted;
  return State::Normal;
}

// Runs every LateUpdate, so a colour set on a target from elsewhere lasts only until the next
// pass; change the look's colours instead.
void Button::ApplyLook() {
  const State s = state();
  for (const ButtonLook& look : looks) {
    Graphic* g = look.target.get();
    if (!g) continue;
    g->color = s == State::Disabled      ? look.disabled
               : s == State::Pressed     ? look.pressed
               : s == State::Highlighted ? look.highlighted
                                         : look.normal;
    // Without a pressed sprite the image keeps whatever sprite it has, and normalSprite is not
    // applied.
    if (auto* image = dynamic_cast<Image*>(g); image && look.pressedSprite) {
      image->sprite = s == State::Pressed ? look.pressedSprite : look.normalSprite;
    }
  }
}

// Hidden, then shown again later: it must not come back looking pressed or hovered, nor keep the
// disabled look it took while hidden for the frame it is shown in (OnEnable).
void Button::OnDisable() {
  // The base call clears the hover and press flags that ApplyLook reads through state(), so it has
  // to come first.
  Selectable::OnDisable();
  ApplyLook();
}

void Button::RemapReferences(const CloneMap& map) {
  for (ButtonLook& look : looks) look.target = map.Map(look.target);
}

// --- Toggle

void Toggle::SetIsOn(bool on) { Apply(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Apply(on, false); }

void Toggle::Apply(bool on, bool notify) {
  if (on && group && gameObject()) {
    // Switch the others of the group off first.
    for (Toggle* t : Engine::Current().scenes().FindObjectsOfType<Toggle>(true)) {
      // The nested call passes false and so skips this block, which keeps the recursion one level
      // deep. The others' change events run before this toggle's own state changes: when B
      // replaces A, A's listeners still see B off.
      if (t != this && t->group == group && t->m_IsOn) t->Apply(false, notify);
    }
  }
  const bool changed = m_IsOn != on;
  m_IsOn = on;
  // Set even when the value did not change, so the check mark is brought in line with m_IsOn. The
  // event comes last, so listeners read the new state.
  if (SceneObject* g = graphic.get()) g->SetActive(on);
  if (changed && notify) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (!IsInteractable()) return;
  // Clicking the lit toggle of such a group does nothing. This holds for clicks alone:
  // SetIsOn(false) from code still switches it off.
  if (m_IsOn && group && !group->allowSwitchOff) return;
  SetIsOn(!m_IsOn);
}

void Toggle::RemapReferences(const CloneMap& map) {
  group = map.Map(group);
  graphic = map.Map(graphic);
}

// --- InputField

namespace {

// Input beyond this is never looked at: no field holds that much, and a huge clipboard must not
// cost a huge decode.
constexpr size_t kMaxInsertBytes = 64 * 1024;

// Needs from <= s.size(), as substr throws beyond that, and from <= to, as the unsigned difference
// would wrap.
std::string Utf8Slice(const std::u32string& s, size_t from, size_t to) {
  return Utf8Encode(std::u32string_view(s).substr(from, to - from));
}

// Ctrl with an arrow: to the start of this or the previous word, or past the end of the next.
size_t WordBoundary(const std::u32string& s, size_t from, bool forward) {
  auto blank = [&](size_t i) { return s[i] == U' '; };
  size_t i = std::min(from, s.size());
  // With "ab  cd", going forward from 2 skips both blanks and the word and ends at 6; going back
  // from 4 ends at 0.
  if (forward) {
    while (i < s.size() && blank(i)) ++i;
    while (i < s.size() && !blank(i)) ++i;
  } else {
    while (i > 0 && blank(i - 1)) --i;
    while (i > 0 && !blank(i - 1)) --i;
  }
  return i;
}

}  // namespace

bool InputField::isFocused() const {
  Engine* e = Engine::CurrentOrNull();
  return e && e->input().focused() == this;
}

void InputField::SetText(std::string text) {
  // An equal text returns before the caret is touched, so writing the same value back keeps the
  // selection.
  if (text == m_Text) return;
  SetTextWithoutNotify(std::move(text));
  onValueChanged.Invoke(m_Text);
}

void InputField::SetTextWithoutNotify(std::string text) {
  const std::u32string before = Utf8Decode(m_Text), after = Utf8Decode(text);
  size_t sameTail = 0;
  while (sameTail < before.size() && sameTail < after.size() &&
         before[before.size() - 1 - sameTail] == after[after.size() - 1 - sameTail]) {
    ++sameTail;
  }
  // Example: "12a3" with the caret at 3 becomes "123". The shared tail is 1 long and the caret is
  // 1 from the end, so it lands at 3 - 1 = 2, still before the "3". A caret at the very end stays
  // at the end whatever the new text is.
  const size_t fromEnd = before.size() - std::min(m_Caret, before.size());
  m_Caret = sameTail >= fromEnd && fromEnd <= after.size() ? after.size() - fromEnd : std::min(m_Caret, after.size());
  m_Anchor = m_Caret;
  m_Text = std::move(text);
  RefreshDisplay();
}

std::string InputField::selectedText() const {
  const std::u32string chars = Utf8Decode(m_Text);
  const size_t a = std::min({m_Caret, m_Anchor, chars.size()}), b = std::min(std::max(m_Caret, m_Anchor), chars.size());
  return Utf8Slice(chars, a, b);
}

void InputField::SetCaret(size_t position, bool extend) {
  // The clamp lets callers pass a position past the end, as the Right key does with m_Caret + 1.
  m_Caret = std::min(position, Utf8Length(m_Text));
  if (!extend) m_Anchor = m_Caret;
  RestartBlink();
  RefreshDisplay();
}

void InputField::SelectAll() {
  m_Anchor = 0;
  m_Caret = Utf8Length(m_Text);
  RestartBlink();
  RefreshDisplay();
}

void InputField::SetComposition(std::string utf8) {
  m_Composition = readOnly ? std::string() : std::move(utf8);
  RefreshDisplay();
}

// `text` is the content with the replaced range already taken out, and `at` is where `c` would go,
// so a minus can be typed over a selection that contains the old one.
bool InputField::Accepts(char32_t c, const std::u32string& text, size_t at) const {
  if (c < 0x20 || c == 0x7f) return false;  // control characters never enter a field
  auto digit = c >= '0' && c <= '9';
  auto has = [&](char32_t x) { return text.find(x) != std::u32string::npos; };
  switch (contentType) {
    case ContentType::Standard:
    case ContentType::Password:
      return true;
    case ContentType::IntegerNumber:
      return digit || (c == '-' && at == 0 && !has('-'));
    case ContentType::Pin:
      return digit;
    case ContentType::DecimalNumber:
      return digit || (c == '-' && at == 0 && !has('-')) || (c == '.' && !has('.'));
    case ContentType::Alphanumeric:
      return digit || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    case ContentType::EmailAddress:
      return c < 0x80 && c != ' ';
  }
  return true;
}

// Typing, pasting and deleting all end here; deletion passes an empty `added`. The range is
// clamped to the text first.
bool InputField::Replace(size_t from, size_t to, std::u32string_view added) {
  std::u32string chars = Utf8Decode(m_Text);
  to = std::min(to, chars.size());
  from = std::min(from, to);
  std::u32string kept = chars.substr(0, from) + chars.substr(to);
  size_t at = from;
  for (char32_t c : added) {
    // The limit counts what is left after the selection is removed. With a limit of 5, pasting
    // "ABCD" over "ell" in "hello" starts from "ho", lets in A, B and C, and stops at "hABCo" with
    // the caret at 4.
    if (characterLimit > 0 && kept.size() >= static_cast<size_t>(characterLimit)) break;
    if (!Accepts(c, kept, at)) continue;
    if (onValidateInput) {
      // The callback sees the text as built so far, including characters accepted earlier in the
      // same paste. Its result is inserted without passing through Accepts again.
      c = onValidateInput(Utf8Encode(kept), at, c);
      if (c == 0) continue;
    }
    kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(at), c);
    ++at;
  }
  // Caret, text and display are all settled before the event fires, because a listener may call
  // SetText, which works out the new caret from the old one.
  m_Caret = m_Anchor = at;
  RestartBlink();
  // Typing "a" over a selected "a" collapses the selection but raises no event.
  if (kept == chars) {
    RefreshDisplay();
    return false;
  }
  m_Text = Utf8Encode(kept);
  RefreshDisplay();
  onValueChanged.Invoke(m_Text);
  return true;
}

void InputField::DeleteSelection() { Replace(std::min(m_Caret, m_Anchor), std::max(m_Caret, m_Anchor), {}); }

void InputField::TypeText(const std::string& utf8) {
  if (readOnly || !IsInteractable()) return;
  m_Composition.clear();
  const std::u32string added = Utf8Decode(utf8.substr(0, kMaxInsertBytes));
  Replace(std::min(m_Caret, m_Anchor), std::max(m_Caret, m_Anchor), added);
}

bool InputField::PressKey(Key key, KeyMods mods) {
  if (mods.alt) return false;
  const size_t length = Utf8Length(m_Text);
  const size_t low = std::min(m_Caret, m_Anchor), high = std::max(m_Caret, m_Anchor);
  // Gates only the keys that change text; moving, selecting and copying still work in a read-only
  // field.
  const bool editable = !readOnly && IsInteractable();
  const bool secret = IsSecret();  // shows no words: Ctrl with an arrow jumps over all of it
  switch (key) {
    case Key::Left:
      // A plain Left with a selection goes to its low edge. The test for 0 matters because m_Caret
      // is unsigned: subtracting would wrap, and SetCaret would clamp that to the end.
      if (mods.ctrl) SetCaret(secret ? 0 : WordBoundary(Utf8Decode(m_Text), m_Caret, false), mods.shift);
      else SetCaret(hasSelection() && !mods.shift ? low : (m_Caret > 0 ? m_Caret - 1 : 0), mods.shift);
      return true;
    case Key::Right:
      // With the anchor at 5 and the caret at 2, a plain Right goes to 5, not 3.
      if (mods.ctrl) SetCaret(secret ? length : WordBoundary(Utf8Decode(m_Text), m_Caret, true), mods.shift);
      else SetCaret(hasSelection() && !mods.shift ? high : m_Caret + 1, mods.shift);
      return true;
    case Key::Home:
      SetCaret(0, mods.shift);
      return true;
    case Key::End:
      SetCaret(length, mods.shift);
      return true;
    case Key::Backspace:
      // The key counts as used even when nothing can be deleted, so it does not reach the handlers
      // behind the field.
      if (editable) {
        if (hasSelection()) DeleteSelection();
        else if (m_Caret > 0) Replace(m_Caret - 1, m_Caret, {});
      }
      return true;
    case Key::Delete:
      if (mods.shift && !mods.ctrl) Cut();
      else if (editable && hasSelection()) DeleteSelection();
      else if (editable && m_Caret < length) Replace(m_Caret, m_Caret + 1, {});
      return true;
    case Key::Insert:
      if (mods.shift) Paste();
      else if (mods.ctrl) Copy();
      return true;
    case Key::A:
      if (mods.ctrl) SelectAll();
      return true;
    case Key::C:
      if (mods.ctrl) Copy();
      return true;
    case Key::X:
      if (mods.ctrl) Cut();
      return true;
    case Key::V:
      if (mods.ctrl) Paste();
      return true;
    // Passed on to the key handlers; PanelKeys, for one, uses Enter, Tab and Escape.
    case Key::Enter:
    case Key::Tab:
    case Key::Escape:
    case Key::Up:
    case Key::Down:
    case Key::PageUp:
    case Key::PageDown:
      return false;
    default:
      // Letters, digits and space belong to the text being typed, never to a shortcut of the
      // screen behind the field; other Ctrl combinations are the screen's.
      return !mods.ctrl;
  }
}

// A secret never leaves its field: copying or cutting a password does nothing.
void InputField::Copy() {
  // Returning on an empty selection keeps the clipboard's present content.
  if (IsSecret() || !hasSelection()) return;
  if (Engine* e = Engine::CurrentOrNull()) e->clipboard().SetText(selectedText());
}

void InputField::Cut() {
  // Everything is checked before Copy, so the clipboard does not change when the text cannot be
  // removed.
  if (IsSecret() || !hasSelection() || readOnly || !IsInteractable()) return;
  Copy();
  DeleteSelection();
}

void InputField::Paste() {
  Engine* e = Engine::CurrentOrNull();
  if (!e) return;
  // Going through TypeText applies the read-only check and the content rules; a line break in the
  // clipboard is dropped as a control character.
  TypeText(e->clipboard().GetText());
}

bool InputField::IsSecret() const { return contentType == ContentType::Password || contentType == ContentType::Pin; }

std::string InputField::Shown(const std::string& utf8) const {
  // One star per code point, not per byte, so an index into the shown string is also an index into
  // m_Text.
  return IsSecret() ? std::string(Utf8Length(utf8), '*') : utf8;
}

float InputField::Measure(const std::string& shown) const {
  const Text* t = textComponent.get();
  Engine* e = Engine::CurrentOrNull();
  if (!t || !e || shown.empty()) return 0;
  return e->textMetrics().Width(shown, t->fontSize, t->fontStyle == FontStyle::Bold);
}

size_t InputField::CharacterAt(Vec2 canvas) {
  Text* t = textComponent.get();
  if (!t || !t->gameObject()) return Utf8Length(m_Text);
  const SceneObject& o = *t->gameObject();
  // RefreshDisplay shifts the line object itself by the scroll, so measuring from the object's
  // left edge already takes scrolling into account.
  const float x = o.worldToLocal().Apply(canvas).x - o.rect().x;
  const std::u32string shown = Utf8Decode(Shown(m_Text));
  // Widths grow with the prefix: the first boundary at or past the point, or the one before it
  // when that is nearer.
  size_t lo = 0, hi = shown.size();
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (Measure(Utf8Slice(shown, 0, mid)) < x) lo = mid + 1;
    else hi = mid;
  }
  // Example with characters 10 wide and x = 24: the search stops at boundary 3 (30), but boundary
  // 2 (20) is 4 away against 6, so 2 is returned. A tie goes to the later boundary.
  if (lo > 0 && x - Measure(Utf8Slice(shown, 0, lo - 1)) < Measure(Utf8Slice(shown, 0, lo)) - x) return lo - 1;
  return lo;
}

void InputField::OnPointerDown(const PointerEvent& e) {
  if (!IsInteractable()) return;
  // Focus is set first, so the refresh inside SetCaret already sees the field as focused.
  Engine::Current().input().SetFocus(this);
  SetCaret(CharacterAt(e.position));
}

void InputField::OnPointerClick(const PointerEvent&) {
  if (IsInteractable() && !isFocused()) Engine::Current().input().SetFocus(this);
}

void InputField::OnDrag(const PointerEvent& e) {
  // Extending keeps the anchor that the press placed, which makes the drag a selection.
  if (IsInteractable() && isFocused()) SetCaret(CharacterAt(e.position), true);
}

// A hidden field cannot be typed into: it gives the keyboard up.
void InputField::OnDisable() {
  Selectable::OnDisable();
  m_Composition.clear();
  if (Engine* e = Engine::CurrentOrNull(); e && e->input().focused() == this) e->input().SetFocus(nullptr);
}

void InputField::RestartBlink() {
  if (Engine* e = Engine::CurrentOrNull()) m_BlinkStart = e->time();
}

bool InputField::caretShown() const {
  Engine* e = Engine::CurrentOrNull();
  if (!e || !isFocused() || hasSelection()) return false;
  // The lower bound keeps the fmod divisor above zero. With 0.5 s, the caret is shown at 0.2 s,
  // hidden at 0.7 s and shown again at 1.2 s.
  const double period = std::max(0.05, static_cast<double>(caretBlinkSeconds));
  return std::fmod(e->time() - m_BlinkStart, 2 * period) < period;
}

void InputField::RefreshDisplay() {
  const bool focused = isFocused();
  // Focus changes are noticed here by comparing with the last refresh; losing focus drops an
  // unfinished composition.
  if (focused != m_WasFocused) {
    m_WasFocused = focused;
    if (focused) RestartBlink();
    else m_Composition.clear();
  }
  // The composition shows at the caret, in place of any selection.
  const std::u32string chars = Utf8Decode(m_Text);
  const size_t low = std::min({m_Caret, m_Anchor, chars.size()}), high = std::min(std::max(m_Caret, m_Anchor), chars.size());
  const std::u32string composing = Utf8Decode(m_Composition);
  const bool composingNow = !composing.empty();
  std::u32string shown = Utf8Decode(Shown(m_Text));
  size_t caretAt = std::min(m_Caret, shown.size()), selFrom = low, selTo = high;
  if (composingNow) {
    const std::u32string marks = Utf8Decode(Shown(m_Composition));
    // Only the display changes: "abcd" with 1 to 3 selected and "XY" being composed shows "aXYd"
    // with the caret at 3, while m_Text stays "abcd".
    shown = shown.substr(0, low) + marks + shown.substr(high);
    caretAt = low + marks.size();
    selFrom = selTo = caretAt;
  }
  const std::string display = Utf8Encode(shown);

  Text* t = textComponent.get();
  if (t) t->text = display;
  if (Text* p = placeholder.get(); p && p->gameObject()) p->gameObject()->SetActive(m_Text.empty() && !composingNow);
  if (!t || !t->gameObject()) return;

  // Lay the line out in the text area: measured again only after a change.
  SceneObject& line = *t->gameObject();
  const SceneObject* area = line.parent();
  const float areaWidth = area ? area->rect().width : line.rect().width;
  // The block below is skipped while this key is unchanged, so a new input to the layout has to be
  // added here to take effect by itself.
  const std::string key = display + '\x01' + std::to_string(caretAt) + ':' + std::to_string(selFrom) + ':' +
                          std::to_string(selTo) + ':' + std::to_string(t->fontSize) + ':' + std::to_string(areaWidth);
  float selX0 = 0, selX1 = 0;
  if (key != m_LaidOut) {
    m_LaidOut = key;
    const float textWidth = Measure(display);
    m_CaretX = Measure(Utf8Slice(shown, 0, caretAt));
    // Keep the caret in view; never scroll past the end of the text.
    const float room = std::max(0.0f, areaWidth - caretWidth);
    // Example: area 100, caret width 3, caret at 120 gives room 97 and scroll 23, which is also
    // the limit for a text 120 wide. If the text shrinks to 50, the clamp brings the scroll back
    // to 0.
    if (m_CaretX - m_Scroll > room) m_Scroll = m_CaretX - room;
    if (m_CaretX < m_Scroll) m_Scroll = m_CaretX;
    m_Scroll = std::clamp(m_Scroll, 0.0f, std::max(0.0f, textWidth + caretWidth - areaWidth));
    // When the text sits directly under the field there is no separate text area, and the line
    // keeps its own placement.
    if (area && area != gameObject()) {
      line.SetAnchors({0, 0}, {0, 1});
      line.SetPivot({0, 0.5f});
      line.SetSizeDelta({std::max(areaWidth, textWidth + caretWidth), 0});
      line.SetAnchoredPosition({-m_Scroll, 0});
    }
    selX0 = Measure(Utf8Slice(shown, 0, selFrom));
    selX1 = Measure(Utf8Slice(shown, 0, selTo));
    if (Image* band = selection.get(); band && band->gameObject()) {
      SceneObject& b = *band->gameObject();
      b.SetAnchors({0, 0.5f}, {0, 0.5f});
      b.SetPivot({0, 0.5f});
      b.SetAnchoredPosition({selX0 - m_Scroll, 0});
      b.SetSizeDelta({selX1 - selX0, static_cast<float>(t->fontSize) * 1.2f});
    }
  }
  // Kept outside the block above because focus is not part of the key: the band must hide when
  // focus leaves even if nothing was measured.
  if (Image* band = selection.get(); band && band->gameObject()) band->gameObject()->SetActive(focused && selFrom != selTo);
  if (Image* bar = caret.get(); bar && bar->gameObject()) {
    SceneObject& c = *bar->gameObject();
    c.SetAnchors({0, 0.5f}, {0, 0.5f});
    c.SetPivot({0.5f, 0.5f});
    // The bar's pivot is its centre, so half its width is added to put its left edge at the caret
    // position.
    c.SetAnchoredPosition({m_CaretX - m_Scroll + caretWidth / 2, 0});
    c.SetSizeDelta({caretWidth, static_cast<float>(t->fontSize) * 1.15f});
    // While composing, the caret stays lit without blinking.
    c.SetActive(focused && (composingNow || caretShown()));
  }
}

void InputField::RemapReferences(const CloneMap& map) {
  textComponent = map.Map(textComponent);
  placeholder = map.Map(placeholder);
  caret = map.Map(caret);
  selection = map.Map(selection);
}

// --- UTF-8

std::u32string Utf8Decode(const std::string& s) {
  std::u32string out;
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length; a stray continuation byte gives 0 and is invalid.
    // For C3 A9, the lead leaves 3, and (3 << 6) | 0x29 is U+00E9.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1f) : len == 3 ? (b & 0x0f) : (b & 0x07);
    // Checked before the loop so that a sequence cut off at the end is not read past.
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
      // Only one byte is skipped, so decoding picks up at the next valid character: E2 82 followed
      // by "A" gives two U+FFFD and then "A".
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

// Expects valid code points, such as Utf8Decode returns, and does no checking itself. U+20AC takes
// the three-byte branch and becomes E2 82 AC.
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

// Counts by decoding, so an invalid byte counts as one character, in step with the indices used
// for editing. Each call costs a full decode.
size_t Utf8Length(const std::string& s) { return Utf8Decode(s).size(); }

}  // namespace engine
