// The channel screen's manager: version comparison, the opening with its page fetches and
// panels, the clock, the forced update, log-out and navigation. Pages come from FakeHttp, the
// platform is TestPlatform, and the clock is the engine's manual one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "account/LoginSession.h"
#include "core/GameClient.h"
#include "core/PlayerInfo.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/components/Graphic.h"
#include "lobby/ChannelMgr.h"
#include "tests/core/ClientTestSupport.h"

using namespace engine;
using Tamblor::ChannelMgr;
using WebSockClient::GameClient;
using WebSockClient::PlayerInfo;

namespace {

// Build hands these addresses to the manager and Pages scripts FakeHttp under the same ones. An
// address changed in one place alone would leave the manager asking for a page that has no
// scripted answer.
constexpr const char* kNoticeUrl = "https://pages.test/notice.txt";
constexpr const char* kVersionUrl = "https://pages.test/version.txt";
constexpr const char* kProductUrl = "https://product.test/";
constexpr const char* kStoreUrl = "https://store.test/tamblor";
constexpr const char* kEditorNotice = "Notice from the scene";

// "Later" here includes equal, so 1.0.7 against itself is true. Parts compare as numbers, which
// puts 2 before 10. In "1.0" against "1.0.1" the missing third part counts as 0 and 0 < 1 gives
// false. In "1.2.b" against "1.2.9" the third position is skipped and the equal rest gives true.
// Signs are read, so "+1.-1" against "1.0" ends at -1 < 0, false.
TEST(VersionComparison, PositionByPositionWithMissingPartsZeroAndUnreadablePartsSkipped) {
  const struct {
    const char* v1;
    const char* v2;
    bool later;
  } cases[] = {
      {"1.0.3", "1.0.4", false}, {"1.1", "1.0.9", true},     {"1.0", "1.0.0", true},
      {"1.0", "1.0.1", false},   {"1.2.b", "1.2.9", true},   {"1.0.7", "1.0.7", true},
      {"2.0.0", "10.0.0", false}, {"1.10", "1.9", true},     {" 1 . 2 ", "1.2", true},
      {"1.2", "1.2.b", true},    {"0.1.0", "0.0.0", true},   {"", "1.0", true},
      {"1.0.0", "", true},       {"1..3", "1.0.4", false},   {"+1.-1", "1.0", false},
      {"1.99999999999", "1.5", true},  // too large to read: skipped
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChannelMgr::IsVersionLater(c.v1, c.v2), c.later) << c.v1 << " vs " << c.v2;
  }
}

// A channel screen made by hand: the manager and the pieces it shows, nothing else.
class Channel : public ::testing::Test {
 protected:
  // The player record, the notice flag and the login session are static and outlive each test's
  // engine, so they are reset before anything reads them. The scene is registered here but built
  // at load time, which lets a test script pages and the platform first.
  void SetUp() override {
    PlayerInfo::ZeroSet();
    ChannelMgr::m_sFirstNoticeView = false;
    LoginSession::Instance().Init();
    engine.scenes().Register("2_1Channel", [this](Scene& s) { Build(s); });
    engine.scenes().Register("0_Intro", [](Scene& s) { s.CreateRoot("Canvas"); });
  }
  // The same statics are reset again, so that tests of other fixtures in this process do not
  // inherit a player or a notice already shown.
  void TearDown() override {
    PlayerInfo::ZeroSet();
    ChannelMgr::m_sFirstNoticeView = false;
    LoginSession::Instance().Init();
  }

