#pragma once
// The modal alert of a scene: one panel with a text and an OK button. A screen shows either one
// of the numbered texts of AlertType or any text; the panel stays up until OK is pressed.
// Showing an alert while one is visible replaces its text (there is no queue).
//
// The component sits on an object that stays active (the panel itself is hidden between alerts),
// so AlertPanel::Instance() finds it while nothing is shown.

#include <string>

#include "core/UtilSingleton.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/components/Graphic.h"
#include "ui/AlertType.h"

class AlertPanel : public engine::Cloneable<AlertPanel, WebSockClient::UtilHalfSingleton<AlertPanel>> {
 public:
  engine::Ref<engine::SceneObject> m_AlertPanel;  // hidden until an alert is shown
  engine::Ref<engine::Text> m_AlertText;

  // The text of a numbered alert; any value outside LoginFail..VersionFail (None included) gives "".
  static std::string GetAlertTypeString(AlertType alert);

  void StartAlert(const std::string& str);
  // Shows the alert at once and keeps it until OK. Callers pass 1 to 3 as `delay`; the panel
  // has no use for it (nothing waits behind an alert).
  void StartAlert(float delay, AlertType type);
  // Shows the alert on another object instead: activates it and, when it carries a text element,
  // puts the alert's text there. An absent object is ignored.
  void StartAlertOtherObj(engine::SceneObject* obj, AlertType type);
  // Bound to the panel's OK button.
  void OnClick_AlertImageOk();

  void RemapReferences(const engine::CloneMap& map) override;
};
