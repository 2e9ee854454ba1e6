// The real title and start scenes as the player and the automation meet them: every control at
// its documented path, wired to its handler, and taps reaching it through hit testing.

#include <gtest/gtest.h>

#include "account/InputFilters.h"

#include "account/Intro.h"
#include "account/LoginProc.h"
#include "account/TamblorTitle.h"
#include "account/TitleFlags.h"
#include "engine/services/Settings.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include "engine/Engine.h"
#include "engine/components/Selectable.h"
#include "scenes/Scenes.h"
#include "ui/AlertPanel.h"

using engine::InputField;
using engine::SceneObject;

namespace {

// Drives the registered title and start scenes from outside, by object path, with taps, key
// presses and typed text. The constructor registers the scenes with a test config, loads the title
// and steps one frame, so a TEST_F body begins on a title that has already run. Input goes in
// through engine.input(), Step() lets the scripts react, and the helpers read the resulting
// components back. The start screen's notice test builds an engine per case instead, because its
// settings file has to be on disk before the FileSettings for it is made.
struct TitleSceneTest : ::testing::Test {
  engine::Engine engine;
  // The cast is unchecked and relies on a default-constructed Engine coming with a TestPlatform,
  // whose quitCount the exit test reads. It must stay below engine, since members are initialized
  // in declaration order.
  engine::TestPlatform& platform = static_cast<engine::TestPlatform&>(engine.platform());
  WebSockClient::Config config;

  TitleSceneTest() {
    // Set before RegisterAll receives the config; the start scene test expects this same string to
    // arrive in Intro.
    config.addressPage = "http://pages.test/servers.txt";
    scenes::RegisterAll(engine.scenes(), config);
    engine.scenes().LoadSceneNow(scenes::kTitleScene);
    engine.Step(0.05);
  }