  // Runs at each load of the channel scene, so mgr points at the manager of the latest load. A
  // copy of mgr taken before another Open would belong to the screen that was left.
  void Build(Scene& s) {
    SceneObject& canvas = s.CreateRoot("Canvas");
    canvas.Stretch();
    mgr = &canvas.AddComponent<ChannelMgr>();
    mgr->m_GetNotiURL = kNoticeUrl;
    mgr->m_GetVerURL = kVersionUrl;
    mgr->m_ProductURL = kProductUrl;
    mgr->m_StoreURL = kStoreUrl;
    mgr->m_Client = client;
    auto panel = [&](const char* name) {
      SceneObject& o = canvas.AddChild(name);
      // Panels start hidden, so a panel found shown was opened by the manager.
      o.SetActive(false);
      return &o;
    };
    mgr->m_TamblorNotiPanel = panel("TamblorNotiPanel");
    mgr->m_TamblorNotiVerPanel = panel("TamblorNotiVerPanel");
    mgr->m_ExitPanel = panel("ExitPanel");
    auto text = [&](const char* name, const char* initial) {
      Text& t = canvas.AddChild(name).AddComponent<Text>();
      t.text = initial;
      return &t;
    };
    // The notice text starts with a recognisable value, which lets the failure test tell "left
    // alone" from "overwritten with an empty or error page".
    mgr->m_TamblorNotiText = text("TamblorNotiText", kEditorNotice);
    mgr->m_VersionText = text("VersionText", "");
    mgr->m_LastVersionText = text("LastVersionText", "");
  }

  // These casts are unchecked: they hold as long as the fixture's Engine is made with FakeHttp and
  // TestPlatform as its services.
  FakeHttp& http() { return static_cast<FakeHttp&>(engine.http()); }
  TestPlatform& platform() { return static_cast<TestPlatform&>(engine.platform()); }
  // The name must be one that Build created directly under the canvas, because the found object is
  // used without a null check. The flag read is the panel's own, not that of its parents.
  bool Shown(const char* name) { return engine.scenes().FindObject(std::string("Canvas/") + name)->activeSelf(); }
  std::string TextOf(const char* name) {
    return engine.scenes().FindObject(std::string("Canvas/") + name)->GetComponent<Text>()->text;
  }
  // Opens the screen and runs frames until the opening is over.
  void Open() {
    engine.scenes().LoadSceneNow("2_1Channel");
    // The i == 0 part forces one frame before the routine is asked about, so a routine not yet
    // started is not taken for a finished one. The limit of 20 frames turns an opening that hangs
    // into a failed assertion instead of an endless loop.
    for (int i = 0; i < 20 && (i == 0 || mgr->IsRoutineRunning("OpeningWork")); ++i) engine.Step(0.02);
    ASSERT_FALSE(mgr->IsRoutineRunning("OpeningWork"));
  }
  // Call this before Open, since the opening does the fetching. A second call replaces the earlier
  // answers, which is how a test publishes a new notice.
  void Pages(const char* notice, const char* version) {
    http().SetPage(kNoticeUrl, 200, notice);
    http().SetPage(kVersionUrl, 200, version);
  }

  Engine engine;
  ChannelMgr* mgr = nullptr;
  GameClient* client = nullptr;  // the program's client unless a test sets one
};

TEST_F(Channel, OpeningFetchesNoticeThenVersionAndShowsTheNoticeToAnUpToDateClient) {
  platform().version = "1.0.7";
  Pages("Welcome back", "1.0.7\n");
  Open();
  // Asserted rather than expected, because the lines below index the first two calls.
  ASSERT_EQ(http().calls().size(), 2u);
  EXPECT_EQ(http().calls()[0].url, kNoticeUrl);
  EXPECT_EQ(http().calls()[1].url, kVersionUrl);
  EXPECT_EQ(http().calls()[1].timeout, std::chrono::milliseconds(5000));

  EXPECT_EQ(TextOf("TamblorNotiText"), "Welcome back");
  // The page ended in a line break, yet the stored version has none; otherwise the label below
  // would carry it too.
  EXPECT_EQ(mgr->m_CVersion, "1.0.7");
  EXPECT_EQ(mgr->m_Version, "1.0.7");
  EXPECT_EQ(TextOf("VersionText"), "V 1.0.7");
  EXPECT_EQ(TextOf("LastVersionText"), "Last Version : 1.0.7");
  EXPECT_TRUE(Shown("TamblorNotiPanel"));
  EXPECT_FALSE(Shown("TamblorNotiVerPanel"));
  EXPECT_TRUE(ChannelMgr::m_sFirstNoticeView);
}

