// The room list as the program builds it, against a loopback peer that records every request:
// the refresh and its timer, pages added and removed at the end, the filled page and its
// neighbours' covers, creating and entering rooms with the wallet rule and every answer the
// server can give, and a list of thousands of rooms. Replies are handed to the client by the
// test; the clock is the engine's manual one.

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "account/LoginSession.h"
#include "account/UserInfoSet.h"
#include "core/ClientObject.h"
#include "art/Art.h"
#include "core/GameClient.h"
#include "core/ReplyWait.h"
#include "core/PlayerInfo.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/components/Graphic.h"
#include "lobby/BlindClass.h"
#include "lobby/LobbyHoldem.h"
#include "lobby/LobbyRoomData.h"
#include "lobby/RoomIn.h"
#include "scenes/Scenes.h"
#include "table/THGameInfo.h"
#include "tests/core/ClientTestSupport.h"
#include "ui/AlertPanel.h"

using namespace engine;
using WebSockClient::GameClient;
using WebSockClient::PlayerInfo;

namespace {

// `{4}` is enough for room 4 of class 1 with three seats taken; tests that care about class or
// crowd give all three values.
struct Room {
  int idx;
  int blind = 1;
  int users = 3;
};

// Elements are numbered by position, not by room: rooms 3 and 5 become cou 2, room0 = 3, room1 =
// 5. An empty list is still a success, with cou 0 and no room elements.
std::string RoomListReply(const std::vector<Room>& rooms) {
  std::string s = "<protocol>roomidxlist</protocol><result>success</result><cou>" + std::to_string(rooms.size()) + "</cou>";
  for (size_t i = 0; i < rooms.size(); ++i) {
    s += "<room" + std::to_string(i) + ">" + std::to_string(rooms[i].idx) + "</room" + std::to_string(i) + ">";
  }
  return s;
}

// Nine seats, the first `users` taken.
std::string RoomInfoReply(const Room& r) {
  std::string s = "<protocol>roominfo</protocol><result>success</result><roominfo><idx>" + std::to_string(r.idx) +
                  "</idx><name>r" + std::to_string(r.idx) + "</name><blind>" + std::to_string(r.blind) +
                  "</blind><usercou>" + std::to_string(r.users) + "</usercou><seatcou>9</seatcou>";
  // All nine elements are written whatever the crowd. With users = 2, user0 and user1 carry
  // players 100 and 101 named P0 and P1, and user2 to user8 hold only the seat text "empty".
  for (int i = 0; i < 9; ++i) {
    const std::string tag = "user" + std::to_string(i);
    s += "<" + tag + ">";
    s += i < r.users ? "<seat>" + std::to_string(i) + "</seat><idx>" + std::to_string(100 + i) + "</idx><nick>P" +
                           std::to_string(i) + "</nick><avatar>1</avatar><money>25500000</money>"
                     : std::string("<seat>empty</seat>");
    s += "</" + tag + ">";
  }
  return s + "</roominfo>";
}

// `ok` changes only the result text; the idx is sent either way. The tests below also pass -3 with
// a success result, which is how a full room is answered.
std::string RoomInReply(int idx, bool ok = true) {
  return std::string("<protocol>roomin</protocol><result>") + (ok ? "success" : "no room") + "</result><idx>" +
         std::to_string(idx) + "</idx>";
}

// Puts a new record in place of the old one, so a field other than UserIdx and Money falls back to
// its default. A test that needs a bank balance must set it after this call.
void SetWallet(std::int64_t money) {
  PlayerInfo::Player = std::make_shared<WebSockClient::UserInfo>();
  PlayerInfo::Player->UserIdx = 7;
  PlayerInfo::Player->Money = money;
}

class LobbyScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // The player record, the login session, the client and the room index are process-wide and
    // outlive the fixture, so they are reset here as well as in TearDown.
    PlayerInfo::ZeroSet();
    LoginSession::Instance().Init();
    LoginSession::Instance().m_LoginID = "abc";
    SetWallet(50'000'000);
    THGameInfo::m_RoomIdx = 0;
    art::RegisterAll(engine.sprites());
    scenes::RegisterAll(engine.scenes(), {});

