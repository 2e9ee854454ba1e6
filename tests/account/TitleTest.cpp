// The title screen's scripts on a small scene of bare fields: the login and its alerts, the
// registration checks and outcomes, the per-frame filters and the panel buttons.

#include <gtest/gtest.h>

#include "account/StoredLogin.h"
#include "core/ReplyWait.h"

#include "account/LoginProc.h"
#include "account/LoginSession.h"
#include "account/SignUpProc.h"
#include "account/TamblorTitle.h"
#include "account/TitleFlags.h"
#include "tests/account/AccountTestSupport.h"
#include "ui/AlertPanel.h"
#include "ui/SoundMgr.h"
#include "ui/UiBuilders.h"

using namespace accounttest;
using engine::InputField;
using engine::SceneObject;

namespace {

// Runs the title's scripts on a hand-wired scene against canned server replies. A test fills the
// fields, calls the button handlers on TamblorTitle, hands in a Reply and moves time on until the
// outcome shows in the alert, the settings, the credentials, the session or the current scene.
// Requests are read back with Sent and SentProtocols. The component pointers are renewed by Build
// whenever "1_Title" loads, while the log, the sent requests and the static flags carry over
// within a test, so loops over cases clear what would mislead the next round.
const std::string kLoginOk = "<protocol>login2</protocol><result>success</result><useridx>7</useridx>";
const std::string kUserInfo =
    "<protocol>userinfo</protocol><result>success</result><useridx>7</useridx><nick>Batbold</nick>";
// The third answer of an accepted login: the channel opens after it, or after the wait for it has
// run out.
const std::string kDepositAccount = "<protocol>dpacc</protocol><acc>KHAN 5001</acc>";

// The pointers are plain ones into the loaded title scene, null until SetUp has loaded it. Build
// overwrites them at each load of "1_Title", so a copy taken before a reload must not be used
// after it.
struct TitleTest : AccountFixture {
  TamblorTitle* title = nullptr;
  LoginProc* login = nullptr;
  SignUpProc* signUp = nullptr;
  AlertPanel* alert = nullptr;
  SceneObject* loginPanel = nullptr;
  SceneObject* signUpPanel = nullptr;

  // Registers the builder without running it; Build first runs in SetUp's LoadSceneNow and again
  // whenever a test reloads the title.
  TitleTest() {
    engine->scenes().Register("1_Title", [this](engine::Scene& s) { Build(s); });
  }

  // Start() comes before the load so that the title's scripts meet a finished fixture, and the
  // step then runs their first frame.
  void SetUp() override {
    Start(/*connectSceneClient=*/true);
    engine->scenes().LoadSceneNow("1_Title");
    engine->Step(0.05);
  }

  // The object takes the field's name, which PanelButtons prints when a field was not emptied.
  static InputField& Field(SceneObject& parent, const char* name) {
    return parent.AddChild(name).AddComponent<InputField>();
  }

  // Sets by hand the references the scripts work through: the input fields, both panels and the
  // two procs. There is no layout and there are no buttons, so the tests call the OnClick handlers
  // directly. Both panels start hidden, as on the real title.
  void Build(engine::Scene& s) {
    SceneObject& canvas = s.CreateRoot("Canvas");
    SceneObject& scripts = canvas.AddChild("Scripts");
    title = &scripts.AddComponent<TamblorTitle>();
    login = &scripts.AddComponent<LoginProc>();
    signUp = &scripts.AddComponent<SignUpProc>();
    scripts.AddComponent<SoundMgr>();

    loginPanel = &canvas.AddChild("LoginPanel");
    login->m_UserID = &Field(*loginPanel, "UserID");
    login->m_Password = &Field(*loginPanel, "Password");
    SceneObject& loading = loginPanel->AddChild("LoadingPanel");
    loading.SetActive(false);
    login->m_LoadingPanel = &loading;
    loginPanel->SetActive(false);

    signUpPanel = &canvas.AddChild("SignUpPanel");
    signUp->m_UserID = &Field(*signUpPanel, "UserID");
    signUp->m_Password = &Field(*signUpPanel, "Password");
    signUp->m_PasswordConfirm = &Field(*signUpPanel, "PasswordConfirm");
    signUp->m_UserNickName = &Field(*signUpPanel, "UserNickName");
    signUp->m_Bankname = &Field(*signUpPanel, "Bankname");
    signUp->m_Account = &Field(*signUpPanel, "Account");
    signUp->m_UserName = &Field(*signUpPanel, "UserName");
    signUp->m_HP = &Field(*signUpPanel, "HP");
    signUpPanel->SetActive(false);

    title->m_LoginPanel = loginPanel;
    title->m_SignUpPanel = signUpPanel;
    title->m_LoginProc = login;
    title->m_SignUpProc = signUp;
    // The alert is built by the shared UI builder rather than by hand, so its text and its OK
    // handler are the real ones.
    alert = &ui::BuildAlertPanel(canvas);
  }

