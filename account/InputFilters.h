#pragma once
// The corrections the login and sign-up screens apply to their fields every frame, so typed and
// pasted text is put right as soon as it appears.

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Ref.h"
#include "engine/components/Graphic.h"
#include "engine/components/Selectable.h"

namespace account {

// Ids, names, bank data and nicknames: every character outside a-z, A-Z and 0-9 removed.
std::string RemoveSpecialCharacters(std::string_view str);

// Passwords: every "'" removed, each "<<" made "<", each ">>" made ">", every space removed
// (one pass, left to right; the next frame's pass takes what is left).
std::string FilterPassword(std::string_view str);

// FilterPassword repeated until the text no longer changes: what the field shows after a few frames.
std::string FilterPasswordFully(std::string_view str);

// Applies `filter` to an input field or a plain text and writes the result back only when it
// changed, so a field being typed in is left alone. A missing field is skipped.
template <class Field, class Filter>
void Correct(const engine::Ref<Field>& field, Filter filter) {
  Field* f = field.get();
  if (!f) return;
  const std::string& current = [&]() -> const std::string& {
    if constexpr (std::is_same_v<Field, engine::InputField>) return f->text();
    else return f->text;
  }();
  std::string fixed = filter(current);
  if (fixed != current) f->SetText(std::move(fixed));
}

}  // namespace account
