// The channel scene as built for the program: every control a person or a script uses is where
// its path says, wired to the manager, and reachable by a tap.

#include <gtest/gtest.h>

#include "account/LoginSession.h"
#include "account/UserInfoSet.h"
#include "art/Art.h"
#include "core/PlayerInfo.h"
#include "engine/Engine.h"
#include "engine/components/Graphic.h"
#include "engine/components/Layout.h"
#include "lobby/ChannelMgr.h"
#include "scenes/Scenes.h"

using namespace engine;
using Tamblor::ChannelMgr;

namespace {

struct ChannelScene : ::testing::Test {
  ChannelScene() {
    WebSockClient::PlayerInfo::ZeroSet();
    ChannelMgr::m_sFirstNoticeView = false;
    art::RegisterAll(engine.sprites());
    WebSockClient::Config config;
    config.versionPage = "https://pages.test/version.txt";
    config.noticePage = "https://pages.test/notice.txt";
    config.productPage = "https://product.test/";
    http().SetPage(config.noticePage, 200, "Today: double chips");
    http().SetPage(config.versionPage, 200, "0.0.1");
    scenes::RegisterAll(engine.scenes(), config);
    engine.scenes().LoadSceneNow("2_1Channel");
    for (int i = 0; i < 5; ++i) engine.Step(0.02);
  }
  ~ChannelScene() override {
    WebSockClient::PlayerInfo::ZeroSet();
    ChannelMgr::m_sFirstNoticeView = false;
  }
  FakeHttp& http() { return static_cast<FakeHttp&>(engine.http()); }
  SceneObject* Find(const std::string& path) { return engine.scenes().FindObject("Canvas/" + path); }
  std::string TextOf(const std::string& path) {
    SceneObject* o = Find(path);
    return o && o->GetComponent<Text>() ? o->GetComponent<Text>()->text : "<no text at " + path + ">";
  }
  void Tap(const std::string& path) {
    SceneObject* o = Find(path);
    ASSERT_NE(o, nullptr) << path;
    engine.input().Tap(*o);
    engine.Step(0.02);
  }

  Engine engine;
};

TEST_F(ChannelScene, OpensWithTheFetchedNoticeAndBothVersionLines) {
  EXPECT_EQ(engine.scenes().ActiveSceneName(), "2_1Channel");
  EXPECT_TRUE(Find("TamblorNotiPanel")->activeSelf());
  EXPECT_EQ(TextOf("TamblorNotiPanel/Window/TamblorNotiText"), "Today: double chips");
  EXPECT_EQ(TextOf("Footer/VersionText"), "V " + engine.platform().applicationVersion());
  EXPECT_EQ(TextOf("Footer/LastVersionText"), "Last Version : 0.0.1");
  for (const char* panel : {"TamblorNotiVerPanel", "ExitPanel", "Alert/AlertPanel"}) {
    EXPECT_FALSE(Find(panel)->activeSelf()) << panel;
  }
}

TEST_F(ChannelScene, ButtonsAreTappableAndDoWhatTheirNamesSay) {
  // The notice is modal: the menu under it does not take a tap until it is closed.
  const SceneObject* top = engine.input().HitTest({540, 600});
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->IsChildOf(*Find("TamblorNotiPanel")));
  Tap("TamblorNotiPanel/Window/TamblorNotiClose");
  EXPECT_FALSE(Find("TamblorNotiPanel")->activeSelf());

  Tap("TopBar/TamblorNoti");
  EXPECT_TRUE(Find("TamblorNotiPanel")->activeSelf());
  Tap("TamblorNotiPanel/Window/TamblorNotiClose");

  Tap("TopBar/ExitPanel");
  EXPECT_TRUE(Find("ExitPanel")->activeSelf());
  Tap("ExitPanel/Window/ExitPanelClose");
  EXPECT_FALSE(Find("ExitPanel")->activeSelf());

  // Up to date (1.0.0 against 0.0.1): the panel says so and can be closed.
  Tap("Footer/TamblorVerNoti");
  EXPECT_TRUE(Find("TamblorNotiVerPanel")->activeSelf());
  EXPECT_EQ(TextOf("TamblorNotiVerPanel/Window/Text"), ChannelMgr::UpToDateText);
  Tap("TamblorNotiVerPanel/Window/TamblorVerNotiClose");
  EXPECT_FALSE(Find("TamblorNotiVerPanel")->activeSelf());
  auto& platform = static_cast<TestPlatform&>(engine.platform());
  EXPECT_EQ(platform.quitCount, 0);

  // Older than the published version: the update is forced, with no way to close the panel.
  platform.version = "0.0.0";
  Tap("Footer/TamblorVerNoti");
  EXPECT_EQ(TextOf("TamblorNotiVerPanel/Window/Text"),
            "There is new version.\n\nDownload new version and install, please!");
  EXPECT_FALSE(Find("TamblorNotiVerPanel/Window/TamblorVerNotiClose")->activeSelf());
  engine.input().KeyPress(Key::Escape);
  engine.Step(0.02);
  EXPECT_TRUE(Find("TamblorNotiVerPanel")->activeSelf());