  // The text of the alert on screen, "" when none is.
  std::string Alert() const {
    return alert->m_AlertPanel->activeSelf() ? alert->m_AlertText->text : std::string();
  }
  static std::string Text(AlertType type) { return AlertPanel::GetAlertTypeString(type); }
  // The sign-up refusal naming the field.
  static std::string Failed(const std::string& why) { return Text(AlertType::SignUpFail) + "\n" + why; }
  // Reads the loading panel's own flag. Most login tests press OK without opening the login panel,
  // so the hierarchy would count it as hidden throughout.
  bool Loading() const { return login->m_LoadingPanel->activeSelf(); }

  // Sets the texts directly, and the per-frame filters see them at the next step. A handler called
  // straight after this gets them as written.
  void TypeLogin(const std::string& id, const std::string& pass) {
    login->m_UserID->SetText(id);
    login->m_Password->SetText(pass);
  }

  // The defaults pass the checks of the form, with an id of exactly the five characters required,
  // so a test spells out just the field it wants wrong and Fill({}) gives a valid form.
  struct SignUpForm {
    std::string id = "bat01", pass = "secret1", confirm = "secret1", nick = "Batbold", bank = "Alpha",
                account = "123", holder = "Bold", phone = "99112233";
  };
  // Does not step the engine; a test whose values need filtering steps before it presses OK.
  void Fill(const SignUpForm& f) {
    signUp->m_UserID->SetText(f.id);
    signUp->m_Password->SetText(f.pass);
    signUp->m_PasswordConfirm->SetText(f.confirm);
    signUp->m_UserNickName->SetText(f.nick);
    signUp->m_Bankname->SetText(f.bank);
    signUp->m_Account->SetText(f.account);
    signUp->m_UserName->SetText(f.holder);
    signUp->m_HP->SetText(f.phone);
  }
};

TEST_F(TitleTest, AcceptedLoginKeepsTheLoginLoadsThePlayerAndOpensTheChannel) {
  // The keys begin with the login id, so bank data belongs to one account. No account number is
  // stored here, which is why the session's number is expected to be empty below.
  settings->SetString("bat01_BankName", "Khan");
  settings->SetString("bat01_AccountName", "Bold");
  TypeLogin("bat01", "pw123");
  title->OnClick_LoginOK();
  EXPECT_TRUE(Loading());
  std::vector<std::shared_ptr<TagNode>> sent = Sent();
  // Fatal, because the lines below index sent[0].
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Tag(sent[0], "protocol"), "login2");
  EXPECT_EQ(Tag(sent[0], "id"), "bat01");
  EXPECT_EQ(Tag(sent[0], "pass"), "pw123");
  EXPECT_EQ(Tag(sent[0], "clientdvn"), "mn");

  Reply(kLoginOk);
  engine->Step(0.05);
  EXPECT_EQ(settings->GetString("LoginID", ""), "bat01");
  EXPECT_EQ(credentials->Lookup(account::PassEntry("", "bat01")), "pw123");
  EXPECT_EQ(LoginSession::Instance().m_LoginID, "bat01");
  EXPECT_EQ(LoginSession::Instance().m_BankName, "Khan");
  EXPECT_EQ(LoginSession::Instance().m_AccountName, "Bold");
  EXPECT_EQ(LoginSession::Instance().m_AccountNumber, "");
  EXPECT_EQ(SentProtocols().size(), 1u) << "the player's record is asked for a second after the answer";