// Counts frames to prove the order. With five unanswered polls a fetch begun in frame 1 is still
// open after frame 6 and is answered in frame 7.
TEST_F(Channel, EachFetchCompletesBeforeTheNextStep) {
  http().SetPage(kNoticeUrl, 200, "Slow notice", /*polls=*/5);
  http().SetPage(kVersionUrl, 200, "1.0.0", /*polls=*/5);
  engine.scenes().LoadSceneNow("2_1Channel");
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) engine.Step(0.02);
  };
  frames(6);  // the frame the fetch began in, then five unanswered polls
  EXPECT_EQ(http().requestedUrls(), std::vector<std::string>{kNoticeUrl});
  frames(1);
  // Frame 7 both takes the notice and asks for the version, so the version's own five unanswered
  // polls fill frames 8 to 12 and its answer comes in frame 13.
  EXPECT_EQ(http().requestedUrls(), (std::vector<std::string>{kNoticeUrl, kVersionUrl}));
  EXPECT_EQ(TextOf("TamblorNotiText"), "Slow notice");
  frames(5);
  EXPECT_EQ(TextOf("VersionText"), "");  // not before the version page answered
  EXPECT_FALSE(Shown("TamblorNotiPanel"));
  frames(1);
  EXPECT_EQ(TextOf("VersionText"), "V 1.0.0");
  EXPECT_TRUE(Shown("TamblorNotiPanel"));
}

TEST_F(Channel, ThePanelHooksRunAtTheOpeningEverySecondAndEveryFrame) {
  Pages("Notice", "1.0.0");
  std::vector<std::string> calls;
  // Registering the name again replaces the fixture's builder. The hooks have to be set while the
  // scene is built, because the opening calls the payment hook in the first frame.
  engine.scenes().Register("2_1Channel", [this, &calls](Scene& s) {
    Build(s);
    // The number of pages requested so far is recorded with the call, so "payments:0" proves that
    // the hook ran before the first fetch.
    mgr->m_OnLoadPaymentMethods = [&] { calls.push_back("payments:" + std::to_string(http().requestedUrls().size())); };
    mgr->m_OnOneSecondWork = [&] { calls.push_back("second"); };
    mgr->m_OnUpdateAccountButtons = [&] { calls.push_back("frame"); };
  });
  engine.scenes().LoadSceneNow("2_1Channel");
  engine.Step(0.02);
  // The payment settings come first, before any page is asked for.
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "payments:0");
  // Drops the calls made by the opening frame, so the counts below cover the 50 frames alone: 50 x
  // 0.05 s is 2.5 s, two whole seconds, with half a second to spare against rounding.
  calls.clear();
  for (int i = 0; i < 50; ++i) engine.Step(0.05);  // 2.5 s
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "second"), 2);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "frame"), 50);
}

