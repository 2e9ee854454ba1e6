// The title scene "1_Title": the game's emblem over the felt with three buttons (log in, sign
// up, leave), the login panel, the sign-up panel with its two result pop-ups, and the alert.
//
// Paths, for automation:
//   Canvas/Menu/Login, Canvas/Menu/SignUp, Canvas/Menu/ExitGame            buttons
//   Canvas/LoginPanel                                                      the login panel
//   Canvas/LoginPanel/Window/{UserID,Password}                             input fields
//   Canvas/LoginPanel/Window/{LoginOK,LoginCancel}                         buttons
//   Canvas/LoginPanel/Window/FieldNote                                     what a field takes (after a refusal)
//   Canvas/LoginPanel/LoadingPanel                                         shown while logging in
//   Canvas/SignUpPanel                                                     the sign-up panel
//   Canvas/SignUpPanel/Window/{UserID,Password,PasswordConfirm,UserNickName,
//                              Bankname,Account,UserName,HP}               input fields
//   Canvas/SignUpPanel/Window/{SignUpOK,SignUpCancel}                      buttons
//   Canvas/SignUpPanel/Window/FieldNote                                    what a field takes (after a refusal)
//   Canvas/SignUpSuccPop/Window/SuccPopOk, Canvas/SignUpFailPop/Window/FailPopOk
//   Canvas/Alert/AlertPanel/Window/{AlertText,OkButton}
//   Canvas/Scripts                                 TamblorTitle, LoginProc, SignUpProc, SoundMgr
//   Canvas/AutoLoginNote                           why the automatic login gave up (when it did)

#include <string>

#include "account/LoginProc.h"
#include "account/SignUpProc.h"
#include "account/TamblorTitle.h"
#include "art/Art.h"
#include "engine/Engine.h"
#include "engine/components/Layout.h"
#include "engine/components/Selectable.h"
#include "scenes/Build.h"
#include "scenes/IntroLogo.h"
#include "scenes/TitleLayout.h"
#include "scenes/Menu.h"
#include "scenes/Scenes.h"
#include "scenes/Widgets.h"
#include "ui/AlertPanel.h"
#include "ui/SoundMgr.h"
#include "ui/UiBuilders.h"