  // The login goes on about a second after the answer, and the log line marks that moment. The
  // limit of 1.1 s leaves room for a frame or two beyond the second.
  ASSERT_TRUE(AdvanceUntil([&] { return log.Contains("로그인성공"); }, 0.05, 1.1));
  EXPECT_EQ(driver->m_UserIdx, 7);
  Reply(kUserInfo);
  ASSERT_TRUE(AdvanceUntil([&] { return PlayerInfo::Player && PlayerInfo::Player->UserNick == "Batbold"; }));
  EXPECT_NE(Scene(), "2_1Channel") << "the channel waits for the deposit account";
  EXPECT_EQ(Alert(), "");
  Reply(kDepositAccount);
  ASSERT_TRUE(AdvanceUntil([&] { return Scene() == "2_1Channel"; }, 0.05, 0.2));

  // The whole exchange in order: one request for each of the three replies, and none repeated.
  EXPECT_EQ(SentProtocols(), (std::vector<std::string>{"login2", "userinfo", "dpacc"}));
  // Checked last, so it covers what was logged during the entire login.
  ExpectNotLogged("pw123");
}

// A player thrown off his table logs in by hand: the account that sat there goes on to the room
// list (which takes the seat again); any other account ends that way back and opens the channel.
TEST_F(TitleTest, ALoginByHandKeepsTheWayBackForTheAccountThatSatThereOnly) {
  // The room list matters here just as a destination, so a stub under its name is enough.
  Stub("3_LobbyHoldem");
  const struct {
    std::int32_t logsInAs;
    const char* opens;
    WebSockClient::WayBack::State after;
  } cases[] = {
      {7, "3_LobbyHoldem", WebSockClient::WayBack::State::Due},
      {8, "2_1Channel", WebSockClient::WayBack::State::Idle},
  };
  for (const auto& c : cases) {
    engine->scenes().LoadSceneNow("1_Title");
    engine->Step(0.05);
    driver->m_WayBack.Clear();
    // The lost table belongs to user 7. Logging in as 7 matches, so the way back stays Due and
    // leads to the room list; logging in as 8 does not, so it turns Idle and the channel opens.
    driver->m_WayBack.OnLinkLost(WebSockClient::WayBack::TableScene, {21, 1}, 7);
    // Drops the record of the case before, whose nickname "B" would satisfy the wait for the new
    // record at once.
    PlayerInfo::ZeroSet();
    TypeLogin("bat01", "pw123");
    title->OnClick_LoginOK();
    const std::string idx = std::to_string(c.logsInAs);
    Reply("<protocol>login2</protocol><result>success</result><useridx>" + idx + "</useridx>");
    ASSERT_TRUE(AdvanceUntil([&] { return log.Contains("로그인성공"); }, 0.05, 1.1));
    Reply("<protocol>userinfo</protocol><result>success</result><useridx>" + idx + "</useridx><nick>B</nick>");
    ASSERT_TRUE(AdvanceUntil([&] { return PlayerInfo::Player && PlayerInfo::Player->UserNick == "B"; }));
    Reply(kDepositAccount);
    ASSERT_TRUE(AdvanceUntil([&] { return Scene() != "1_Title"; }, 0.05, 1)) << c.logsInAs;
    EXPECT_EQ(Scene(), c.opens) << c.logsInAs;
    EXPECT_EQ(driver->m_WayBack.state(), c.after) << c.logsInAs;
    // Otherwise the success line of this case would end the next case's wait before its own login
    // had got that far.
    log.Clear();
  }
}

// An "overlap" result has an alert of its own, while another text, a missing result or a success
// without a user index counts as a failed login.
TEST_F(TitleTest, RefusedLoginsShowTheirAlertAndHideTheLoadingPanelASecondLater) {
  const struct {
    const char* reply;
    AlertType alert;
  } cases[] = {
      {"<protocol>login2</protocol><result>overlap</result>", AlertType::LoginDuplication},
      {"<protocol>login2</protocol><result>wrong id or password</result>", AlertType::LoginFail},
      {"<protocol>login2</protocol>", AlertType::LoginFail},
      {"<protocol>login2</protocol><result>success</result>", AlertType::LoginFail},  // no index
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    // Closes the alert left by the case before, so Alert() reports this one's.
    alert->OnClick_AlertImageOk();
    TypeLogin("bat01", "pw123");
    title->OnClick_LoginOK();
    Reply(c.reply);
    engine->Step(0.05);
    EXPECT_EQ(Alert(), Text(c.alert));
    EXPECT_TRUE(Loading());
    // With the frame above this makes 0.95 s, just short of the second; the 0.15 s that follow
    // take it to 1.1 s, just past it.
    Advance(0.9);
    EXPECT_TRUE(Loading());
    Advance(0.15);
    EXPECT_FALSE(Loading());
    EXPECT_FALSE(log.Contains("로그인성공"));
  }
  EXPECT_EQ(Text(AlertType::LoginDuplication), "Давхардсан нэвтрэх");
  // A refused login must leave neither the id nor the password behind.
  EXPECT_FALSE(settings->HasKey("LoginID"));
  EXPECT_FALSE(credentials->Lookup(account::PassEntry("", "bat01")));
  // One request per case, which also shows that a refusal leaves the OK button usable for the next
  // attempt.
  EXPECT_EQ(SentProtocols(), std::vector<std::string>(std::size(cases), "login2"));
}

