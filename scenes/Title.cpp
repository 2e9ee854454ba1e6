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

// The panel shown over the login window while a login is in progress.
SceneObject& LoadingPanel(SceneObject& panel) {
  SceneObject& loading = AddStretched(panel, "LoadingPanel");
  loading.AddComponent<engine::Image>().color = Color{0, 0, 0, 0.55f};
  AddSliced(loading, "Back", art::names::kPanel, {0, 80}, {560, 380});
  AddImage(loading, "Spinner", art::names::kSpinner, {0, 150}, {120, 120}, Color::Hex(0xf3d27a, 0.95f))
      .object()
      .AddComponent<StepSpinner>();
  Label(loading, "Text", "Нэвтэрч байна…", {0, 10}, {480, 70}, {44, true, kCream});
  loading.SetActive(false);
  return loading;
}

// Says what a field takes after it refused a character; hidden until then.
engine::Text& RefusalLine(SceneObject& window, float y) {
  engine::Text& line = Label(window, "FieldNote", "", {0, y}, {820, 50}, {30, false, kGold});
  line.object().SetActive(false);
  return line;
}

void BuildLogo(SceneObject& canvas) {
  SceneObject& logo = AddObject(canvas, "Logo", {0, 420}, {940, 840});
  AddImage(logo, "Emblem", art::names::kIntroEmblem, {0, 170}, {720, 600});
  SceneObject& banner = AddImage(logo, "Banner", art::names::kIntroBanner, {0, -170}, {940, 230}).object();
  AddText(banner, "TitleShadow", "Tamblor", {0, 5}, {760, 160}, {118, true, Color::Hex(0x2a0006, 0.6f)});
  AddText(banner, "Title", "Tamblor", {0, 12}, {760, 160}, {118, true, kCream});
  AddText(logo, "Subtitle", "ТЕХАС ХОЛДЕМ ПОКЕР", {0, -340}, {900, 60}, {42, true, kGold});
  AddImage(logo, "DividerLeft", "", {-300, -390}, {260, 3}, Color::Hex(0xf3d27a, 0.45f));
  AddImage(logo, "DividerRight", "", {300, -390}, {260, 3}, Color::Hex(0xf3d27a, 0.45f));
  AddImage(logo, "DividerDot", art::names::kDot, {0, -390}, {14, 14}, Color::Hex(0xf3d27a, 0.8f));
}

void BuildMenu(SceneObject& canvas, TamblorTitle& title) {
  SceneObject& menu = AddObject(canvas, "Menu", {0, -430}, {900, 560});
  Label(menu, "Welcome", "Тавтай морилно уу!", {0, 230}, {860, 60}, {40, false, kSoft});
  Wire(GoldButton(menu, "Login", "Нэвтрэх", {0, 90}, {820, 190}, 72), title, &TamblorTitle::OnClick_Login);
  Wire(PillButton(menu, "SignUp", "Бүртгүүлэх", {0, -95}, {820, 150}, 54), title, &TamblorTitle::OnClick_SignUp);
  Wire(PillButton(menu, "ExitGame", "Гарах", {0, -245}, {380, 100}, 40), title, &TamblorTitle::OnClick_ExitGame);
}

SceneObject& BuildLoginPanel(SceneObject& canvas, TamblorTitle& title, LoginProc& login) {
  SceneObject& window = Dialog(canvas, "LoginPanel", "Нэвтрэх", {0, 120}, {920, 820});
  login.m_UserID = &TextField(window, "UserID", "Нэвтрэх нэр", "Латин үсэг, тоо", 130);
  login.m_Password = &TextField(window, "Password", "Нууц үг", "Хоосон зайгүй", -70, InputField::ContentType::Password);
  login.m_RefusalNote.text = &RefusalLine(window, -160);
  const ButtonPairObjects buttons = ButtonPair(window, "LoginOK", "Нэвтрэх", "LoginCancel", "Болих", -255);
  Wire(buttons.ok, title, &TamblorTitle::OnClick_LoginOK);
  Wire(buttons.cancel, title, &TamblorTitle::OnClick_LoginCancel);
  DialogKeys(window, &buttons.ok, &buttons.cancel);
  SceneObject& panel = *window.parent();
  login.m_LoadingPanel = &LoadingPanel(panel);
  return panel;
}

