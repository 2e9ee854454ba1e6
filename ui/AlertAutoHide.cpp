/*
 * Update counts m_ShowTime down while the panel's own active flag is set; that flag is the only
 * record that an alert is up.
 */
#include "ui/AlertAutoHide.h"

#include "engine/Engine.h"

void AlertAutoHide::Awake() { Hide(); }

// A showTime of 0 or less still opens the panel, and the next Update closes it.
void AlertAutoHide::ShowAlert(const std::string& text, float showTime) {
  m_ShowTime = showTime;
  if (engine::Text* t = m_AlertText.get()) t->SetText(text);
  if (engine::SceneObject* panel = m_AlertPannel.get()) panel->SetActive(true);
}

void AlertAutoHide::OnClick_Hide() { Hide(); }

void AlertAutoHide::Update() {
  engine::SceneObject* panel = m_AlertPannel.get();
  if (!panel || !panel->activeSelf()) return;
  m_ShowTime -= engine::Time::deltaTime();
  if (m_ShowTime <= 0) Hide();
}

void AlertAutoHide::Hide() {
  if (engine::SceneObject* panel = m_AlertPannel.get()) panel->SetActive(false);
}

void AlertAutoHide::RemapReferences(const engine::CloneMap& map) {
  m_AlertPannel = map.Map(m_AlertPannel);
  m_AlertText = map.Map(m_AlertText);
}