    GameClient& c = GameClient::Instance();
    c.Init();
    c.ClearRecvData();
    // Connect is a routine that advances with engine frames, so it needs a behaviour to run on.
    // The host sits in the persistent scene, apart from the scenes the tests load.
    Host& host = engine.scenes().persistentScene().CreateRoot("Host").AddComponent<Host>();
    host.StartRoutine(c.Connect(peer.Url()), "connect");
    // The routine ending tells only that the client has finished; the wait on the peer then makes
    // sure the other side is open before a test counts requests.
    ASSERT_TRUE(clienttest::StepUntil(engine, [&] { return !host.IsRoutineRunning("connect"); }));
    ASSERT_TRUE(peer.WaitOpen());
  }
  void TearDown() override {
    GameClient::Instance().Disconnect();
    GameClient::Instance().ClearRecvData();
    PlayerInfo::ZeroSet();
    LoginSession::Instance().Init();
    THGameInfo::m_RoomIdx = 0;
  }

  // The unread-message pop-up and the inbox badge ask on their own clocks; these tests are about
  // the rooms.
  static bool IsMail(const std::string& sent) {
    return sent.find("<protocol>mesunread</protocol>") != std::string::npos ||
           sent.find("<protocol>userinfo</protocol>") != std::string::npos;
  }
  // The next request the client sent (waiting for it), as text.
  std::string Next() {
    for (;;) {
      if (!peer.WaitReceived(m_Seen + 1)) return "<nothing sent>";
      std::string sent = clienttest::Inflated(peer.Received()[m_Seen++]);
      if (!IsMail(sent)) return sent;
    }
  }
  // Expects the next request to be of that protocol and to hold `part`.
  void Expect(const std::string& protocol, const std::string& part = {}) {
    const std::string sent = Next();
    EXPECT_NE(sent.find("<protocol>" + protocol + "</protocol>"), std::string::npos) << sent;
    EXPECT_NE(sent.find(part), std::string::npos) << sent;
  }
  // Requests that arrived beyond those taken with Next.
  size_t Unanswered() {
    const auto all = peer.Received();
    size_t n = 0;
    for (size_t i = m_Seen; i < all.size(); ++i) n += !IsMail(clienttest::Inflated(all[i]));
    return n;
  }
  void Reply(const std::string& text) {
    GameClient::Instance().AddRecvString(text);
    GameClient::Instance().Update();
  }
  void Step(double dt = 0.02) { engine.Step(dt); }
  void Run(double seconds) {
    const double until = engine.time() + seconds;
    while (engine.time() < until - 1e-9) Step(0.05);
  }

  // Opens the scene and answers its first refresh from `rooms` (the create page is current, so
  // room 0 is asked for its cover).
  void Open(const std::vector<Room>& rooms) {
    // The step lets the new scene start before its instance is read. `lobby` is taken again on
    // every call, as a test may open the scene several times and the earlier pointer belongs to
    // the earlier scene.
    engine.scenes().LoadSceneNow("3_LobbyHoldem");
    Step();
    lobby = LobbyHoldem::Instance();
    ASSERT_NE(lobby, nullptr);
    AnswerRefresh(rooms);
  }
  // `current` is a room number counted from 0, and -1 stands for the create page. The list comes
  // first, then the current room, its left neighbour and its right one: with three rooms and
  // current 1 the order is 1, 0, 2. At either end the absent neighbour is left out, and an empty
  // list asks for no room at all.
  void AnswerRefresh(const std::vector<Room>& rooms, int current = -1) {
    Expect("roomidxlist", "<blindtype>0</blindtype>");
    Reply(RoomListReply(rooms));
    Step();
    Step();  // pages that go leave at the end of a frame
    if (!rooms.empty()) {
      // Takes a position in `rooms`, while the request and the reply carry that room's idx; the
      // two differ in most tests, for example position 0 with idx 21.
      auto info = [&](int num) {
        Expect("roominfo", "<idx>" + std::to_string(rooms[static_cast<size_t>(num)].idx) + "</idx>");
        Reply(RoomInfoReply(rooms[static_cast<size_t>(num)]));
        Step();
      };
      if (current < 0) {
        info(0);
      } else {
        info(current);
        if (current > 0) info(current - 1);
        if (current + 1 < static_cast<int>(rooms.size())) info(current + 1);
      }
    }
    // The refresh must be over after exactly these answers. The assertion leaves only this helper,
    // so the calling test goes on after a failure here.
    ASSERT_FALSE(lobby->m_RefreshWorking);
  }
  // Swipes to the page of room `num` with the arrow keys and answers the refresh it starts.
  void GoToRoom(int num, const std::vector<Room>& rooms) {
    // Page 0 is the create page, so room `num` lives on page num + 1. The keys go to the right
    // only; a page further left cannot be reached with this helper.
    engine::PageSnapView* view = lobby->m_PageSnapView.get();
    while (view->currentPanel() < num + 1) {
      engine.input().KeyPress(Key::Right);
      Step();
    }
    // The current page changes before the view has come to rest, so the movement is run out first.
    // The limit of 200 frames, 4 s at 0.02, stops a view that does not settle from hanging the
    // test.
    for (int i = 0; i < 200 && view->isMoving(); ++i) Step();
    AnswerRefresh(rooms, num);
  }

  SceneObject* Find(const std::string& path) { return engine.scenes().FindObject("Canvas/" + path); }
  // False both for an object that is missing and for one that is switched off itself or through a
  // parent.
  bool Shown(const std::string& path) {
    SceneObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
  // A missing object or text component gives a marker naming the path, so a failed comparison
  // tells where the lookup went wrong instead of crashing.
  std::string TextOf(const std::string& path) {
    SceneObject* o = Find(path);
    return o && o->GetComponent<Text>() ? o->GetComponent<Text>()->text : "<no text at " + path + ">";
  }
  // A hidden panel counts as no alert, even if its text object still holds the words of an earlier
  // one.
  std::string AlertText() { return Shown("Alert/AlertPanel") ? TextOf("Alert/AlertPanel/Window/AlertText") : ""; }
  // Some log line holds the text.
  bool Logged(const std::string& text) const {
    for (const std::string& line : log.Texts()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  // The create page is counted too, so the expected value is the number of rooms plus one.
  size_t PageCount() { return lobby->m_ContentHolder->childCount(); }

  // Adds nothing to Behaviour; it exists so that a routine has something to run on.
  class Host : public Behaviour {};
  Engine engine;
  clienttest::Peer peer;
  LobbyHoldem* lobby = nullptr;
  // Not cleared between the cases of a loop, so a check that a line is absent, placed at the end
  // of a test, covers the whole test.
  LogCapture log;
  // Index into the peer's record of the first request not yet taken. The record goes on across a
  // reconnect, so the index stays valid there.
  size_t m_Seen = 0;
};

TEST_F(LobbyScene, WithNoRoomsOnlyTheCreatePageShowsAndTheListIsAskedEveryFiveSecondsUntilOneIsThere) {
  Open({});
  EXPECT_EQ(PageCount(), 1u);
  EXPECT_TRUE(Shown("Pages/Content/CreatePage/CreateRoom"));
  // 4.8 s and then 0.3 s put the frames on both sides of the five-second mark: nothing may be sent
  // before it, and the next list request must follow after it.
  Run(4.8);
  EXPECT_EQ(Unanswered(), 0u);
  Run(0.3);
  AnswerRefresh({});
  Run(5.0);
  AnswerRefresh({{4}});
  EXPECT_EQ(PageCount(), 2u);
  // Twelve seconds would hold two timed requests if the five-second clock were still asking.
  Run(12);
  EXPECT_EQ(Unanswered(), 0u) << "no timed refresh while a room is listed";
}

TEST_F(LobbyScene, AnUnansweredListIsAskedAgainEveryTwoSeconds) {
  // The scene is loaded by hand because Open would answer the first request, and this test needs
  // it left open.
  engine.scenes().LoadSceneNow("3_LobbyHoldem");
  Step();
  lobby = LobbyHoldem::Instance();
  Expect("roomidxlist");
  Run(1.9);
  EXPECT_EQ(Unanswered(), 0u);
  Run(0.2);
  Expect("roomidxlist");
  Run(2.0);
  Expect("roomidxlist");
  // Asking again does not end the refresh; it counts as running until an answer arrives.
  EXPECT_TRUE(lobby->m_RefreshWorking);
}

TEST_F(LobbyScene, AnUnreadableListOrAFailedRoomReplyEndsTheRefreshAndKeepsThePages) {
  const std::vector<Room> rooms{{3}, {5}};
  Open(rooms);
  lobby->StartRefresh();
  Expect("roomidxlist");
  // Only the second number is unreadable, yet the whole list is turned down: the page count stays
  // at three, the create page and the two rooms.
  Reply("<protocol>roomidxlist</protocol><cou>2</cou><room0>3</room0><room1>five</room1>");
  Step();
  EXPECT_FALSE(lobby->m_RefreshWorking);
  EXPECT_TRUE(Logged("RefreshRoom: unreadable room list"));
  EXPECT_EQ(PageCount(), 3u);
  lobby->StartRefresh();  // the next trigger asks again
  AnswerRefresh(rooms);

  // This time the failure comes one stage later: the list is good and the first room asked for,
  // idx 3, is refused. The refresh must end there too, with the pages untouched.
  lobby->StartRefresh();
  Expect("roomidxlist");
  Reply(RoomListReply(rooms));
  Step();
  Expect("roominfo", "<idx>3</idx>");
  Reply("<protocol>roominfo</protocol><result>no room</result>");
  Step();
  EXPECT_FALSE(lobby->m_RefreshWorking);
  EXPECT_TRUE(Logged("ParserLobby.RoomInfo_Robby Data is Null"));
  EXPECT_EQ(PageCount(), 3u);
}

TEST_F(LobbyScene, PagesAreAddedAndRemovedAtTheEndAndTheCurrentPageStays) {
  std::vector<Room> five{{1}, {2}, {3}, {4}, {5}};
  Open(five);
  EXPECT_EQ(PageCount(), 6u);
  GoToRoom(1, five);
  // The address is kept to tell a page that stayed from one rebuilt under the same name.
  const SceneObject* second = Find("Pages/Content/Room2");
  ASSERT_NE(second, nullptr);

  std::vector<Room> three(five.begin(), five.begin() + 3);
  // Going from five rooms to three drops Room4 and Room5. The view stands on page 2, which is room
  // number 1, so the refresh asks for room 1 and then for 0 and 2.
  lobby->StartRefresh();
  AnswerRefresh(three, 1);
  EXPECT_EQ(PageCount(), 4u);
  EXPECT_EQ(Find("Pages/Content/Room4"), nullptr);
  EXPECT_EQ(Find("Pages/Content/Room2"), second) << "the pages before the end are kept";
  EXPECT_EQ(lobby->m_PageSnapView->currentPanel(), 2);

  lobby->StartRefresh();
  AnswerRefresh(five, 1);
  EXPECT_EQ(PageCount(), 6u);
  EXPECT_NE(Find("Pages/Content/Room5"), nullptr);
  // Rooms only: five here against six pages, since the create page is not included.
  EXPECT_EQ(lobby->m_RoomCount, 5);
}

TEST_F(LobbyScene, TheCurrentPageShowsItsSeatsAndItsNeighboursTheirSilhouettes) {
  const std::vector<Room> rooms{{10, 1, 2}, {11, 2, 4}, {12, 3, 1}};
  Open(rooms);
  GoToRoom(1, rooms);
  // Room numbers start at 0 while page names start at 1, so room number 1 is the page called
  // Room2.
  EXPECT_EQ(lobby->m_NowRoomNum, 1);
  const std::string page = "Pages/Content/Room2/Parts/";
  EXPECT_TRUE(Shown(page + "Active"));
  EXPECT_EQ(TextOf(page + "Active/BlindTypeText"), "250,000/500,000");
  EXPECT_EQ(TextOf(page + "Active/LeastMoneyText"), "20,000,000~");
  EXPECT_EQ(TextOf(page + "Active/Seat3/Name"), "P3");
  // The reply gives every player 25,500,000; the seat shows it in thousands, as 25,500K.
  EXPECT_EQ(TextOf(page + "Active/Seat3/Money"), "25,500K");
  // Four players fill seats 0 to 3, so seat 3 is the last with an avatar and seat 4 the first
  // without.
  EXPECT_TRUE(Shown(page + "Active/Seat3/Avatar"));
  EXPECT_FALSE(Shown(page + "Active/Seat4/Avatar"));
  EXPECT_EQ(TextOf(page + "Title"), "Өрөө 2");

  // The neighbours are covered, with a silhouette per taken seat; they accumulate.
  EXPECT_TRUE(Shown("Pages/Content/Room1/Parts/Cover"));
  EXPECT_TRUE(Shown("Pages/Content/Room1/Parts/Cover/Silhouette1"));
  EXPECT_FALSE(Shown("Pages/Content/Room1/Parts/Cover/Silhouette2"));
  EXPECT_TRUE(Shown("Pages/Content/Room3/Parts/Cover/Silhouette0"));
  lobby->StartRefresh();
  // The same three rooms, now with nobody in the two neighbours. A silhouette that followed the
  // new count would vanish here.
  AnswerRefresh({{10, 1, 0}, {11, 2, 4}, {12, 3, 0}}, 1);
  EXPECT_TRUE(Shown("Pages/Content/Room1/Parts/Cover/Silhouette1")) << "once on, a silhouette stays";
}

TEST(LobbyRoomPage, ThePlayButtonIsUsableUpToEightPlayersAndWithEnoughWalletMoney) {
  // The pairs sit on the limits: eight players pass and nine do not, however rich the wallet;
  // class 2 passes with exactly 20,000,000 and fails with one less; class 4 passes with exactly
  // 100,000,000.
  const struct {
    int users;
    int blind;
    std::int64_t wallet;
    bool usable;
  } cases[] = {
      {8, 1, 10'000'000, true},  {9, 1, 900'000'000, false}, {3, 2, 20'000'000, true},
      {3, 2, 19'999'999, false}, {0, 0, 0, false},           {0, 4, 100'000'000, true},
  };
  for (const auto& c : cases) {
    SetWallet(c.wallet);
    WebSockClient::GameClient::RoomInfo info;
    info.RoomIdx = 4;
    info.BlindType = c.blind;
    info.UserCou = c.users;
    // The nine members keep their default values in every case, so the result can differ only
    // through the player count, the class and the wallet.
    info.Memeber.resize(9);
    LobbyRoomData page;
    page.SetRoomData(info, 0);
    EXPECT_EQ(page.isPlayUsable(), c.usable) << c.users << " players, class " << c.blind << ", wallet " << c.wallet;
  }
  // There is no fixture here to clear the process-wide record that SetWallet filled.
  PlayerInfo::ZeroSet();
}

TEST_F(LobbyScene, EnteringTheRoomGoesToTheTableASecondAfterTheServerSaysYes) {
  const std::vector<Room> rooms{{21, 1, 2}};
  Open(rooms);
  GoToRoom(0, rooms);
  engine.input().Tap(*Find("Pages/Content/Room1/Parts/Active/PlayBtn"));
  Step();
  // The loading panel is already up after the first frame, before the entry request is looked for.
  EXPECT_TRUE(Shown("LoadingPanel"));
  Step();
  Expect("roomin", "<idx>21</idx>");
  Reply(RoomInReply(21));
  Step();
  // The room index is set as soon as the answer is handled, a second ahead of the load, whose log
  // line then names the same room.
  EXPECT_EQ(THGameInfo::m_RoomIdx, 21);
  // 0.9 s and then 0.2 s enclose the one-second pause between the answer and the load.
  Run(0.9);
  EXPECT_FALSE(Logged("Loading 4_HoldemPlay"));
  Run(0.2);
  EXPECT_TRUE(Logged("Loading 4_HoldemPlay for room 21"));
}

// No room entry or creation is stuck on a lost reply: the wait ends by Escape or after 15 s with the
// list usable again, and a late seat the server gave after all is handed back.
TEST_F(LobbyScene, AnUnansweredEntryOrCreationGivesUpAndTheListStaysUsable) {
  const std::vector<Room> rooms{{21, 1, 2}};
  for (const bool byEscape : {true, false}) {
    SCOPED_TRACE(byEscape ? "Escape" : "15 s");
    Open(rooms);
    GoToRoom(0, rooms);
    engine.input().Tap(*Find("Pages/Content/Room1/Parts/Active/PlayBtn"));
    Step();
    Step();
    Expect("roomin", "<idx>21</idx>");
    ASSERT_TRUE(Shown("LoadingPanel"));
    if (byEscape) {
      engine.input().KeyPress(engine::Key::Escape);
      Step();
      Step();
      EXPECT_EQ(AlertText(), "");
    } else {
      Run(15.1);
      EXPECT_EQ(AlertText(), WebSockClient::kServerDidNotAnswer);
      engine.input().Tap(*Find("Alert/AlertPanel/Window/OkButton"));
      Step();
    }
    EXPECT_FALSE(Shown("LoadingPanel"));
    Reply(RoomInReply(21));  // late: the seat is given back, the player stays on the list
    Step();
    Expect("roomout");
    EXPECT_EQ(THGameInfo::m_RoomIdx, 0);
    // A second tap works again.
    engine.input().Tap(*Find("Pages/Content/Room1/Parts/Active/PlayBtn"));
    Step();
    Step();
    Expect("roomin", "<idx>21</idx>");
    Reply(RoomInReply(-3));
    Step();
    engine.input().Tap(*Find("Alert/AlertPanel/Window/OkButton"));
    Step();
  }

  // Creating: an unanswered request gives up after 15 s, and the next one is sent.
  for (int attempt = 0; attempt < 2; ++attempt) {
    lobby->CreateRoom("room" + std::to_string(attempt));
    Step();
    Expect("createroom");
    Run(15.1);
    EXPECT_EQ(AlertText(), WebSockClient::kServerDidNotAnswer);
    engine.input().Tap(*Find("Alert/AlertPanel/Window/OkButton"));
    Step();
  }
}

TEST_F(LobbyScene, AFullRoomAGoneRoomAndAStrangeAnswerKeepThePlayerInTheList) {
  const std::vector<Room> rooms{{21, 1, 2}};
  Open(rooms);
  // The first reply is a success with idx -3, the second a failure for the right room, the third a
  // success for room 99 although 21 was asked for. Only the gone room makes the list refresh, and
  // the strange answer shows no alert, just its log line.
  const struct {
    std::string reply;
    std::string alert;
    bool refreshes;
    const char* line;
  } cases[] = {
      {RoomInReply(-3), AlertPanel::GetAlertTypeString(AlertType::FullRoom), false, "방꽉참"},
      {RoomInReply(21, false), AlertPanel::GetAlertTypeString(AlertType::NoRoom), true, "방없음"},
      {RoomInReply(99), "", false, "알수없는오류"},
  };
  for (const auto& c : cases) {
    lobby->RoomIn(21, 1);
    Step();
    Step();
    Expect("roomin", "<idx>21</idx>");
    Reply(c.reply);
    Step();
    EXPECT_FALSE(Shown("LoadingPanel")) << c.line;
    EXPECT_TRUE(Logged(c.line)) << c.line;
    EXPECT_EQ(AlertText(), c.alert) << c.line;
    // An alert left open would still be showing when the next case reads AlertText; the third case
    // opens none, hence the check.
    if (Shown("Alert/AlertPanel")) engine.input().Tap(*Find("Alert/AlertPanel/Window/OkButton"));
    Step();
    if (c.refreshes) AnswerRefresh(rooms);
    EXPECT_EQ(Unanswered(), 0u) << c.line;
  }
  // Longer than the one-second pause before a table load, so an entry wrongly taken as accepted
  // would show by now.
  Run(1.5);
  EXPECT_EQ(engine.scenes().ActiveSceneName(), "3_LobbyHoldem");
  EXPECT_FALSE(Logged("Loading 4_HoldemPlay"));
}

TEST_F(LobbyScene, TooLittleWalletMoneyIsRefusedBeforeAnythingIsSent) {
  Open({{21}});
  // Class 2 is tried one below its limit of 20,000,000 and exactly on it; classes 0 and 7 are
  // tried with less than 10,000,000 and refused as well.
  const struct {
    std::int64_t wallet;
    int blind;
    bool sent;
  } cases[] = {{0, 0, false}, {19'999'999, 2, false}, {20'000'000, 2, true}, {9'999'999, 7, false}};
  for (const auto& c : cases) {
    SetWallet(c.wallet);
    // The return value tells whether the entry was started; a refusal returns false and raises the
    // alert in the same call, before a frame has run.
    EXPECT_EQ(lobby::StartRoomIn(*lobby, 21, c.blind), c.sent) << c.wallet;
    EXPECT_EQ(AlertText(), c.sent ? "" : AlertPanel::GetAlertTypeString(AlertType::NoMoney)) << c.wallet;
    if (!c.sent) engine.input().Tap(*Find("Alert/AlertPanel/Window/OkButton"));
    Step();
    Step();
    // The accepted entry is answered as a full room, which keeps the player in the list for the
    // next case. That answer raises an alert of its own, so it is closed too.
    if (c.sent) {
      Expect("roomin");
      Reply(RoomInReply(-3));
      Step();
      engine.input().Tap(*Find("Alert/AlertPanel/Window/OkButton"));
      Step();
    }
    EXPECT_EQ(Unanswered(), 0u) << c.wallet;
  }
}

TEST_F(LobbyScene, CreatingARoomTakesTheCheckedClassAndNamesItAfterTheLoginAndTheTime) {
  Open({});
  if (WebSockClient::ClientObject* driver = WebSockClient::ClientObject::Instance()) {
    driver->m_RoomIdx = 21;  // a room entered earlier and left
    driver->m_BlindType = 1;
  }
  engine.input().Tap(*Find("Pages/Content/CreatePage/CreateRoom"));
  Step();
  ASSERT_TRUE(Shown("CreateRoomPanel"));
  EXPECT_EQ(lobby->GetBlindType_CRToggle(), 0);

  // With no class checked the 10,000,000 limit applies.
  SetWallet(9'999'999);
  engine.input().Tap(*Find("CreateRoomPanel/Window/CreateRoomOK"));
  Step();
  EXPECT_EQ(AlertText(), AlertPanel::GetAlertTypeString(AlertType::NoMoney));
  EXPECT_FALSE(Shown("CreateRoomPanel"));
  engine.input().Tap(*Find("Alert/AlertPanel/Window/OkButton"));
  Step();

  SetWallet(50'000'000);
  engine.input().KeyPress(Key::Enter);  // on the create page: the dialog
  Step();
  engine.input().Tap(*Find("CreateRoomPanel/Window/Toggle500k"));
  Step();
  EXPECT_EQ(lobby->GetBlindType_CRToggle(), 3);
  engine.input().Tap(*Find("CreateRoomPanel/Window/CreateRoomOK"));
  Step();
  const std::string sent = Next();
  EXPECT_NE(sent.find("<protocol>createroom</protocol><roomname>abc_Room_"), std::string::npos) << sent;
  EXPECT_NE(sent.find("<blindtype>3</blindtype>"), std::string::npos) << sent;

  // A refused name only writes its line; the dialog stays for another try.
  Reply("<protocol>createroom</protocol><result>overlap name</result>");
  Step();
  EXPECT_TRUE(Logged("방이름 중복"));
  EXPECT_TRUE(Shown("CreateRoomPanel"));

  engine.input().KeyPress(Key::Enter);  // in the dialog: create
  Step();
  Expect("createroom");
  Reply("<protocol>createroom</protocol><result>success</result><idx>6</idx>");
  Step();
  EXPECT_EQ(THGameInfo::m_RoomIdx, 6);
  EXPECT_TRUE(Logged("Loading 4_HoldemPlay for room 6"));
  // The new room, not one entered before, is where a dropped link goes back to.
  const WebSockClient::ClientObject* driver = WebSockClient::ClientObject::Instance();
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ(driver->m_RoomIdx, 6);
  EXPECT_EQ(driver->m_BlindType, 3);
}

TEST(LobbyRoomName, IsTheLoginIdThenTheLocalDateAndTime) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so 124 and 0 have to come out as 202401,
  // with the month padded to two digits.
  t.tm_year = 2024 - 1900;
  t.tm_mon = 0;
  t.tm_mday = 31;
  t.tm_hour = 23;
  t.tm_min = 59;
  t.tm_sec = 59;
  EXPECT_EQ(LobbyHoldem::RoomName("abc", t), "abc_Room_20240131-235959");
}

TEST_F(LobbyScene, ThousandsOfRoomsMakeOnePageEachAndSeatsOnlyNearTheView) {
  std::vector<Room> rooms;
  for (int i = 1; i <= 3000; ++i) rooms.push_back({i});
  Open(rooms);
  EXPECT_EQ(PageCount(), 3001u);
  GoToRoom(1, rooms);
  int withSeats = 0;
  for (const auto& page : lobby->m_ContentHolder->children()) {
    // A page is counted if it is a room page whose parts have been built; the other room pages
    // exist without them.
    if (const auto* room = page->GetComponent<LobbyRoomData>(); room && room->parts()) ++withSeats;
  }
  // The current room and its two neighbours make three; the upper limit leaves space for one more
  // page, far from the 3000 that building everything would give.
  EXPECT_LE(withSeats, 4);
  EXPECT_GE(withSeats, 3);
}

TEST_F(LobbyScene, BackLeadsToTheChannelAndLogOutForgetsTheLogin) {
  Open({});
  engine.input().Tap(*Find("Footer/BackToTitle"));
  Step();
  Step();
  EXPECT_EQ(engine.scenes().ActiveSceneName(), "2_1Channel");

  Open({});
  // Stored first so that the clearing can be seen. After the log-out the key is still there but
  // holds an empty text, which is why the comparison is with a filled optional.
  engine.settings().SetString("LoginID", "abc");
  engine.input().Tap(*Find("Footer/Logout"));
  Step();
  EXPECT_EQ(engine.settings().GetString("LoginID"), std::optional<std::string>(""));
  EXPECT_EQ(LoginSession::Instance().m_LoginID, "");
  EXPECT_TRUE(peer.WaitClosed());
}

// The badge asks for the player's record on its clock, so the server's unread count shows on
// this screen too.
TEST_F(LobbyScene, TheInboxBadgeFollowsTheServersUnreadCountOnItsClock) {
  Open({});
  Step();
  EXPECT_FALSE(Shown("Footer/MessageBox/Badge"));
  for (const int unread : {2, 0}) {
    Run(5.1);
    Reply("<protocol>userinfo</protocol><result>success</result><useridx>7</useridx><mescou>" + std::to_string(unread) +
          "</mescou>");
    Step();
    EXPECT_EQ(Shown("Footer/MessageBox/Badge"), unread > 0) << unread;
  }
}

// The inbox badge asks for the player's record on its clock. Unanswered for ten seconds, the bar's
// name and money are dimmed and marked old; the next record of the player takes the mark away.
TEST_F(LobbyScene, FiguresAskedForAndNeverAnsweredAreMarkedOldUntilARecordArrives) {
  Open({});
  Step();
  Text* name = Find("TopBar/UserInfo/UserName")->GetComponent<Text>();
  Text* wallet = Find("TopBar/UserInfo/UserMoney")->GetComponent<Text>();
  const Color freshName = name->color;
  const Color freshWallet = wallet->color;
  Run(9.5);  // the first ask went out as the screen opened
  EXPECT_FALSE(Shown("TopBar/StaleMark"));
  Run(1.0);
  EXPECT_TRUE(Shown("TopBar/StaleMark"));
  EXPECT_EQ(TextOf("TopBar/StaleMark/Text"), UserInfoSet::StaleText);
  EXPECT_LT(name->color.a, freshName.a);
  EXPECT_LT(wallet->color.a, freshWallet.a);
  Run(20);  // the asks that follow change nothing
  EXPECT_TRUE(Shown("TopBar/StaleMark"));

  Reply("<protocol>userinfo</protocol><result>success</result><useridx>7</useridx><nick>Bold</nick><money>900</money>");
  Step();
  EXPECT_FALSE(Shown("TopBar/StaleMark"));
  EXPECT_EQ(name->color.a, freshName.a);
  EXPECT_EQ(wallet->color.a, freshWallet.a);
  EXPECT_EQ(TextOf("TopBar/UserInfo/UserName"), "Bold");
  // The next ask starts its own ten seconds.
  Run(9.0);
  EXPECT_FALSE(Shown("TopBar/StaleMark"));
}

}  // namespace