TEST_F(TitleTest, EmptyOrUnsafeValuesShowAnAlertAtOnceAndSendNothing) {
  const struct {
    const char* id;
    const char* pass;
    std::string alert;
  } cases[] = {
      {"bat01", "", "Нууц үгээ оруулна уу"},  // the empty field is named
      {"", "pw123", "Нэвтрэх нэрээ оруулна уу"},
      {"bat01", "ab<cd1", Text(AlertType::FillTheBlank)},  // the filter keeps a single '<'
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pass);
    alert->OnClick_AlertImageOk();
    TypeLogin(c.id, c.pass);
    title->OnClick_LoginOK();
    // No frame is stepped and no reply given, so the handler itself must have raised the alert
    // before it returned.
    EXPECT_EQ(Alert(), c.alert);
    EXPECT_FALSE(Loading());
  }
  EXPECT_TRUE(SentProtocols().empty());
  ExpectNotLogged("ab<cd1");
}

TEST_F(TitleTest, WithoutACredentialStoreThePasswordIsNotKeptAndOneLineSaysSo) {
  credentials->isAvailable = false;
  TypeLogin("bat01", "pw123");
  title->OnClick_LoginOK();
  Reply(kLoginOk);
  engine->Step(0.05);
  // The id lives in the settings and is kept all the same; what depends on the credential store is
  // the password.
  EXPECT_EQ(settings->GetString("LoginID", ""), "bat01");
  EXPECT_FALSE(credentials->Lookup(account::PassEntry("", "bat01")));
  size_t lines = 0;
  // rfind with position 0 matches at the start of the line or not at all, so this counts the lines
  // that begin with the text.
  for (const auto& t : log.Texts()) lines += t.rfind("No credential store", 0) == 0;
  EXPECT_EQ(lines, 1u);
  ExpectNotLogged("pw123");
}

// The rows show what the filters of the fields take: ids keep Latin letters and digits, so
// "Бат_01!" leaves "01", while passwords lose blanks and quotes and have a doubled '<' or '>'
// shrunk to one.
TEST_F(TitleTest, FieldsArePutRightEveryFrame) {
  const struct {
    InputField* field;
    const char* typed;
    const char* shown;
  } cases[] = {
      {login->m_UserID.get(), "ab-c d", "abcd"},
      {login->m_Password.get(), "a b'c<<d", "abc<d"},
      {signUp->m_UserID.get(), "Бат_01!", "01"},
      {signUp->m_Account.get(), "5001-2345", "50012345"},
      {signUp->m_UserName.get(), "Bold Bat", "BoldBat"},
      {signUp->m_Bankname.get(), "Khan Bank", "KhanBank"},
      {signUp->m_UserNickName.get(), "bat*man", "batman"},
      {signUp->m_Password.get(), "x>> 'y", "x>y"},
      {signUp->m_HP.get(), "+976 9911-2233", "+976 9911-2233"},      // not filtered
      {signUp->m_PasswordConfirm.get(), "a b'c", "a b'c"},            // not filtered
  };
  // All fields are filled before the single step, so one frame has to serve both forms.
  for (const auto& c : cases) c.field->SetText(c.typed);
  engine->Step(0.05);
  for (const auto& c : cases) EXPECT_EQ(c.field->text(), c.shown) << c.typed;

  // One pass per frame: a run of '<' shrinks to one over the next frames.
  login->m_Password->SetText("<<<<");
  engine->Step(0.05);
  // A pass turns a pair into one sign and does not look again at what it has made: four become
  // two, and the next frame makes them one.
  EXPECT_EQ(login->m_Password->text(), "<<");
  engine->Step(0.05);
  EXPECT_EQ(login->m_Password->text(), "<");
}

