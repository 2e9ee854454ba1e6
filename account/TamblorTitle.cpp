/*
 * Drives the title screen's buttons and its two panels. A button opens a panel through ShowPanel,
 * the OK buttons hand over to the login or sign-up script, and the cancel buttons go through
 * ClosePanel. Both panels share one animation routine and the m_IsPopupAni flag, so opening or
 * closing stops whatever animation is running. The scripts are optional; without one, its panel
 * still opens and closes.
 */
#include "account/TamblorTitle.h"

#include <algorithm>

#include "account/LoginProc.h"
#include "account/SignUpProc.h"
#include "account/TitleFlags.h"
#include "engine/Engine.h"
#include "engine/components/Layout.h"
#include "engine/components/Selectable.h"
#include "ui/SoundMgr.h"

namespace {

constexpr float kPopupSeconds = 0.18f;
constexpr float kPopupStartScale = 0.9f;

void PlayClick() {
  if (SoundMgr* sound = SoundMgr::Instance()) sound->PlaySoundFx(SoundFXType::ButtonClick);
}

}  // namespace

// The note's text is copied to the screen before the shared string is cleared; the other order
// would always hide it.
void TamblorTitle::Start() {
  TitleFlags::m_sFirstNoticeView = false;
  object().engine().platform().SetKeepAwake(true);
  if (engine::Text* note = m_AutoLoginNote.get()) {
    note->SetText(TitleFlags::m_sAutoLoginNote);
    note->object().SetActive(!TitleFlags::m_sAutoLoginNote.empty());
  }
  TitleFlags::m_sAutoLoginNote.clear();  // said once; a later visit has its own reason or none
}

void TamblorTitle::OnClick_ExitGame() { object().engine().platform().Quit(); }

void TamblorTitle::OnClick_Login() {
  PlayClick();
  ShowPanel(m_LoginPanel);
  if (LoginProcBase* proc = m_LoginProc.get()) proc->PrepareFields();
}

// The fields are emptied before the panel appears, so old entries are not seen, and focus is set
// once the panel is active.
void TamblorTitle::OnClick_SignUp() {
  PlayClick();
  SignUpProc* proc = m_SignUpProc.get();
  if (proc) proc->InitInputField();
  ShowPanel(m_SignUpPanel);
  if (proc) proc->FocusFirstField();
}

void TamblorTitle::OnClick_LoginOK() {
  PlayClick();
  if (LoginProcBase* proc = m_LoginProc.get()) proc->TryLogin();
}

void TamblorTitle::OnClick_SignUpOK() {
  PlayClick();
  if (SignUpProc* proc = m_SignUpProc.get()) proc->RegistWork();
}

void TamblorTitle::OnClick_LoginCancel() {
  PlayClick();
  ClosePanel(m_LoginPanel);
}

// SignUpProc calls this as well after a successful registration.
void TamblorTitle::OnClick_SignUpCancel() {
  PlayClick();
  ClosePanel(m_SignUpPanel);
}

// A panel without a CanvasGroup appears at once, with no animation and m_IsPopupAni unchanged.
void TamblorTitle::ShowPanel(const engine::Ref<engine::SceneObject>& panel) {
  engine::SceneObject* p = panel.get();
  if (!p) return;
  p->SetActive(true);
  if (p->GetComponent<engine::CanvasGroup>()) {
    StopRoutine("PopupAni");
    StartRoutine(PopupAni(panel), "PopupAni");
  }
}

// Safe to call in the middle of the opening animation: fade and scale are put back to full, so the
// panel is not left half transparent or shrunk.
void TamblorTitle::ClosePanel(const engine::Ref<engine::SceneObject>& panel) {
  engine::SceneObject* p = panel.get();
  if (!p) return;
  StopRoutine("PopupAni");
  if (auto* group = p->GetComponent<engine::CanvasGroup>()) group->alpha = 1;
  if (engine::SceneObject* window = p->Find("Window")) window->SetLocalScale({1, 1, 1});
  p->SetActive(false);
  // A stopped routine never reaches its own last line, so the flag is reset here.
  m_IsPopupAni = false;
  for (engine::InputField* field : p->GetComponentsInChildren<engine::InputField>(true)) field->SetText("");
}

// Eases out over 0.18 s. At 0.09 s t is 0.5, eased is 1 - 0.25 = 0.75, so alpha is 0.75 and the
// window's scale 0.9 + 0.1 * 0.75 = 0.975.
engine::Routine TamblorTitle::PopupAni(engine::Ref<engine::SceneObject> panel) {
  m_IsPopupAni = true;
  float elapsed = 0;
  while (true) {
    // Fetched again every frame, because the panel may be gone after the wait.
    engine::SceneObject* p = panel.get();
    if (!p) break;
    const float t = std::min(elapsed / kPopupSeconds, 1.0f);
    const float eased = 1 - (1 - t) * (1 - t);
    if (auto* group = p->GetComponent<engine::CanvasGroup>()) group->alpha = eased;
    if (engine::SceneObject* window = p->Find("Window")) {
      const float s = kPopupStartScale + (1 - kPopupStartScale) * eased;
      window->SetLocalScale({s, s, 1});
    }
    // Checked after applying the values, and t is capped at 1, so the last step drawn is the full
    // size even when a long frame overshoots.
    if (t >= 1) break;
    co_await engine::NextFrame();
    elapsed += object().engine().deltaTime();
  }
  m_IsPopupAni = false;
}

void TamblorTitle::RemapReferences(const engine::CloneMap& map) {
  m_LoginPanel = map.Map(m_LoginPanel);
  m_SignUpPanel = map.Map(m_SignUpPanel);
  m_LoginProc = map.Map(m_LoginProc);
  m_SignUpProc = map.Map(m_SignUpProc);
  m_AutoLoginNote = map.Map(m_AutoLoginNote);
}