  // Reports a missing object as a non-fatal failure and returns null, so the test runs on and
  // callers have to check the pointer.
  SceneObject* Find(const std::string& path) {
    SceneObject* o = engine.scenes().FindObject(path);
    if (!o) ADD_FAILURE() << "no object at " << path;
    return o;
  }
  // The component of the object at `path`, null (and a failure) when either is missing.
  template <class T>
  T* Get(const std::string& path) {
    SceneObject* o = Find(path);
    T* t = o ? o->GetComponent<T>() : nullptr;
    // A missing object was already reported by Find, so this speaks up just for an object without
    // the component.
    if (o && !t) ADD_FAILURE() << path << " lacks the component";
    return t;
  }
  // Takes the parents into account: a control inside a hidden panel reads false. A missing object
  // reads false too, but Find has then failed the test, so a mistyped path cannot satisfy an
  // EXPECT_FALSE.
  bool Active(const std::string& path) {
    SceneObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
  void Tap(const std::string& path) {
    if (SceneObject* o = Find(path)) engine.input().Tap(*o);
    engine.Step(0.05);
    engine.Step(0.2);  // past the panels' opening animation
  }
  // Taps first because TextInput names no target and goes to whatever has the focus. The step
  // afterwards gives the form's filter its turn before the text is read.
  void Type(const std::string& path, const std::string& text) {
    Tap(path);
    engine.input().TextInput(text);
    engine.Step(0.05);
  }
  std::string FieldText(const std::string& path) {
    InputField* f = Get<InputField>(path);
    return f ? f->text() : "<no field>";
  }
};

TEST_F(TitleSceneTest, EveryDocumentedControlIsThere) {
  for (const char* path : {"Canvas/Menu/Login", "Canvas/Menu/SignUp", "Canvas/Menu/ExitGame",
                           "Canvas/LoginPanel/Window/LoginOK", "Canvas/LoginPanel/Window/LoginCancel",
                           "Canvas/SignUpPanel/Window/SignUpOK", "Canvas/SignUpPanel/Window/SignUpCancel",
                           "Canvas/SignUpSuccPop/Window/SuccPopOk", "Canvas/SignUpFailPop/Window/FailPopOk",
                           "Canvas/Alert/AlertPanel/Window/OkButton"}) {
    // The returned pointer is dropped on purpose; the failure Get adds for a missing object or
    // button is the check.
    Get<engine::Button>(path);
  }
  const struct {
    const char* path;
    InputField::ContentType type;
  } fields[] = {
      {"Canvas/LoginPanel/Window/UserID", InputField::ContentType::Standard},
      {"Canvas/LoginPanel/Window/Password", InputField::ContentType::Password},
      {"Canvas/SignUpPanel/Window/UserID", InputField::ContentType::Standard},
      {"Canvas/SignUpPanel/Window/Password", InputField::ContentType::Password},
      {"Canvas/SignUpPanel/Window/PasswordConfirm", InputField::ContentType::Password},
      {"Canvas/SignUpPanel/Window/UserNickName", InputField::ContentType::Standard},
      {"Canvas/SignUpPanel/Window/Bankname", InputField::ContentType::Standard},
      {"Canvas/SignUpPanel/Window/Account", InputField::ContentType::Standard},
      {"Canvas/SignUpPanel/Window/UserName", InputField::ContentType::Standard},
      {"Canvas/SignUpPanel/Window/HP", InputField::ContentType::Standard},
  };
  for (const auto& f : fields) {
    if (const InputField* field = Get<InputField>(f.path)) {
      EXPECT_EQ(field->contentType, f.type) << f.path;
    }
  }
  for (const char* hidden : {"Canvas/LoginPanel", "Canvas/LoginPanel/LoadingPanel", "Canvas/SignUpPanel",
                             "Canvas/SignUpSuccPop", "Canvas/SignUpFailPop", "Canvas/Alert/AlertPanel"}) {
    SceneObject* o = Find(hidden);
    // Looks at the object's own flag. LoadingPanel sits inside the hidden LoginPanel, so
    // activeInHierarchy would be false for it even if it had been left switched on.
    EXPECT_TRUE(o && !o->activeSelf()) << hidden;
  }
  Get<TamblorTitle>("Canvas/Scripts");
}

TEST_F(TitleSceneTest, TapsOpenAndCloseThePanelsAndTypingIsFiltered) {
  Tap("Canvas/Menu/Login");
  ASSERT_TRUE(Active("Canvas/LoginPanel"));
  Type("Canvas/LoginPanel/Window/UserID", "ab-c d");
  Type("Canvas/LoginPanel/Window/Password", "a b'c<<d");
  EXPECT_EQ(FieldText("Canvas/LoginPanel/Window/UserID"), "abcd");
  EXPECT_EQ(FieldText("Canvas/LoginPanel/Window/Password"), "abc<d");
  const engine::Text* stars = Get<engine::Text>("Canvas/LoginPanel/Window/Password/TextArea/Text");
  // One star per character of the filtered text: "abc<d" is five long, while eight characters were
  // typed.
  EXPECT_EQ(stars ? stars->text : "", "*****");

  // With nothing to log in to, an empty password is refused at once.
  Get<InputField>("Canvas/LoginPanel/Window/Password")->SetText("");
  Tap("Canvas/LoginPanel/Window/LoginOK");
  EXPECT_TRUE(Active("Canvas/Alert/AlertPanel"));
  Tap("Canvas/Alert/AlertPanel/Window/OkButton");
  EXPECT_FALSE(Active("Canvas/Alert/AlertPanel"));

  Tap("Canvas/LoginPanel/Window/LoginCancel");
  EXPECT_FALSE(Active("Canvas/LoginPanel"));
  // The field held "abcd" before, so this shows that Cancel empties the form as well as hiding it.
  EXPECT_EQ(FieldText("Canvas/LoginPanel/Window/UserID"), "");

  Tap("Canvas/Menu/SignUp");
  ASSERT_TRUE(Active("Canvas/SignUpPanel"));
  Tap("Canvas/SignUpPanel/Window/SignUpOK");  // empty fields
  EXPECT_TRUE(Active("Canvas/Alert/AlertPanel"));
  Tap("Canvas/Alert/AlertPanel/Window/OkButton");
  Tap("Canvas/SignUpPanel/Window/SignUpCancel");
  EXPECT_FALSE(Active("Canvas/SignUpPanel"));

  Tap("Canvas/Menu/ExitGame");
  // The test platform counts the request to quit, so the process lives on to check it.
  EXPECT_EQ(platform.quitCount, 1);
}

// The login panel opens with the stored id filled in and the caret where the typing starts: the
// id without one, the password with one.
TEST_F(TitleSceneTest, TheLoginPanelOpensWithTheStoredIdAndTheCaretInTheFirstFieldToFill) {
  for (const std::string stored : {"", "bat01"}) {
    // Stored while the title is already up, so the panel has to read the id when it opens; reading
    // it once at scene load would fail the second pass.
    engine.settings().SetString("LoginID", stored);
    Tap("Canvas/Menu/Login");
    ASSERT_TRUE(Active("Canvas/LoginPanel"));
    EXPECT_EQ(FieldText("Canvas/LoginPanel/Window/UserID"), stored);
    const std::string first = stored.empty() ? "UserID" : "Password";
    EXPECT_EQ(engine.input().focused(), Get<InputField>("Canvas/LoginPanel/Window/" + first)) << stored;
    // The text is sent without a tap, so it shows where typing really lands, beyond what focused()
    // claims.
    engine.input().TextInput("x");
    engine.Step(0.05);
    EXPECT_EQ(FieldText("Canvas/LoginPanel/Window/" + first), "x") << stored;
    // Closed so that the next pass opens the panel afresh with the other stored id.
    Tap("Canvas/LoginPanel/Window/LoginCancel");
  }
}

// A character a field refuses does not vanish without a word: the form says what the field takes,
// for a few seconds.
TEST_F(TitleSceneTest, ARefusedCharacterIsAnsweredWithWhatTheFieldTakes) {
  const struct {
    const char* panel;
    const char* field;
    const char* typed;
    const std::string& said;
  } cases[] = {
      {"LoginPanel", "UserID", "батаа", account::kLatinOnlyText},
      {"LoginPanel", "Password", "a b", account::kPasswordTakesText},
      {"SignUpPanel", "UserNickName", "bat man", account::kLatinOnlyText},
      {"SignUpPanel", "Password", "it's", account::kPasswordTakesText},
  };
  for (const auto& c : cases) {
    const std::string window = std::string("Canvas/") + c.panel + "/Window/";
    Tap(std::string("Canvas/Menu/") + (std::string(c.panel) == "LoginPanel" ? "Login" : "SignUp"));
    EXPECT_FALSE(Active(window + "FieldNote")) << c.typed;
    Type(window + c.field, "ok1");
    EXPECT_FALSE(Active(window + "FieldNote")) << "accepted text says nothing";
    // One refused character among good ones is enough: "a b" loses just its blank, and the note
    // must still appear.
    Type(window + c.field, c.typed);
    EXPECT_TRUE(Active(window + "FieldNote")) << c.typed;
    EXPECT_EQ(Get<engine::Text>(window + "FieldNote")->text, c.said) << c.typed;
    // 90 steps of 0.05 s make 4.5 s, by which time the note must have hidden itself.
    for (int i = 0; i < 90; ++i) engine.Step(0.05);
    EXPECT_FALSE(Active(window + "FieldNote")) << c.typed;
    Tap(window + (std::string(c.panel) == "LoginPanel" ? "LoginCancel" : "SignUpCancel"));
  }
}

TEST_F(TitleSceneTest, TheStartSceneRunsIntroOnTheConfiguredAddressPage) {
  engine.scenes().LoadSceneNow(scenes::kStartScene);
  const Intro* intro = Get<Intro>("Canvas/Scripts");
  ASSERT_NE(intro, nullptr);
  EXPECT_EQ(intro->m_GetURL, config.addressPage);
  EXPECT_TRUE(intro->m_StatusText);
}

}  // namespace

// Apart from the tap that opens the panel, keys and the clipboard do everything. The stages lean
// on the focus left by the one before: the paste needs Tab to have wrapped round to UserID, and
// Enter needs the password still empty.
TEST_F(TitleSceneTest, TheSignUpFormWorksFromTheKeyboardAlone) {
  Tap("Canvas/Menu/SignUp");
  ASSERT_TRUE(Active("Canvas/SignUpPanel"));
  // One key press and one frame, so the scripts have acted before the next check.
  auto key = [&](engine::Key k, engine::KeyMods mods = {}) {
    engine.input().KeyPress(k, mods);
    engine.Step(0.05);
  };
  // Opened, it takes typing in its first field; Tab goes down the form in the order it is laid out.
  EXPECT_EQ(engine.input().focused(), Get<InputField>("Canvas/SignUpPanel/Window/UserID"));
  // UserID is missing here because it has the focus already; seven Tabs lead from it to HP, the
  // last field.
  const char* order[] = {"Password", "PasswordConfirm", "UserNickName", "Bankname", "Account", "UserName", "HP"};
  for (const char* name : order) {
    key(engine::Key::Tab);
    EXPECT_EQ(engine.input().focused(), Get<InputField>(std::string("Canvas/SignUpPanel/Window/") + name)) << name;
  }
  key(engine::Key::Tab, {.shift = true});
  EXPECT_EQ(engine.input().focused(), Get<InputField>("Canvas/SignUpPanel/Window/UserName"));

  // A pasted id goes through the screen's filter like a typed one.
  key(engine::Key::Tab);
  key(engine::Key::Tab);  // round to the top
  engine.clipboard().SetText("bat-aa 01");
  key(engine::Key::V, {.ctrl = true});
  EXPECT_EQ(FieldText("Canvas/SignUpPanel/Window/UserID"), "bataa01");
  // The caret follows the filtered text: nine characters were pasted, the hyphen and the blank
  // went, and it stands after the seventh.
  EXPECT_EQ(engine.input().focused()->caretPosition(), 7u);

  // Enter submits: the empty password is named; Enter again closes the alert, Escape the panel.
  key(engine::Key::Enter);
  ASSERT_TRUE(Active("Canvas/Alert/AlertPanel"));
  // The id just pasted is long enough, so the first complaint is about the empty password. The
  // alert carries the general sign-up heading and the reason on a second line.
  EXPECT_EQ(Get<engine::Text>("Canvas/Alert/AlertPanel/Window/AlertText")->text,
            AlertPanel::GetAlertTypeString(AlertType::SignUpFail) + "\nНууц үгээ оруулна уу");
  // While the alert is up it takes the Enter, so the form below neither closes nor submits again.
  key(engine::Key::Enter);
  EXPECT_FALSE(Active("Canvas/Alert/AlertPanel"));
  EXPECT_TRUE(Active("Canvas/SignUpPanel"));
  key(engine::Key::Escape);
  EXPECT_FALSE(Active("Canvas/SignUpPanel"));
  // Closing the panel lets go of the focus, so later keys do not type into a hidden field.
  EXPECT_EQ(engine.input().focused(), nullptr);
}

namespace {

TEST_F(TitleSceneTest, TheTitleSaysOnceWhyTheAutomaticLoginGaveUp) {
  EXPECT_FALSE(Active("Canvas/AutoLoginNote"));  // nothing to say after a login by hand
  // A static, so it outlives the scene change and can carry the reason to the title. The second
  // load below finds it used up.
  TitleFlags::m_sAutoLoginNote = TitleFlags::AutoLoginNoAnswerText;
  engine.scenes().LoadSceneNow(scenes::kTitleScene);
  engine.Step(0.05);
  ASSERT_TRUE(Active("Canvas/AutoLoginNote"));
  EXPECT_EQ(Get<engine::Text>("Canvas/AutoLoginNote")->text, TitleFlags::AutoLoginNoAnswerText);
  engine.scenes().LoadSceneNow(scenes::kTitleScene);  // the next visit has its own reason or none
  engine.Step(0.05);
  EXPECT_FALSE(Active("Canvas/AutoLoginNote"));
}

// The start screen names what went wrong with the player's own files: a config.json that could
// not be used (the defaults stand), a settings file set aside (and its new name).
TEST(StartSceneNotice, SaysWhenConfigOrSettingsCouldNotBeUsed) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run side by side out of one another's directory.
  const fs::path dir = fs::temp_directory_path() / ("tamblor-notice-" + std::to_string(::getpid()));
  const struct {
    const char* name;
    bool badConfig;
    bool badSettings;
  } cases[] = {{"both fine", false, false}, {"config", true, false}, {"settings", false, true}, {"both", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Wiped per case, so a file set aside in an earlier one is gone.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string settingsPath = (dir / "settings.json").string();
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before FileSettings is made. The bad variant is JSON cut off after a key.
    std::ofstream(settingsPath) << (c.badSettings ? "{\"LoginID\": " : "{}");
    engine::Services services;
    services.settings = std::make_unique<engine::FileSettings>(settingsPath);
    engine::Engine engine(std::move(services));
    WebSockClient::Config config;
    if (c.badConfig) config.problem = "config.json уншигдсангүй, үндсэн хаягийг ашиглав";
    scenes::RegisterAll(engine.scenes(), config);
    engine.scenes().LoadSceneNow(scenes::kStartScene);
    // Looked up with no Step after the load, so the notice must be made while the scene is built.
    // The Find helper would not do, because null is the right answer when both files are fine.
    SceneObject* notice = engine.scenes().FindObject("Canvas/FileNotice");
    if (!c.badConfig && !c.badSettings) {
      EXPECT_EQ(notice, nullptr);
      continue;
    }
    ASSERT_NE(notice, nullptr);
    std::string expected = c.badConfig ? config.problem : "";
    if (c.badSettings) {
      // The new name ends in a part the test cannot foresee, so it is taken from the settings and
      // just its beginning is checked. setAside() is dereferenced in the broken settings cases
      // alone.
      const std::string aside = fs::path(*engine.settings().setAside()).filename().string();
      EXPECT_TRUE(aside.starts_with("settings.json.bad-")) << aside;
      expected += (c.badConfig ? "\n" : "") + std::string("Гэмтсэн тохиргоог хадгалав: ") + aside;
    }
    EXPECT_EQ(notice->GetComponent<engine::Text>()->text, expected);
  }
  fs::remove_all(dir);
}

}  // namespace