namespace {

// The room list carries the bank, the gift and its own small charge dialog behind the top bar's
// money button; its one-second clock drives them.
TEST_F(LobbyScene, TheMoneyButtonLeadsToTheBankGiftAndChargeDialogs) {
  PlayerInfo::Player->Money = 50'000'000;
  PlayerInfo::Player->Bank = 45'600'000;
  Open({});
  // The assertion leaves only this lambda, which is enough to keep a missing object from being
  // dereferenced; the test itself goes on.
  auto tap = [&](const std::string& path) {
    ASSERT_TRUE(Shown(path)) << path;
    engine.input().Tap(*Find(path));
    Step();
  };
  tap("TopBar/MoneyButton");
  EXPECT_TRUE(Shown("MoneyPanel"));
  EXPECT_EQ(Find("MoneyPanel/Window/MoneyMenu")->childCount(), 3u);  // no deposit check here
  tap("MoneyPanel/Window/MoneyMenu/Bank");
  EXPECT_FALSE(Shown("MoneyPanel"));
  EXPECT_TRUE(Shown("BankPanel"));
  tap("BankPanel/Window/BankCancel");

  // The gift's balance line follows the bank on the one-second clock.
  tap("TopBar/MoneyButton");
  tap("MoneyPanel/Window/MoneyMenu/SendGift");
  Run(1.1);
  // The bank's 45,600,000 and not the wallet's 50,000,000; the two are set apart so that a mix-up
  // would show.
  EXPECT_EQ(TextOf("SendGiftPanel/Window/GiftMyPoint"), "45,600,000");
  tap("SendGiftPanel/Window/SendGiftCancel");

  tap("TopBar/MoneyButton");
  tap("MoneyPanel/Window/MoneyMenu/DepositRequest");
  EXPECT_TRUE(Shown("LobbyDepositPanel"));
  EXPECT_EQ(TextOf("LobbyDepositPanel/Window/NickNameText"), LoginSession::Instance().m_LoginID);
  tap("LobbyDepositPanel/Window/DepositRequestCancel");
  EXPECT_FALSE(Shown("LobbyDepositPanel"));
}

// The player left the table while the link was down: once he is logged in again the channel
// gives up the seat the server may still hold, once, and only for the account that sat there.
TEST_F(LobbyScene, TheChannelGivesUpASeatLeftWhileOfflineOnceAfterTheLogin) {
  WebSockClient::ClientObject* driver = WebSockClient::ClientObject::Instance();
  ASSERT_NE(driver, nullptr);
  driver->m_WayBack.OnLinkLost(WebSockClient::WayBack::TableScene, {21, 1}, 7);
  driver->m_WayBack.LeaveAfterLogin();
  int fences = 0;
  // Everything sent so far has arrived: a request of the test's own came after it.
  auto fence = [&] {
    const std::string mark = "<useridx>" + std::to_string(424240 + ++fences) + "<";
    ASSERT_TRUE(GameClient::Send_UserInfo(424240 + fences));
    for (int i = 0; i < 500; ++i) {
      const auto all = peer.Received();
      for (const auto& sent : all)
        if (clienttest::Inflated(sent).find(mark) != std::string::npos) return;
      peer.WaitReceived(all.size() + 1);
    }
    FAIL() << "the fence never arrived";
  };
  auto roomOuts = [&] {
    fence();
    size_t n = 0;
    for (const auto& sent : peer.Received()) n += clienttest::Inflated(sent).find("<protocol>roomout</protocol>") != std::string::npos;
    return n;
  };
  driver->m_UserIdx = 8;  // another account logged in: his seat is not the one left
  engine.scenes().LoadSceneNow("2_1Channel");
  Run(0.5);
  EXPECT_EQ(roomOuts(), 0u);
  driver->m_UserIdx = 7;
  for (int visit = 0; visit < 2; ++visit) {
    engine.scenes().LoadSceneNow("2_1Channel");
    Run(0.5);
  }
  EXPECT_EQ(roomOuts(), 1u);
}

// Back from a link that dropped at the table: the room list takes the seat again through its own
// entry. A drop during that entry starts the way back over, and the next room list sends one
// entry, not two.
TEST_F(LobbyScene, BackFromADroppedLinkTheRoomListTakesTheSeatAgainOnce) {
  WebSockClient::ClientObject* driver = WebSockClient::ClientObject::Instance();
  ASSERT_NE(driver, nullptr);
  // Tells the way back that the link was lost at the table of room 21, without having to play
  // there first. The next room list is expected to act on it.
  driver->m_WayBack.OnLinkLost(WebSockClient::WayBack::TableScene, {21, 1});
  Open({});
  Expect("roomin", "<idx>21</idx>");
  EXPECT_EQ(driver->m_WayBack.state(), WebSockClient::WayBack::State::Entering);

  // The entry has been sent but not answered, so the drop falls in the middle of it. The client
  // must land on the intro with the way back due again.
  peer.CloseClient();
  ASSERT_TRUE(clienttest::StepUntil(engine, [&] { return engine.scenes().ActiveSceneName() == "0_Intro"; }));
  EXPECT_TRUE(driver->m_WayBack.IsDue());
  // Stands in for the connection made from the intro. The peer has to report its second opening,
  // as the first one was already seen in SetUp.
  Host& host = engine.scenes().persistentScene().CreateRoot("Again").AddComponent<Host>();
  host.StartRoutine(GameClient::Instance().Connect(peer.Url()), "connect");
  ASSERT_TRUE(clienttest::StepUntil(engine, [&] { return !host.IsRoutineRunning("connect"); }));
  ASSERT_TRUE(peer.WaitOpen(2));
  SetWallet(50'000'000);  // the new login's record

  Open({});
  Expect("roomin", "<idx>21</idx>");
  Reply(RoomInReply(21));
  Run(1.1);
  EXPECT_TRUE(Logged("Loading 4_HoldemPlay for room 21"));
  Step();
  EXPECT_EQ(engine.scenes().ActiveSceneName(), "4_HoldemPlay");
  EXPECT_EQ(driver->m_WayBack.state(), WebSockClient::WayBack::State::Idle);
  // Counts over both connections from the start of the test, not from m_Seen, so a doubled entry
  // would show wherever it was sent.
  const auto all = peer.Received();
  size_t entries = 0;
  for (const auto& sent : all) entries += clienttest::Inflated(sent).find("<protocol>roomin</protocol>") != std::string::npos;
  EXPECT_EQ(entries, 2u);  // the one cut off and the one that went through
}

TEST_F(LobbyScene, ARefusedWayBackLeavesThePlayerOnTheRoomListWithItsAlert) {
  WebSockClient::ClientObject* driver = WebSockClient::ClientObject::Instance();
  ASSERT_NE(driver, nullptr);
  // The first two cases are refused by the server, the third by the wallet rule before a request
  // goes out; the count of unanswered requests at the end of the loop proves that nothing was
  // sent.
  const struct {
    const char* what;
    std::int64_t wallet;
    std::string reply;  // empty: nothing is sent
    AlertType alert;
    bool refreshes;
  } cases[] = {
      {"full", 50'000'000, RoomInReply(-3), AlertType::FullRoom, false},
      {"gone", 50'000'000, RoomInReply(21, false), AlertType::NoRoom, true},
      {"too little money", 1'000, "", AlertType::NoMoney, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetWallet(c.wallet);
    driver->m_WayBack.OnLinkLost(WebSockClient::WayBack::TableScene, {21, 1});
    Open({});
    if (!c.reply.empty()) {
      Step();
      Expect("roomin", "<idx>21</idx>");
      Reply(c.reply);
    }
    Step();
    EXPECT_EQ(AlertText(), AlertPanel::GetAlertTypeString(c.alert));
    // A refusal ends the way back for good, so it does not try the room again; each case therefore
    // reports a new loss.
    EXPECT_EQ(driver->m_WayBack.state(), WebSockClient::WayBack::State::Idle);
    engine.input().Tap(*Find("Alert/AlertPanel/Window/OkButton"));
    Step();
    if (c.refreshes) AnswerRefresh({});
    // Long enough for a wrongly started table load to show, and short of the five seconds after
    // which the empty list would ask again.
    Run(1.5);
    EXPECT_EQ(engine.scenes().ActiveSceneName(), "3_LobbyHoldem");
    EXPECT_EQ(Unanswered(), 0u);
  }
  EXPECT_FALSE(Logged("Loading 4_HoldemPlay"));
}

}  // namespace