namespace scenes {

namespace {

using namespace menu;

using engine::Color;
using engine::InputField;
using engine::SceneObject;
using engine::TextAnchor;
using engine::Vec2;
namespace L = title_layout;

// The panel shown over the login window while a login is in progress.
SceneObject& LoadingPanel(SceneObject& panel) {
  // Built as a child of the whole panel, not of the dialog window, so its dark layer stretches
  // across the panel. The backing, spinner and text are its children, and switching this one
  // object shows or hides them together.
  SceneObject& loading = AddStretched(panel, "LoadingPanel");
  loading.AddComponent<engine::Image>().color = Color{0, 0, 0, 0.55f};
  AddSliced(loading, "Back", art::names::kPanel, L::kLoadingBack.center, L::kLoadingBack.size);
  AddImage(loading, "Spinner", art::names::kSpinner, L::kLoadingSpinner.center, L::kLoadingSpinner.size,
           Color::Hex(0xf3d27a, 0.95f))
      .object()
      .AddComponent<StepSpinner>();
  Label(loading, "Text", "Нэвтэрч байна…", L::kLoadingText.center, L::kLoadingText.size, {44, true, kCream});
  // Starts inactive, as no login is running when the scene is built.
  loading.SetActive(false);
  return loading;
}

// Says what a field takes after it refused a character; hidden until then.
engine::Text& RefusalLine(SceneObject& window, float y) {
  // Created empty, because the text depends on which field refuses input. The caller hands the
  // returned line to its own m_RefusalNote, so login and sign-up each have a separate one.
  engine::Text& line = Label(window, "FieldNote", "", {0, y}, L::kFieldNote, {30, false, kGold});
  line.object().SetActive(false);
  return line;
}

// Connects the three buttons straight to TamblorTitle's handlers and keeps no reference to them,
// so later code has to find them by their object names.
void BuildMenu(SceneObject& canvas, TamblorTitle& title) {
  SceneObject& menu = AddObject(canvas, "Menu", L::kMenu.center, L::kMenu.size);
  Label(menu, "Welcome", "Тавтай морилно уу!", L::kWelcome.center, L::kWelcome.size, {40, false, kSoft});
  Wire(GoldButton(menu, "Login", "Нэвтрэх", L::kLoginButton.center, L::kLoginButton.size, 72), title,
       &TamblorTitle::OnClick_Login);
  Wire(PillButton(menu, "SignUp", "Бүртгүүлэх", L::kSignUpButton.center, L::kSignUpButton.size, 54), title,
       &TamblorTitle::OnClick_SignUp);
  Wire(PillButton(menu, "ExitGame", "Гарах", L::kExitButton.center, L::kExitButton.size, 40), title,
       &TamblorTitle::OnClick_ExitGame);
}

// Fills LoginProc with the fields, the note and the loading panel, while the buttons go to
// TamblorTitle. Input is thus read in one component and the clicks arrive in the other. Returns
// the outer panel for the title to show and hide.
SceneObject& BuildLoginPanel(SceneObject& canvas, TamblorTitle& title, LoginProc& login) {
  SceneObject& window = Dialog(canvas, "LoginPanel", "Нэвтрэх", L::kLoginWindow.center, L::kLoginWindow.size);
  login.m_UserID = &TextField(window, "UserID", "Нэвтрэх нэр", "Латин үсэг, тоо", L::kLoginIdY);
  login.m_Password =
      &TextField(window, "Password", "Нууц үг", "Хоосон зайгүй", L::kLoginPasswordY, InputField::ContentType::Password);
  login.m_RefusalNote.text = &RefusalLine(window, L::kLoginNoteY);
  const ButtonPairObjects buttons = ButtonPair(window, "LoginOK", "Нэвтрэх", "LoginCancel", "Болих", L::kLoginButtonsY);
  Wire(buttons.ok, title, &TamblorTitle::OnClick_LoginOK);
  Wire(buttons.cancel, title, &TamblorTitle::OnClick_LoginCancel);
  // Hands the dialog's keys the same two button objects that were wired above, so keyboard and
  // pointer share one pair of handlers.
  DialogKeys(window, &buttons.ok, &buttons.cancel);
  // Dialog returns the inner window, and its parent is the panel that carries the name
  // "LoginPanel". The loading panel is added there after the window, as its later sibling.
  SceneObject& panel = *window.parent();
  login.m_LoadingPanel = &LoadingPanel(panel);
  return panel;
}

// Same split as the login panel: SignUpProc receives the eight fields and the note, TamblorTitle
// the clicks. The result pop-ups are built separately.
SceneObject& BuildSignUpPanel(SceneObject& canvas, TamblorTitle& title, SignUpProc& signUp) {
  SceneObject& window =
      Dialog(canvas, "SignUpPanel", "Бүртгүүлэх", L::kSignUpTallWindow.center, L::kSignUpTallWindow.size);
  using Type = InputField::ContentType;
  float y = L::kSignUpFirstY;
  // Returns the current height and then moves y one step down, so the order of the calls below is
  // the order on screen. The first field gets kSignUpFirstY and the third kSignUpFirstY - 2 *
  // kSignUpTallStep. A field inserted between them shifts all later ones, but not the note or the
  // buttons, which have fixed heights.
  auto next = [&y] {
    const float at = y;
    y -= L::kSignUpTallStep;
    return at;
  };
  // The hints are only text; nothing here enforces the length or characters they mention, so they
  // have to be kept in step with the checks made on the input.
  signUp.m_UserID = &TextField(window, "UserID", "Нэвтрэх нэр", "Латин үсэг, тоо; 5-аас дээш", next());
  signUp.m_Password = &TextField(window, "Password", "Нууц үг", "5-аас дээш тэмдэгт, хоосон зайгүй", next(),
                                 Type::Password);
  // Takes the password content type like the field above it, so that the repeated entry is treated
  // the same way as the first.
  signUp.m_PasswordConfirm = &TextField(window, "PasswordConfirm", "Нууц үг давтах", "Нууц үгээ дахин оруулна уу",
                                        next(), Type::Password);
  signUp.m_UserNickName = &TextField(window, "UserNickName", "Хоч нэр", "Латин үсэг, тоо; 5-аас дээш", next());
  signUp.m_Bankname = &TextField(window, "Bankname", "Банкны нэр", "Латин үсэг, тоо", next());
  signUp.m_Account = &TextField(window, "Account", "Дансны дугаар", "Латин үсэг, тоо", next());
  signUp.m_UserName = &TextField(window, "UserName", "Данс эзэмшигчийн нэр", "Латин үсэг, тоо", next());
  signUp.m_HP = &TextField(window, "HP", "Утасны дугаар", "Жишээ нь 99112233", next());
  signUp.m_RefusalNote.text = &RefusalLine(window, L::kSignUpNoteY);
  // Passes its own face size and a text size of 42, which the login pair leaves at their defaults;
  // the tall window has its own button height too.
  const ButtonPairObjects buttons =
      ButtonPair(window, "SignUpOK", "Бүртгүүлэх", "SignUpCancel", "Болих", L::kSignUpTallButtonsY, L::kSignUpPairFace, 42);
  Wire(buttons.ok, title, &TamblorTitle::OnClick_SignUpOK);
  Wire(buttons.cancel, title, &TamblorTitle::OnClick_SignUpCancel);
  DialogKeys(window, &buttons.ok, &buttons.cancel);
  return *window.parent();
}

// A small pop-up with one text and an OK button.
SceneObject& ResultPop(SceneObject& canvas, std::string name, AlertType text, std::string okName, SignUpProc& signUp,
                       void (SignUpProc::*onOk)()) {
  // One builder serves both outcomes: the caller supplies the object names, the message and the
  // member function for OK. The name is moved into the dialog and must not be read afterwards.
  SceneObject& window = Dialog(canvas, std::move(name), "Бүртгэл", L::kResultWindow.center, L::kResultWindow.size);
  // Takes the wording from the alert panel's table by AlertType, so a message has one source
  // whichever window shows it.
  Label(window, "Text", AlertPanel::GetAlertTypeString(text), L::kResultText.center, L::kResultText.size,
        {46, false, kCream});
  // Wire gives back the button's object, which is kept because DialogKeys below needs it.
  SceneObject& ok =
      Wire(GoldButton(window, std::move(okName), "OK", L::kResultOk.center, L::kResultOk.size, 52), signUp, onOk);
  // There is no cancel button, so OK fills both roles and either key action ends in onOk.
  DialogKeys(window, &ok, &ok);
  return *window.parent();
}

}  // namespace

// Builds the scene from back to front. The script components are created before the panels because
// the panel builders write references into them, and the title in turn receives the finished
// panels.
void BuildTitle(engine::Scene& scene) {
  SceneObject& canvas = MakeCanvas(scene);
  AddStretched(canvas, "Background").AddComponent<engine::Image>().sprite =
      scene.engine().sprites().Get(art::names::kBackground);
  AddImage(canvas, "Glow", art::names::kGlow, L::kGlow.center, L::kGlow.size, Color::Hex(0xb6ffd2, 0.2f));

  // An empty object of no size that only carries the components. It is separate from the panels,
  // so hiding a panel does not disable the scripts that control it.
  SceneObject& scripts = AddObject(canvas, "Scripts", {0, 0}, {0, 0});
  TamblorTitle& title = scripts.AddComponent<TamblorTitle>();
  LoginProc& login = scripts.AddComponent<LoginProc>();
  SignUpProc& signUp = scripts.AddComponent<SignUpProc>();
  scripts.AddComponent<SoundMgr>();
  // The title gets both procedures because the OK and cancel buttons of both dialogs are wired to
  // it.
  title.m_LoginProc = &login;
  title.m_SignUpProc = &signUp;

  BuildLogo(canvas, L::kLogoAt);
  BuildMenu(canvas, title);
  engine::Text& note =
      AddText(canvas, "AutoLoginNote", "", L::kAutoLoginNote.center, L::kAutoLoginNote.size, {34, false, kGold});
  // Hidden and empty until there is something to report; the title holds the reference that lets
  // it fill the line in.
  note.object().SetActive(false);
  title.m_AutoLoginNote = &note;

  BuildVersionText(canvas, "v" + scene.engine().platform().applicationVersion());

  // What is stored are the outer panels, not the windows inside them, so switching one also covers
  // its backdrop and, for the login, the loading panel.
  title.m_LoginPanel = &BuildLoginPanel(canvas, title, login);
  title.m_SignUpPanel = &BuildSignUpPanel(canvas, title, signUp);
  // The pop-ups belong to SignUpProc, not the title, because that component also holds the
  // handlers for their OK buttons.
  signUp.m_SignUpSuccPop = &ResultPop(canvas, "SignUpSuccPop", AlertType::SignUpSucc, "SuccPopOk", signUp,
                                      &SignUpProc::OnClick_SuccPopOk);
  signUp.m_SignUpFailPop = &ResultPop(canvas, "SignUpFailPop", AlertType::SignUpFail, "FailPopOk", signUp,
                                      &SignUpProc::OnClick_FailPopOk);

  // Added after every panel and pop-up, since an alert may have to appear while one of them is
  // open.
  ui::BuildAlertPanel(canvas);
  // Stays last, so that the canvas is complete when the wide arrangement is registered for it;
  // objects added later would not be there yet.
  engine::UseLayouts(canvas, title_layout::Wide());
}

}  // namespace scenes