// The error pages carry bodies on purpose. If the status were ignored, "missing" would replace the
// notice and "9.9.9" would bring up the update panel.
TEST_F(Channel, FailedPagesKeepTheSceneNoticeAndReadTheLatestVersionAsZero) {
  const struct {
    const char* what;
    std::function<void(FakeHttp&)> setup;
  } cases[] = {
      {"unreachable", [](FakeHttp& h) { h.SetFailure(kNoticeUrl, "connection refused"); h.SetFailure(kVersionUrl, "timed out"); }},
      {"not found", [](FakeHttp& h) { h.SetPage(kNoticeUrl, 404, "missing"); h.SetPage(kVersionUrl, 500, "9.9.9"); }},
      {"empty notice", [](FakeHttp& h) { h.SetPage(kNoticeUrl, 200, ""); h.SetFailure(kVersionUrl, "timed out"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one engine and one static flag. Without clearing both the flag and the saved
    // key, the first case's notice would keep the later ones from opening it.
    ChannelMgr::m_sFirstNoticeView = false;
    engine.settings().SetString(ChannelMgr::NoticeSeenKey, "");  // a notice never seen here
    c.setup(http());
    Open();
    EXPECT_EQ(TextOf("TamblorNotiText"), kEditorNotice);
    EXPECT_EQ(mgr->m_Version, "0.0.0");
    EXPECT_EQ(TextOf("LastVersionText"), "Last Version : 0.0.0");
    // Every normal version is not older than 0.0.0: the notice, not the update.
    EXPECT_TRUE(Shown("TamblorNotiPanel"));
    EXPECT_FALSE(Shown("TamblorNotiVerPanel"));
  }
}

// The first two positions are equal and 3 < 4 decides the third, so the client is behind and the
// update takes the notice's place.
TEST_F(Channel, AnOlderClientGetsTheUpdatePanelInsteadOfTheNotice) {
  platform().version = "1.0.3";
  Pages("Notice", "1.0.4");
  Open();
  EXPECT_TRUE(Shown("TamblorNotiVerPanel"));
  EXPECT_FALSE(Shown("TamblorNotiPanel"));
  EXPECT_FALSE(ChannelMgr::m_sFirstNoticeView);  // the notice is still due
}

TEST_F(Channel, PlatformsOtherThanShippedPlayersOpenNeitherPanel) {
  using P = RuntimePlatform;
  for (P kind : {P::Android, P::IPhonePlayer, P::WindowsPlayer, P::LinuxPlayer}) EXPECT_TRUE(ChannelMgr::IsShippedPlayer(kind));
  for (P kind : {P::OSXPlayer, P::LinuxEditor}) {
    EXPECT_FALSE(ChannelMgr::IsShippedPlayer(kind));
    platform().platformKind = kind;
    // One version the client already meets and one it is behind, so both the notice and the update
    // branch are tried. The version line is still filled in, which shows that the fetches ran and
    // just the panels were held back.
    for (const char* latest : {"1.0.0", "9.0.0"}) {
      Pages("Notice", latest);
      Open();
      EXPECT_FALSE(Shown("TamblorNotiPanel"));
      EXPECT_FALSE(Shown("TamblorNotiVerPanel"));
      EXPECT_EQ(TextOf("LastVersionText"), std::string("Last Version : ") + latest);
    }
  }
}

// Two separate gates are checked: the static flag for this visit and the fingerprint saved in the
// settings. The third Open clears the flag and is stopped by the fingerprint; the fourth has new
// text and passes both. The button goes past both.
TEST_F(Channel, TheNoticeOpensByItselfOncePerTitleVisitAndNewNoticeAndOnDemandAlways) {
  Pages("Notice", "1.0.0");
  Open();
  EXPECT_TRUE(Shown("TamblorNotiPanel"));
  mgr->TamblorNotiClose();
  EXPECT_FALSE(Shown("TamblorNotiPanel"));

  Open();  // back from the room list, say
  EXPECT_FALSE(Shown("TamblorNotiPanel"));
  mgr->OnClick_TamblorNoti();
  EXPECT_TRUE(Shown("TamblorNotiPanel"));

  ChannelMgr::m_sFirstNoticeView = false;  // what the title screen does when it opens
  Open();
  EXPECT_FALSE(Shown("TamblorNotiPanel")) << "this notice was seen";
  EXPECT_EQ(engine.settings().GetString(ChannelMgr::NoticeSeenKey, ""), ChannelMgr::NoticeFingerprint("Notice"));

  ChannelMgr::m_sFirstNoticeView = false;
  Pages("Another notice", "1.0.0");
  Open();
  EXPECT_TRUE(Shown("TamblorNotiPanel"));
}

// The count is still 0 after the panel has been opened and closed, so the quit comes from
// OnClick_ExitGame and not from the panel.
TEST_F(Channel, ExitPanelAndExitGame) {
  Pages("Notice", "1.0.0");
  Open();
  mgr->OnClick_ExitPanel();
  EXPECT_TRUE(Shown("ExitPanel"));
  mgr->OnClick_ExitPanelClose();
  EXPECT_FALSE(Shown("ExitPanel"));
  EXPECT_EQ(platform().quitCount, 0);
  mgr->OnClick_ExitGame();
  EXPECT_EQ(platform().quitCount, 1);
}

TEST_F(Channel, NavigationToScenesNotInThisBuildLogsAndStays) {
  Pages("Notice", "1.0.0");
  Open();
  LogCapture log;
  mgr->OnClick_Holdem();
  mgr->OnClick_ItemShop();
  engine.Step(0.02);
  EXPECT_EQ(engine.scenes().ActiveSceneName(), "2_1Channel");
  EXPECT_TRUE(log.Contains("Scene 3_LobbyHoldem is not available in this build"));
  EXPECT_TRUE(log.Contains("Scene 2_2Shop is not available in this build"));
  // The previous scene is recorded only when the shop can really be entered; a refused click must
  // leave the session as it was.
  EXPECT_EQ(LoginSession::Instance().m_PrevScene, "");

  engine.scenes().Register("3_LobbyHoldem", [](Scene& s) { s.CreateRoot("Canvas"); });
  engine.scenes().Register("2_2Shop", [](Scene& s) { s.CreateRoot("Canvas"); });
  mgr->OnClick_ItemShop();
  engine.Step(0.02);
  EXPECT_EQ(engine.scenes().ActiveSceneName(), "2_2Shop");
  EXPECT_EQ(LoginSession::Instance().m_PrevScene, "Channel");
  // The click on the shop left the channel scene, so it is opened again to get a live manager
  // before mgr is used.
  Open();
  mgr->OnClick_Holdem();
  engine.Step(0.02);
  EXPECT_EQ(engine.scenes().ActiveSceneName(), "3_LobbyHoldem");
}

// --- with a connection: the program's client against a loopback peer

class ConnectedChannel : public Channel {
 protected:
  void SetUp() override {
    // The base set-up comes first because it clears the player record and the session that are
    // filled in below.
    Channel::SetUp();
    GameClient& c = GameClient::Instance();
    // GameClient is shared by the whole process, so state and replies left by an earlier test are
    // dropped before connecting.
    c.Init();
    c.ClearRecvData();
    // The connect routine needs a running behaviour, and no channel scene is loaded yet. The
    // persistent scene supplies a place for one.
    Host& host = engine.scenes().persistentScene().CreateRoot("Host").AddComponent<Host>();
    host.StartRoutine(c.Connect(peer.Url()), "connect");
    ASSERT_TRUE(clienttest::StepUntil(engine, [&] { return !host.IsRoutineRunning("connect"); }));
    ASSERT_TRUE(c.IsConnect());
    ASSERT_TRUE(peer.WaitOpen());

    // The login is kept in three places: the ID in the settings, the password in the credential
    // store and the ID in the session. ExpectLoginForgotten checks each of them, so a new place
    // should be added to both.
    engine.settings().SetString("LoginID", "alice");
    ASSERT_TRUE(engine.credentials().Store("LoginPass", "pw-alice-1"));
    LoginSession::Instance().m_LoginID = "alice";
    PlayerInfo::Player = std::make_shared<WebSockClient::UserInfo>();
    PlayerInfo::Player->UserIdx = 7;
    Pages("Notice", "1.0.0");
  }
  void TearDown() override {
    // The shared client lets go of its connection while this test's peer and engine still exist;
    // both are destroyed after TearDown.
    GameClient::Instance().Disconnect();
    Channel::TearDown();
  }
  // The protocol values of what the peer received, in order.
  std::vector<std::string> Received() {
    std::vector<std::string> out;
    for (const auto& payload : peer.Received()) {
      const std::string text = clienttest::Inflated(payload);
      const size_t at = text.find("<protocol>");
      // The tag is 10 characters long, so the value starts at at + 10 and runs to the next '<'.
      // For "<protocol>chkaccreq</protocol>" that is from 10 up to 19, 9 characters. A payload
      // without the tag is returned whole, so that it shows up in the failure message.
      out.push_back(at == std::string::npos ? text : text.substr(at + 10, text.find('<', at + 10) - at - 10));
    }
    return out;
  }
  void ExpectLoginForgotten() {
    // The ID remains as an empty string while the password entry is gone altogether, hence the two
    // different expected values.
    EXPECT_EQ(engine.settings().GetString("LoginID"), std::optional<std::string>(""));
    EXPECT_EQ(engine.credentials().Lookup("LoginPass"), std::nullopt);
    EXPECT_EQ(LoginSession::Instance().m_LoginID, "");
    EXPECT_FALSE(GameClient::Instance().IsConnect());
  }

  class Host : public Behaviour {};
  clienttest::Peer peer;
};

TEST_F(ConnectedChannel, EveryThreeSecondsThePlayerRecordAndAccountRequestStateAreAsked) {
  // With the account known the refresh sends two requests; unset, it would add "dpacc" and upset
  // the counts below.
  PlayerInfo::DepositAccount = "Khan 5001";  // the login brought the payment settings
  Open();  // a few frames of 0.02 s
  // Time is measured from the end of the opening, which has already used a few short frames. The
  // checks at 2.9 s and 3.2 s leave room for that and for the 0.1 s steps.
  const double opened = engine.time();
  while (engine.time() - opened < 2.9) engine.Step(0.1);
  EXPECT_TRUE(Received().empty());
  while (engine.time() - opened < 3.2) engine.Step(0.1);
  // The data crosses a real loopback connection, which does not follow the manual clock, so the
  // test waits for it to arrive before looking.
  ASSERT_TRUE(peer.WaitReceived(2));
  EXPECT_EQ(Received(), (std::vector<std::string>{"userinfo", "chkaccreq"}));
  EXPECT_NE(clienttest::Inflated(peer.Received()[0]).find("<useridx>7</useridx>"), std::string::npos);

  while (engine.time() - opened < 6.4) engine.Step(0.1);
  ASSERT_TRUE(peer.WaitReceived(4));
  EXPECT_EQ(Received().size(), 4u);
}

// The login gave up on the payment settings: the channel asks for them with its 3 s refresh until
// they come, then takes them over and stops asking.
TEST_F(ConnectedChannel, PaymentSettingsTheLoginDidNotGetAreAskedForUntilTheyCome) {
  int loads = 0;
  engine.scenes().Register("2_1Channel", [this, &loads](Scene& s) {
    Build(s);
    mgr->m_OnLoadPaymentMethods = [&] { ++loads; };
  });
  // An unset account is what makes the channel ask again.
  PlayerInfo::DepositAccount.reset();
  Open();
  EXPECT_EQ(loads, 1);
  const double opened = engine.time();
  while (engine.time() - opened < 3.2) engine.Step(0.1);
  ASSERT_TRUE(peer.WaitReceived(3));
  EXPECT_EQ(Received(), (std::vector<std::string>{"userinfo", "chkaccreq", "dpacc"}));
  GameClient::Instance().Init();
  // The reply is put straight into the client, as if the server had sent it, and processed at
  // once, so the next refresh finds the account set.
  GameClient::Instance().AddRecvString("<protocol>dpacc</protocol><acc>Khan 5001</acc><bank>Khan</bank>");
  GameClient::Instance().ProcessRecvString();
  while (engine.time() - opened < 6.4) engine.Step(0.1);
  // One load at the opening and one when the settings arrived.
  EXPECT_EQ(loads, 2);
  while (engine.time() - opened < 9.6) engine.Step(0.1);
  // Three refreshes send 3 + 2 + 2 requests. The total of 7 with a single "dpacc" shows that the
  // asking stopped.
  ASSERT_TRUE(peer.WaitReceived(7));
  const std::vector<std::string> all = Received();
  EXPECT_EQ(std::count(all.begin(), all.end(), "dpacc"), 1);
}

// Two hours at the channel screen, with the table's snapshots still arriving after it closed:
// the replies nobody polls (userinfo every 3 s, gamedata three times a second) stay a handful, so
// the pending list and the memory stay flat.
TEST_F(ConnectedChannel, TwoHoursOfUnpolledRepliesKeepThePendingListFlat) {
  GameClient& c = GameClient::Instance();
  Open();
  const std::string userinfo =
      "<protocol>userinfo</protocol><result>success</result><useridx>7</useridx><nick>Alice</nick><money>100</money>";
  const std::string gamedata = "<protocol>gamedata</protocol><gamedata><seatcou>1</seatcou><seat0><idx>7</idx>"
                               "<money>100</money></seat0><pot>0</pot></gamedata>";
  const double opened = engine.time();
  double nextUserInfo = 3.0;
  size_t most = 0, atTenMinutes = 0;
  std::printf("[ figures ] minute pending rss-KiB\n");
  // Two hours of engine time in steps of 0.1 s, about 72,000 frames, run as fast as the machine
  // allows.
  for (int frame = 1; engine.time() - opened < 2 * 3600; ++frame) {
    engine.Step(0.1);
    const double t = engine.time() - opened;
    if (t >= nextUserInfo) {  // the server's answer to the screen's refresh
      c.AddRecvString(userinfo);
      // Advanced by a fixed 3 s rather than set from t, so that late frames do not slow the
      // average rate.
      nextUserInfo += 3.0;
    }
    // Every third frame of 0.1 s gives a snapshot each 0.3 s, a little over three a second.
    if (frame % 3 == 0) c.AddRecvString(gamedata);
    c.Update();
    const size_t pending = c.PendingRecvData().size();
    most = std::max(most, pending);
    // 6000 frames of 0.1 s are 600 s, and frame / 600 is the minute printed. Memory is printed for
    // a person to read and is not asserted, while the pending count is.
    if (frame % 6000 == 0) {  // every ten minutes
      if (frame == 6000) atTenMinutes = pending;
      std::printf("[ figures ] %6d %7zu %7ld\n", frame / 600, pending, clienttest::ResidentKiB());
    }
  }
  // Two protocols are fed in and not polled, and each may hold up to the cap, so twice the cap is
  // the ceiling at every frame. The next check adds that the list is no longer after two hours
  // than it was after ten minutes.
  EXPECT_LE(most, 2 * GameClient::kMaxPendingPerProtocol);
  EXPECT_EQ(c.PendingRecvData().size(), atTenMinutes);
  ASSERT_TRUE(peer.WaitReceived(2));  // the refresh kept going all along
  // The client outlives this test, so its unpolled replies are removed here.
  c.ClearRecvData();
}

// Closing the update panel is what carries the update out: the login is forgotten, the link
// dropped, the page opened and the program ended.
TEST_F(ConnectedChannel, ForcedUpdateForgetsTheLoginDisconnectsOpensTheProductPageAndQuits) {
  platform().version = "1.0.0";
  Pages("Notice", "2.0.0");
  Open();
  ASSERT_TRUE(Shown("TamblorNotiVerPanel"));
  mgr->TamblorVersionNotiClose();
  EXPECT_FALSE(Shown("TamblorNotiVerPanel"));
  ExpectLoginForgotten();
  EXPECT_EQ(platform().openedUrls, std::vector<std::string>{kProductUrl});
  EXPECT_EQ(platform().quitCount, 1);
  // Seen from the other end, so the connection was really closed and not just marked so in the
  // client.
  EXPECT_TRUE(peer.WaitClosed());
}

// The handler is called directly, although the published version does not call for an update,
// because just the choice of page by platform is under test.
TEST_F(ConnectedChannel, OnAndroidTheForcedUpdateOpensTheStorePage) {
  platform().platformKind = RuntimePlatform::Android;
  Open();
  mgr->TamblorVersionNotiClose();
  EXPECT_EQ(platform().openedUrls, std::vector<std::string>{kStoreUrl});
  EXPECT_EQ(platform().quitCount, 1);
}

TEST_F(ConnectedChannel, LogoutForgetsTheLoginAndTheLostConnectionEndsTheSession) {
  Open();
  mgr->OnClick_Logout();
  ExpectLoginForgotten();
  // Logging out forgets the same login data and drops the link as the forced update does, but the
  // program must keep running.
  EXPECT_EQ(platform().quitCount, 0);
  EXPECT_TRUE(peer.WaitClosed());
}

}  // namespace