SceneObject& BuildSignUpPanel(SceneObject& canvas, TamblorTitle& title, SignUpProc& signUp) {
  SceneObject& window = Dialog(canvas, "SignUpPanel", "Бүртгүүлэх", {0, 20}, {960, 1700});
  using Type = InputField::ContentType;
  float y = 570;
  auto next = [&y] {
    const float at = y;
    y -= 158;
    return at;
  };
  signUp.m_UserID = &TextField(window, "UserID", "Нэвтрэх нэр", "Латин үсэг, тоо; 5-аас дээш", next());
  signUp.m_Password = &TextField(window, "Password", "Нууц үг", "5-аас дээш тэмдэгт, хоосон зайгүй", next(),
                                 Type::Password);
  signUp.m_PasswordConfirm = &TextField(window, "PasswordConfirm", "Нууц үг давтах", "Нууц үгээ дахин оруулна уу",
                                        next(), Type::Password);
  signUp.m_UserNickName = &TextField(window, "UserNickName", "Хоч нэр", "Латин үсэг, тоо; 5-аас дээш", next());
  signUp.m_Bankname = &TextField(window, "Bankname", "Банкны нэр", "Латин үсэг, тоо", next());
  signUp.m_Account = &TextField(window, "Account", "Дансны дугаар", "Латин үсэг, тоо", next());
  signUp.m_UserName = &TextField(window, "UserName", "Данс эзэмшигчийн нэр", "Латин үсэг, тоо", next());
  signUp.m_HP = &TextField(window, "HP", "Утасны дугаар", "Жишээ нь 99112233", next());
  signUp.m_RefusalNote.text = &RefusalLine(window, -640);
  const ButtonPairObjects buttons =
      ButtonPair(window, "SignUpOK", "Бүртгүүлэх", "SignUpCancel", "Болих", -740, {384, 118}, 42);
  Wire(buttons.ok, title, &TamblorTitle::OnClick_SignUpOK);
  Wire(buttons.cancel, title, &TamblorTitle::OnClick_SignUpCancel);
  DialogKeys(window, &buttons.ok, &buttons.cancel);
  return *window.parent();
}

// A small pop-up with one text and an OK button.
SceneObject& ResultPop(SceneObject& canvas, std::string name, AlertType text, std::string okName, SignUpProc& signUp,
                       void (SignUpProc::*onOk)()) {
  SceneObject& window = Dialog(canvas, std::move(name), "Бүртгэл", {0, 40}, {860, 620});
  Label(window, "Text", AlertPanel::GetAlertTypeString(text), {0, 30}, {740, 200}, {46, false, kCream});
  SceneObject& ok = Wire(GoldButton(window, std::move(okName), "OK", {0, -200}, {380, 130}, 52), signUp, onOk);
  DialogKeys(window, &ok, &ok);
  return *window.parent();
}

}  // namespace

void BuildTitle(engine::Scene& scene) {
  SceneObject& canvas = MakeCanvas(scene);
  AddStretched(canvas, "Background").AddComponent<engine::Image>().sprite =
      scene.engine().sprites().Get(art::names::kBackground);
  AddImage(canvas, "Glow", art::names::kGlow, {0, 420}, {1500, 1500}, Color::Hex(0xb6ffd2, 0.2f));

  SceneObject& scripts = AddObject(canvas, "Scripts", {0, 0}, {0, 0});
  TamblorTitle& title = scripts.AddComponent<TamblorTitle>();
  LoginProc& login = scripts.AddComponent<LoginProc>();
  SignUpProc& signUp = scripts.AddComponent<SignUpProc>();
  scripts.AddComponent<SoundMgr>();
  title.m_LoginProc = &login;
  title.m_SignUpProc = &signUp;

  BuildLogo(canvas);
  BuildMenu(canvas, title);
  engine::Text& note = AddText(canvas, "AutoLoginNote", "", {0, -790}, {1000, 90}, {34, false, kGold});
  note.object().SetActive(false);
  title.m_AutoLoginNote = &note;

  engine::Text& version = AddText(canvas, "VersionText", "v" + scene.engine().platform().applicationVersion(),
                                  {0, 0}, {400, 50}, {28, false, Color::Hex(0xffffff, 0.45f), TextAnchor::LowerRight});
  SceneObject& v = version.object();
  v.SetAnchors({1, 0}, {1, 0});
  v.SetPivot({1, 0});
  v.SetAnchoredPosition({-36, 30});

  title.m_LoginPanel = &BuildLoginPanel(canvas, title, login);
  title.m_SignUpPanel = &BuildSignUpPanel(canvas, title, signUp);
  signUp.m_SignUpSuccPop = &ResultPop(canvas, "SignUpSuccPop", AlertType::SignUpSucc, "SuccPopOk", signUp,
                                      &SignUpProc::OnClick_SuccPopOk);
  signUp.m_SignUpFailPop = &ResultPop(canvas, "SignUpFailPop", AlertType::SignUpFail, "FailPopOk", signUp,
                                      &SignUpProc::OnClick_FailPopOk);

  ui::BuildAlertPanel(canvas);
  engine::UseLayouts(canvas, title_layout::Wide());
}

}  // namespace scenes
