/*
 * Strips characters the account fields do not take and keeps a note about it on screen for a few
 * seconds. The filters are pure functions, which the screens run on their fields every frame
 * through Correct. The note shares one deadline, set by Show and checked by Update, so both need
 * times from the same clock.
 */
#include "account/InputFilters.h"

#include "engine/SceneObject.h"

namespace account {

namespace {

bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Text already written is not scanned again, so turning "<<" into "<" makes "<<<" into "<<".
// `from` must not be empty, or i would never advance.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    if (s.substr(i, from.size()) == from) {
      out += to;
      i += from.size();
    } else {
      out += s[i++];
    }
  }
  return out;
}

}  // namespace

std::string RemoveSpecialCharacters(std::string_view str) {
  // Every byte of a multi-byte UTF-8 character is outside ASCII, so dropping bytes drops whole
  // characters.
  std::string out;
  out.reserve(str.size());
  for (char c : str) {
    if (IsAsciiAlnum(c)) out += c;
  }
  return out;
}

std::string FilterPassword(std::string_view str) {
  std::string s = ReplaceAll(str, "'", "");
  s = ReplaceAll(s, "<<", "<");
  s = ReplaceAll(s, ">>", ">");
  return ReplaceAll(s, " ", "");
}

// Each change shortens the text, so the loop ends: "< <" becomes "<<", then "<".
std::string FilterPasswordFully(std::string_view str) {
  std::string current(str);
  for (;;) {
    std::string next = FilterPassword(current);
    if (next == current) return current;
    current = std::move(next);
  }
}

void RefusalNote::Show(const std::string& what, double now) {
  engine::Text* t = text.get();
  if (!t) return;
  t->SetText(what);
  t->object().SetActive(true);
  m_Until = now + ShowSeconds;
}

void RefusalNote::Remap(const engine::CloneMap& map) { text = map.Map(text); }

void RefusalNote::Update(double now) {
  engine::Text* t = text.get();
  // A negative m_Until means no line is waiting to be hidden.
  if (!t || m_Until < 0 || now < m_Until) return;
  t->object().SetActive(false);
  m_Until = -1;
}

}  // namespace account