TEST_F(TitleTest, RegistrationChecksTheFieldsBeforeSendingAnything) {
  using Form = SignUpForm;
  // Starts from the valid default form and applies the row's change to it, so a row differs from a
  // form that would be sent in one respect.
  auto with = [](auto change) {
    Form f;
    change(f);
    return f;
  };
  // With one fault per row, the table does not settle which of two faults is named first. The
  // short password is set in both password fields, so that the length is what fails and not the
  // confirmation.
  const struct {
    const char* what;
    Form form;
    std::string alert;
  } cases[] = {
      {"4-character id", with([](Form& f) { f.id = "bat1"; }), Failed("Нэвтрэх нэр хамгийн багадаа 5 тэмдэгт байх ёстой")},
      {"no id", with([](Form& f) { f.id = ""; }), Failed("Нэвтрэх нэрээ оруулна уу")},
      {"4-character password", with([](Form& f) { f.pass = f.confirm = "abcd"; }),
       Failed("Нууц үг хамгийн багадаа 5 тэмдэгт байх ёстой")},
      {"no account", with([](Form& f) { f.account = ""; }), Failed("Дансны дугаараа оруулна уу")},
      {"no holder", with([](Form& f) { f.holder = ""; }), Failed("Данс эзэмшигчийн нэрээ оруулна уу")},
      {"no bank", with([](Form& f) { f.bank = ""; }), Failed("Банкны нэрээ оруулна уу")},
      {"4-character nickname", with([](Form& f) { f.nick = "Batb"; }), Failed("Хоч нэр хамгийн багадаа 5 тэмдэгт байх ёстой")},
      {"no phone", with([](Form& f) { f.phone = ""; }), Failed("Утасны дугаараа оруулна уу")},
      {"confirmation differs", with([](Form& f) { f.confirm = "secret2"; }), Text(AlertType::PasswordConfirmFail)},
      {"unsafe phone", with([](Form& f) { f.phone = "99<11"; }), Text(AlertType::FillTheBlank)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    alert->OnClick_AlertImageOk();
    Fill(c.form);
    // Lets the filters run before OK is pressed, as they would have for a player.
    engine->Step(0.05);
    title->OnClick_SignUpOK();
    // Missing or short fields are named under the sign-up heading; a differing confirmation and an
    // unsafe character have alerts without it.
    EXPECT_EQ(Alert(), c.alert);
  }
  // Ten presses and no request: a form that fails a check stays on this side.
  EXPECT_TRUE(SentProtocols().empty());
}

TEST_F(TitleTest, RegistrationSendsTheBankDataAsOneNameValue) {
  SignUpForm form;
  form.id = "bat01";  // five characters pass the length check
  form.pass = "sec ret1";
  form.confirm = "sec ret1";  // the same typing, though only the password field drops the blank
  Fill(form);
  // The filter makes "secret1" of the password in this frame, while the confirmation keeps its
  // blank. The form must still be sent, so the two cannot be compared letter for letter as they
  // stand.
  engine->Step(0.05);
  title->OnClick_SignUpOK();
  EXPECT_EQ(Alert(), "");
  const auto sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  // The message is compared whole, so the order of the tags counts too. Bank, account number and
  // holder travel in <name>, joined by slashes in that order, and the confirmation is not sent.
  EXPECT_EQ(sent[0]->GetString(),
            "<protocol>userregister2</protocol><id>bat01</id><pass>secret1</pass><nick>Batbold</nick>"
            "<name>Alpha/123/Bold</name><phone>99112233</phone><clientdvn>mn</clientdvn>");
  EXPECT_TRUE(log.Contains("유자 등록중"));
}

TEST_F(TitleTest, RegistrationOutcomes) {
  // The two known refusals have their own alert and log line. An unknown result is shown to the
  // player as it came, here "bad phone", and a reply without a result shows "OnRegister Error";
  // both of these log the same line.
  const struct {
    const char* reply;
    std::string alert;
    const char* logged;  // nullptr: none expected
  } cases[] = {
      {"<protocol>userregister</protocol><result>overlap id</result>", Text(AlertType::SignUpIDOverLapping),
       "중복 아이디"},
      {"<protocol>userregister</protocol><result>overlap nick</result>",
       Text(AlertType::SignUpNickNameOverlapping), "중복 닉네임"},
      {"<protocol>userregister</protocol><result>bad phone</result>", "bad phone", "알수없는오류"},
      {"<protocol>userregister</protocol>", "OnRegister Error", "알수없는오류"},
  };
  // Opened once, before the fields are filled, because opening empties most of them. A refusal
  // leaves the panel open, so the cases can share it.
  title->OnClick_SignUp();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    alert->OnClick_AlertImageOk();
    // The last two cases expect the same log line, so without this the fourth would pass on what
    // the third had logged.
    log.Clear();
    Fill({});
    title->OnClick_SignUpOK();
    Reply(c.reply);
    engine->Step(0.05);
    EXPECT_EQ(Alert(), c.alert);
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_TRUE(signUpPanel->activeSelf());
  }

  alert->OnClick_AlertImageOk();
  Fill({});
  title->OnClick_SignUpOK();
  Reply("<protocol>userregister</protocol><result>success</result>");
  engine->Step(0.05);
  EXPECT_EQ(Alert(), Text(AlertType::SignUpSucc));
  // Success is the one outcome that closes the panel, and it empties the form, the confirmation
  // included.
  EXPECT_FALSE(signUpPanel->activeSelf());
  EXPECT_EQ(signUp->m_UserID->text(), "");
  EXPECT_EQ(signUp->m_PasswordConfirm->text(), "");
  // The requests go out as "userregister2" although the replies are named "userregister"; the
  // extra one is the successful attempt.
  EXPECT_EQ(SentProtocols(), std::vector<std::string>(std::size(cases) + 1, "userregister2"));
}