  // A download page that cannot be opened: its address in an alert, and the player stays.
  platform.canOpen = false;
  Tap("TamblorNotiVerPanel/Window/TamblorVersionNotiClose");
  EXPECT_TRUE(Find("Alert/AlertPanel")->activeSelf());
  EXPECT_EQ(TextOf("Alert/AlertPanel/Window/AlertText"), ChannelMgr::OpenFailedText + "https://product.test/");
  EXPECT_EQ(platform.quitCount, 0);
  engine.input().KeyPress(Key::Enter);  // the alert takes Enter, the panel under it stays
  engine.Step(0.02);
  EXPECT_FALSE(Find("Alert/AlertPanel")->activeSelf());
  EXPECT_TRUE(Find("TamblorNotiVerPanel")->activeSelf());

  // The forced update: the product page, then the program ends.
  platform.canOpen = true;
  Tap("TamblorNotiVerPanel/Window/TamblorVersionNotiClose");
  EXPECT_EQ(platform.openedUrls.back(), "https://product.test/");
  EXPECT_EQ(platform.quitCount, 1);
}

TEST_F(ChannelScene, HoldemLeadsToTheRoomListAndTheShopToTheShopThatComesBackHere) {
  Tap("TamblorNotiPanel/Window/TamblorNotiClose");
  Tap("Menu/Holdem");
  engine.Step(0.02);
  EXPECT_EQ(engine.scenes().ActiveSceneName(), "3_LobbyHoldem");
  engine.scenes().LoadSceneNow("2_1Channel");
  engine.Step(0.02);
  Tap("Menu/ItemShop");
  engine.Step(0.02);
  EXPECT_EQ(engine.scenes().ActiveSceneName(), "2_2Shop");
  EXPECT_EQ(LoginSession::Instance().m_PrevScene, "Channel");
}

TEST_F(ChannelScene, ThePlayerPanelShowsThePlayersRecord) {
  auto player = std::make_shared<WebSockClient::UserInfo>();
  player->UserIdx = 3;
  player->UserNick = "Bold";
  player->Money = 25500;
  player->Bank = 1200000;
  player->Avatar = 2;
  WebSockClient::PlayerInfo::Player = player;
  WebSockClient::PlayerInfo::Cash = 1234567;
  engine.Step(0.02);
  EXPECT_EQ(TextOf("TopBar/UserInfo/UserName"), "Bold");
  EXPECT_EQ(TextOf("TopBar/UserInfo/UserCashMoney"), "1,234,567");
  EXPECT_FALSE(TextOf("TopBar/UserInfo/UserMoney").empty());
  EXPECT_FALSE(TextOf("TopBar/UserInfo/UserBankMoney").empty());
  EXPECT_TRUE(Find("TopBar/UserInfo/AvataImage")->GetComponent<Image>()->sprite);
  EXPECT_NE(Find("TopBar/UserInfo")->GetComponent<UserInfoSet>(), nullptr);
}

// By itself the notice opens once per text: the next login with the same notice does not open it,
// a new notice does, and the button always does.
TEST_F(ChannelScene, TheNoticeOpensByItselfOncePerNewNotice) {
  EXPECT_TRUE(Find("TamblorNotiPanel")->activeSelf());
  Tap("TamblorNotiPanel/Window/TamblorNotiClose");
  const struct {
    const char* notice;
    bool opens;
  } logins[] = {{"Today: double chips", false}, {"Tomorrow: the jackpot doubles", true}, {"Tomorrow: the jackpot doubles", false}};
  for (const auto& login : logins) {
    ChannelMgr::m_sFirstNoticeView = false;  // a new login's first visit
    http().SetPage("https://pages.test/notice.txt", 200, login.notice);
    engine.scenes().LoadSceneNow("2_1Channel");
    for (int i = 0; i < 5; ++i) engine.Step(0.02);
    EXPECT_EQ(Find("TamblorNotiPanel")->activeSelf(), login.opens) << login.notice;
    EXPECT_EQ(TextOf("TamblorNotiPanel/Window/TamblorNotiText"), login.notice);
  }
  Tap("TopBar/TamblorNoti");
  EXPECT_TRUE(Find("TamblorNotiPanel")->activeSelf()) << "asked for, it opens whatever was seen";
}

// Without a link the screen's three-second refresh cannot go out: nothing was asked, so the figures
// are not marked old however long ago the last record came.
TEST_F(ChannelScene, FiguresNobodyAskedAboutAreNeverMarkedOld) {
  auto player = std::make_shared<WebSockClient::UserInfo>();
  player->UserIdx = 3;
  player->UserNick = "Bold";
  WebSockClient::PlayerInfo::Player = player;
  const double until = engine.time() + 60;
  while (engine.time() < until) {
    engine.Step(0.25);
    ASSERT_FALSE(Find("TopBar/StaleMark")->activeInHierarchy()) << engine.time();
  }
  EXPECT_FALSE(Find("TopBar/UserInfo")->GetComponent<UserInfoSet>()->Stale());
}

TEST_F(ChannelScene, EverythingLiesOnTheCanvas) {
  engine.scenes().FindObject("Canvas")->Visit(true, [](const SceneObject& o) {
    if (o.name() == "Glow" || o.name() == "Shadow") return true;  // soft light spills past the edge
    // A mask clips its content (the picker wheels' rows scroll past their wells).
    for (const SceneObject* up = o.parent(); up; up = up->parent()) {
      if (up->GetComponent<engine::Mask>()) return true;
    }
    for (Vec2 c : o.WorldCorners()) {
      EXPECT_GE(c.x, 0) << o.Path();
      EXPECT_LE(c.x, kCanvasWidth) << o.Path();
      EXPECT_GE(c.y, 0) << o.Path();
      EXPECT_LE(c.y, kCanvasHeight) << o.Path();
    }
    return true;
  });
}

}  // namespace
