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

}  // namespace account