TEST_F(TitleTest, PanelButtons) {
  // Opening the title cleared the channel's notice flag and keeps the screen on.
  TitleFlags::m_sFirstNoticeView = true;
  // The flag is static and survives the reload, so the title itself must reset it while opening.
  // Build has renewed the fixture's pointers by the time the buttons are pressed.
  engine->scenes().LoadSceneNow("1_Title");
  engine->Step(0.05);
  EXPECT_FALSE(TitleFlags::m_sFirstNoticeView);
  EXPECT_TRUE(platform->keepAwake);

  // Forgets earlier sounds, so the list below holds the one click of this button.
  audio->played.clear();
  title->OnClick_Login();
  EXPECT_TRUE(loginPanel->activeSelf());
  EXPECT_EQ(audio->played, std::vector<std::string>{"ButtonClick"});
  TypeLogin("bat01", "pw123");
  title->OnClick_LoginCancel();
  EXPECT_FALSE(loginPanel->activeSelf());
  EXPECT_FALSE(title->m_IsPopupAni);
  EXPECT_EQ(login->m_UserID->text(), "");
  EXPECT_EQ(login->m_Password->text(), "");

  // Opening the sign-up panel empties every field but the confirmation.
  Fill({});
  title->OnClick_SignUp();
  EXPECT_TRUE(signUpPanel->activeSelf());
  for (InputField* f : {signUp->m_UserID.get(), signUp->m_Password.get(), signUp->m_UserNickName.get(),
                        signUp->m_Bankname.get(), signUp->m_Account.get(), signUp->m_UserName.get(),
                        signUp->m_HP.get()}) {
    EXPECT_EQ(f->text(), "") << f->object().name();
  }
  // Left over from Fill above: opening the panel does not touch the confirmation, and Cancel is
  // what clears it.
  EXPECT_EQ(signUp->m_PasswordConfirm->text(), "secret1");
  title->OnClick_SignUpCancel();
  EXPECT_EQ(signUp->m_PasswordConfirm->text(), "");

  audio->played.clear();
  title->OnClick_ExitGame();
  EXPECT_EQ(platform->quitCount, 1);
  // Leaving the game plays no click, unlike opening the login panel.
  EXPECT_TRUE(audio->played.empty());
}

}  // namespace

