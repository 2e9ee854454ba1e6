#pragma once
// The title screen "1_Title": the title art with buttons to log in, sign up and leave, and the
// login and sign-up panels. Opening it clears the channel screen's notice flag, so the notice
// shows by itself again after the next login.

#include "core/UtilSingleton.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/components/Graphic.h"

class LoginProcBase;
class SignUpProc;

class TamblorTitle : public engine::Cloneable<TamblorTitle, WebSockClient::UtilHalfSingleton<TamblorTitle>> {
 public:
  engine::Ref<engine::SceneObject> m_LoginPanel;
  engine::Ref<engine::SceneObject> m_SignUpPanel;
  engine::Ref<LoginProcBase> m_LoginProc;  // LoginProc or LoginProc_Web; optional
  engine::Ref<SignUpProc> m_SignUpProc;    // optional
  bool m_IsPopupAni = false;               // true while a panel's opening animation runs
  // Optional: shows why the automatic login gave up (TitleFlags::m_sAutoLoginNote), once.
  engine::Ref<engine::Text> m_AutoLoginNote;

  void OnClick_ExitGame();
  void OnClick_Login();
  void OnClick_SignUp();
  void OnClick_LoginOK();
  void OnClick_SignUpOK();
  // Hide the panel and empty every input field in it.
  void OnClick_LoginCancel();
  void OnClick_SignUpCancel();

  void Start() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void ShowPanel(const engine::Ref<engine::SceneObject>& panel);
  void ClosePanel(const engine::Ref<engine::SceneObject>& panel);
  // A short fade and grow of a panel that carries a CanvasGroup.
  engine::Routine PopupAni(engine::Ref<engine::SceneObject> panel);
};
