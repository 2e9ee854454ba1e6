// The way back as a player sees it, on the program's own start and table scenes: while the link
// is down the table stays on screen, dimmed, under the reconnect banner, and the reconnection runs
// from there; the start scene opens only when the server stays away for the whole seat hold.

#include <gtest/gtest.h>

#include "account/Intro.h"
#include "account/StoredLogin.h"
#include "art/Art.h"
#include "engine/components/Layout.h"
#include "engine/components/Modal.h"
#include "scenes/Scenes.h"
#include "tests/account/AccountTestSupport.h"
#include "tests/scenes/SceneLookups.h"

using namespace accounttest;

namespace {

const std::string kPage = "http://pages.test/servers.txt";

struct WayBackScene : AccountFixture {
  WebSockClient::Config config;

  WayBackScene() {
    art::RegisterAll(engine->sprites());
    config.addressPage = kPage;
    scenes::RegisterAll(engine->scenes(), config);
    for (const char* name : {"1_Title", "2_1Channel", "3_LobbyHoldem"}) Stub(name);
  }

  // Seated at room 21 as player 7 after the start scene ran; then the link drops. With
  // `serverBack` false the address page fails from then on.
  void DropAtTheTable(bool serverBack = true) {
    settings->SetString("LoginID", "bat01");
    credentials->Store(account::PassEntry("pages.test", "bat01"), "pw123");
    if (serverBack) {
      http->SetPage(kPage, 200, "127.0.0.1:" + std::to_string(peer.server.Port()));
    } else {
      http->SetPage(kPage, 503, "");
    }
    Start(/*connectSceneClient=*/true);
    engine->scenes().LoadSceneNow(scenes::kStartScene);  // hands the driver the cover
    engine->Step(0.05);
    engine->scenes().LoadSceneNow("4_HoldemPlay");
    driver->m_RoomIdx = 21;
    driver->m_BlindType = 1;
    driver->m_UserIdx = 7;
    Advance(0.2);
    peer.CloseClient();
    ASSERT_TRUE(WaitReal([&] { return !client->IsConnect(); }));
    Advance(0.2);
  }
  bool Shown(const std::string& path) {
    engine::SceneObject* o = engine->scenes().FindObject(path);
    return o && o->activeInHierarchy();
  }
};

TEST_F(WayBackScene, DuringTheOutageTheTableStaysDimmedUnderTheBannerAndTheWayBackGoesOnFromThere) {
  DropAtTheTable();
  EXPECT_EQ(Scene(), "4_HoldemPlay");
  EXPECT_TRUE(driver->m_WayBack.IsDue());
  ASSERT_TRUE(Shown("OutageCover"));
  EXPECT_TRUE(Shown("OutageCover/Reconnecting"));
  EXPECT_EQ(engine->scenes().FindObject("OutageCover/Reconnecting/Text")->GetComponent<engine::Text>()->text,
            Intro::ReconnectingText);
  EXPECT_TRUE(Shown("Canvas")) << "the table is still there, under the cover";
  EXPECT_EQ(engine->input().TopModal(), engine->scenes().FindObject("OutageCover")) << "the table takes no input";

  // The start routine runs under the cover: a connection, then the stored login, then the room list.
  ASSERT_TRUE(AdvanceUntil([&] { return client->IsConnect() || log.Contains("connect e"); }));
  ASSERT_TRUE(WaitReal([&] { return client->IsConnect(); }));
  EXPECT_EQ(Scene(), "4_HoldemPlay");
  ASSERT_TRUE(AdvanceUntil([&] { return log.Contains("로그인 시도중"); }));
  EXPECT_EQ(engine->scenes().FindObject("OutageCover")->GetComponentInChildren<Intro>()->m_InPlace, true);
  Reply("<protocol>login</protocol><result>success</result><useridx>7</useridx>");
  ASSERT_TRUE(AdvanceUntil([&] { return log.Contains("로그인성공"); }));
  Reply("<protocol>userinfo</protocol><result>success</result><useridx>7</useridx><nick>Batbold</nick>");
  ASSERT_TRUE(AdvanceUntil([&] { return PlayerInfo::Player && PlayerInfo::Player->UserNick == "Batbold"; }));
  Reply("<protocol>dpacc</protocol><acc>KHAN 5001</acc>");
  ASSERT_TRUE(AdvanceUntil([&] { return Scene() != "4_HoldemPlay"; }, 0.05, 1));
  EXPECT_EQ(Scene(), "3_LobbyHoldem");
  EXPECT_TRUE(log.Contains("Back to room 21"));
  EXPECT_EQ(builds["1_Title"], 0);
}

// A second drop while logging in under the cover starts the reconnection over, still at the table.
TEST_F(WayBackScene, ADropWhileLoggingInUnderTheCoverStartsOverThere) {
  DropAtTheTable();
  ASSERT_TRUE(AdvanceUntil([&] { return log.Contains("로그인 시도중"); }));
  log.Clear();
  peer.CloseClient();
  ASSERT_TRUE(WaitReal([&] { return !client->IsConnect(); }));
  Advance(0.2);
  EXPECT_EQ(Scene(), "4_HoldemPlay");
  EXPECT_EQ(engine->scenes().activeScene()->roots().back()->name(), "OutageCover");
  int covers = 0;
  for (const auto& root : engine->scenes().activeScene()->roots()) covers += root->name() == "OutageCover";
  EXPECT_EQ(covers, 1);
  ASSERT_TRUE(AdvanceUntil([&] { return log.Contains("로그인 시도중"); })) << "logs in again from the cover";
  EXPECT_EQ(Scene(), "4_HoldemPlay");
}

// The server stays away: the table waits as long as it would keep the seat, then the start scene
// takes over (and keeps trying).
TEST_F(WayBackScene, AServerAwayForTheWholeSeatHoldLeadsToTheStartScene) {
  DropAtTheTable(/*serverBack=*/false);
  Advance(Intro::SeatHoldSeconds - 1);
  EXPECT_EQ(Scene(), "4_HoldemPlay");
  EXPECT_TRUE(Shown("OutageCover/Reconnecting"));
  Advance(1.5);
  EXPECT_EQ(Scene(), scenes::kStartScene);
  EXPECT_TRUE(Shown("Canvas/Reconnecting"));
}

// The table's leave button works through the cover (the cover's copy lies in its place): a tap
// there ends the way back and opens the start scene; nothing else on the table takes a press,
// and the seat the server may hold is left to be given up after the next login.
TEST_F(WayBackScene, TheLeaveButtonWorksThroughTheCoverAndGoesToTheStartScene) {
  DropAtTheTable(/*serverBack=*/false);
  ASSERT_TRUE(Shown("OutageCover/RoomOut"));
  engine::SceneObject& own = *engine->scenes().FindObject("Canvas/Top/RoomOut");
  EXPECT_EQ(engine->scenes().FindObject("OutageCover/RoomOut")->WorldCorners(), own.WorldCorners());
  engine->input().Tap(*engine->scenes().FindObject("Canvas/Top/Options"));
  Advance(0.2);
  EXPECT_FALSE(Shown("Canvas/OptionsPanel")) << "a press reached the table under the cover";
  EXPECT_EQ(Scene(), "4_HoldemPlay");

  engine->input().Tap(own);  // where the player knows the button
  Advance(0.2);
  EXPECT_EQ(Scene(), scenes::kStartScene);
  EXPECT_FALSE(driver->m_WayBack.IsDue());
  EXPECT_FALSE(driver->m_WayBack.TakeLeave(8)) << "another account's login gives up nothing";
  EXPECT_TRUE(driver->m_WayBack.TakeLeave(7));
  EXPECT_FALSE(driver->m_WayBack.TakeLeave(7)) << "given up once";
}

// The cover is read at a glance in either layout and across a switch while it is up: the banner
// on the canvas and clear of the bright leave button, which stays over the table's own; the
// spinner and the status under the banner.
TEST_F(WayBackScene, TheCoverReadsInBothLayoutsAndAcrossASwitch) {
  using engine::LayoutKind;
  using engine::Rect;
  using scenetest::WorldRect;
  const auto inside = [](const Rect& a, const Rect& b) {
    return a.x >= b.x && a.y >= b.y && a.xMax() <= b.xMax() && a.yMax() <= b.yMax();
  };
  const auto overlap = [](const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
  };
  DropAtTheTable(/*serverBack=*/false);
  ASSERT_TRUE(Shown("OutageCover/Reconnecting"));
  auto rect = [&](const std::string& path) { return WorldRect(*engine->scenes().FindObject(path)); };
  for (LayoutKind kind : {LayoutKind::Tall, LayoutKind::Wide, LayoutKind::Tall}) {
    SCOPED_TRACE(kind == LayoutKind::Wide ? "wide" : "tall");
    engine::SwitchLayout(*engine, kind);
    Advance(0.05);
    const Rect canvas = rect("OutageCover"), banner = rect("OutageCover/Reconnecting");
    EXPECT_TRUE(inside(banner, canvas));
    EXPECT_FALSE(overlap(banner, rect("OutageCover/RoomOut")));
    EXPECT_EQ(rect("OutageCover/RoomOut"), rect("Canvas/Top/RoomOut"));
    for (const char* below : {"OutageCover/Spinner", "OutageCover/StatusText"}) {
      EXPECT_TRUE(inside(rect(below), canvas)) << below;
      EXPECT_FALSE(overlap(rect(below), banner)) << below;
    }
  }
}

}  // namespace