namespace {

// A server that does not answer: after 15 s the title gives up, says that the server did not
// answer (not that the id or password is wrong), logs it, and the next press works again.
TEST_F(TitleTest, LoginAndRegistrationGiveUpAfterFifteenSecondsWithoutAReply) {
  TypeLogin("bat01", "pw123");
  title->OnClick_LoginOK();
  // Just short of the 15 s limit; the 0.2 s that follow bring it to 15.1 s, so the two checks
  // close in on the limit from both sides.
  Advance(14.9);
  EXPECT_TRUE(Loading());
  EXPECT_EQ(Alert(), "");
  Advance(0.2);
  EXPECT_EQ(Alert(), WebSockClient::kServerDidNotAnswer);
  EXPECT_TRUE(log.Contains("login2: no reply in 15 s"));
  // Giving up follows the same path as a refusal: the alert comes at once and the loading panel
  // goes a second later.
  Advance(1.05);
  EXPECT_FALSE(Loading());
  EXPECT_FALSE(log.Contains("로그인성공"));

  title->OnClick_SignUp();
  alert->OnClick_AlertImageOk();
  // Filled after OnClick_SignUp, which would have emptied the fields again.
  Fill({});
  title->OnClick_SignUpOK();
  Advance(14.9);
  EXPECT_EQ(Alert(), "");
  Advance(0.2);
  // Registration shows its general failure text here, whereas the login says that the server did
  // not answer.
  EXPECT_EQ(Alert(), Text(AlertType::SignUpFail));
  EXPECT_TRUE(log.Contains("userregister: no reply in 15 s"));

  // The player's record and the deposit account not answered after an accepted login: each wait
  // gives up after 15 s and the login goes on to the channel.
  alert->OnClick_AlertImageOk();
  title->OnClick_SignUpCancel();
  TypeLogin("bat01", "pw123");
  title->OnClick_LoginOK();
  Reply("<protocol>login2</protocol><result>wrong id or password</result>");  // the first attempt's, late
  Reply(kLoginOk);
  ASSERT_TRUE(AdvanceUntil([&] { return log.Contains("로그인성공"); }, 0.05, 1.1));
  // The late refusal was spent on the first attempt, so it raised no alert over the second one.
  EXPECT_EQ(Alert(), "");
  // The two waits run one after the other: the deposit account's 15 s begin once the record's have
  // ended, so each gets a limit of its own.
  ASSERT_TRUE(AdvanceUntil([&] { return log.Contains("userinfo: no reply in 15 s"); }, 0.05, 15.1));
  ASSERT_TRUE(AdvanceUntil([&] { return log.Contains("dpacc: no reply in 15 s"); }, 0.05, 15.1));
  ASSERT_TRUE(AdvanceUntil([&] { return Scene() == "2_1Channel"; }, 0.05, 0.2));
  // "login2" appears twice, for the attempt that gave up and the one that was accepted; giving up
  // does not send a request again by itself.
  EXPECT_EQ(SentProtocols(), (std::vector<std::string>{"login2", "userregister2", "login2", "userinfo", "dpacc"}));
}

// The late reply of a login that gave up belongs to that attempt: a second account typed after it
// gets its own record, session and stored login, never the first one's.
TEST_F(TitleTest, ALateLoginReplyGoesToTheAttemptThatGaveUpNotToTheNextAccount) {
  TypeLogin("bat01", "pw123");
  title->OnClick_LoginOK();
  Advance(15.1);
  EXPECT_EQ(Alert(), WebSockClient::kServerDidNotAnswer);
  alert->OnClick_AlertImageOk();
  // Waits out the second after which the loading panel of the failed attempt is hidden, so the
  // next login starts from a settled title.
  Advance(1.05);
  TypeLogin("bold02", "pw456");
  title->OnClick_LoginOK();
  Reply("<protocol>login2</protocol><result>success</result><useridx>11</useridx>");  // bat01's, late
  Advance(0.1);
  EXPECT_FALSE(log.Contains("로그인성공"));
  // Replies go to requests in the order they were sent: index 11 was used up by bat01's attempt,
  // so 22 is the one that reaches bold02.
  Reply("<protocol>login2</protocol><result>success</result><useridx>22</useridx>");
  ASSERT_TRUE(AdvanceUntil([&] { return log.Contains("로그인성공"); }, 0.05, 1.1));
  ASSERT_NE(PlayerInfo::Player, nullptr);
  // The index separates the two accounts: 11 here would mean that the late reply had been taken
  // for the second login.
  EXPECT_EQ(PlayerInfo::Player->UserIdx, 22);
  EXPECT_EQ(LoginSession::Instance().m_LoginID, "bold02");
  EXPECT_EQ(settings->GetString("LoginID", ""), "bold02");
  // Two requests and two replies cancel out. A request still counted here would swallow the answer
  // to the next login.
  EXPECT_EQ(GameClient::Instance().Outstanding("login2"), 0u);
}

}  // namespace
