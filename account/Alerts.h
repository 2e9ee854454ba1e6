#pragma once
// Alerts from the account screens: shown on the scene's alert panel, skipped when the scene has
// none.

#include <string>

#include "ui/AlertPanel.h"

namespace account {

inline void ShowAlert(float delay, AlertType type) {
  if (AlertPanel* panel = AlertPanel::Instance()) panel->StartAlert(delay, type);
}
inline void ShowAlert(const std::string& text) {
  if (AlertPanel* panel = AlertPanel::Instance()) panel->StartAlert(text);
}

// What the player is told about a field the client refuses before sending anything: the field
// is named, so they know which one to put right.
struct FieldTexts {
  const char* missing;
  const char* tooShort;  // for the fields with a minimum length
};
namespace fields {
inline constexpr FieldTexts kId{"Нэвтрэх нэрээ оруулна уу", "Нэвтрэх нэр хамгийн багадаа 5 тэмдэгт байх ёстой"};
inline constexpr FieldTexts kPassword{"Нууц үгээ оруулна уу", "Нууц үг хамгийн багадаа 5 тэмдэгт байх ёстой"};
inline constexpr FieldTexts kAccount{"Дансны дугаараа оруулна уу", ""};
inline constexpr FieldTexts kHolder{"Данс эзэмшигчийн нэрээ оруулна уу", ""};
inline constexpr FieldTexts kBank{"Банкны нэрээ оруулна уу", ""};
inline constexpr FieldTexts kNickname{"Хоч нэрээ оруулна уу", "Хоч нэр хамгийн багадаа 5 тэмдэгт байх ёстой"};
inline constexpr FieldTexts kPhone{"Утасны дугаараа оруулна уу", ""};
}  // namespace fields

}  // namespace account
