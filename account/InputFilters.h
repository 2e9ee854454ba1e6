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

// What the fields take, said when one refuses a character.
inline const std::string kLatinOnlyText{"Зөвхөн латин үсэг (a-z, A-Z), тоо (0-9) бичнэ"};
inline const std::string kPasswordTakesText{"Нууц үгэнд хоосон зай, ' тэмдэгт орохгүй"};

// Applies `filter` to an input field or a plain text and writes the result back only when it
// changed, so a field being typed in is left alone. A missing field is skipped. True when
// something was taken out.
template <class Field, class Filter>
bool Correct(const engine::Ref<Field>& field, Filter filter) {
  Field* f = field.get();
  if (!f) return false;
  const std::string& current = [&]() -> const std::string& {
    if constexpr (std::is_same_v<Field, engine::InputField>) return f->text();
    else return f->text;
  }();
  std::string fixed = filter(current);
  if (fixed == current) return false;
  f->SetText(std::move(fixed));
  return true;
}

// The line of a form that says what a field takes, shown for a few seconds after the field
// refused a character (otherwise it would just vanish without a word).
class RefusalNote {
 public:
  static constexpr double ShowSeconds = 4.0;
  engine::Ref<engine::Text> text;  // optional

  void Show(const std::string& what, double now);
  // Hides the line once its time is up.
  void Update(double now);
  void Remap(const engine::CloneMap& map);

 private:
  double m_Until = -1;
};

}  // namespace account
