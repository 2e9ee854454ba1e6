// The start scene: finding a server on the address page, the retry rhythm, and the automatic
// login with its three requests, against a loopback peer and a scripted reply feed.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <set>

#include "account/Intro.h"
#include "account/OfflineNotice.h"
#include "account/StoredLogin.h"
#include "account/TitleFlags.h"
#include "tests/account/AccountTestSupport.h"

using namespace accounttest;

namespace {

// The scene builder gives this address to Intro and the tests set the fake page under it. The two
// must match, or the fake HTTP has no answer for the fetch.
const std::string kPage = "http://pages.test/servers.txt";
// Index 7 reappears as the useridx of the userinfo request and in driver->m_UserIdx, which shows
// that it was read from this reply.
const std::string kLoginOk = "<protocol>login</protocol><result>success</result><useridx>7</useridx>";
// The tests wait for the nick Batbold in PlayerInfo::Player to know that this reply has been taken
// in before they feed the next one.
const std::string kUserInfo =
    "<protocol>userinfo</protocol><result>success</result><useridx>7</useridx><id>bat01</id><nick>Batbold</nick>"
    "<money>25500</money><bank>100</bank><avatar>3</avatar><cash>50</cash>";
const std::string kDepositAccount = "<protocol>dpacc</protocol><acc>KHAN 5001</acc>";

struct IntroTest : AccountFixture {
  Intro* intro = nullptr;
  OfflineNotice* offline = nullptr;
  engine::SceneObject* banner = nullptr;
  account::LinkTrust trust;  // the next start scene's

  IntroTest() {
    engine->scenes().Register("0_Intro", [this](engine::Scene& s) {
      ++builds["0_Intro"];
      engine::SceneObject& canvas = s.CreateRoot("Canvas");
      engine::SceneObject& scripts = canvas.AddChild("Scripts");
      intro = &scripts.AddComponent<Intro>();
      intro->m_GetURL = kPage;
      intro->m_Trust = trust;
      intro->m_StatusText = &canvas.AddChild("Status").AddComponent<engine::Text>();
      intro->m_Random.seed(7);
      offline = &scripts.AddComponent<OfflineNotice>();
      offline->m_Notice = &canvas.AddChild("Offline");
      banner = &canvas.AddChild("Reconnecting");
      banner->SetActive(false);
      intro->m_ReconnectBanner = banner;
    });
  }

  // The bare host:port form, without a scheme. The port is read from the running peer, since it is
  // not a constant of the test.
  std::string PeerAddress() const { return "127.0.0.1:" + std::to_string(peer.server.Port()); }

  // Start() connects the program's client first and the scene's client after it. That order
  // matters to the tests that drop a link, because the peer closes its most recent connection.
  void Open(bool alreadyConnected = false) {
    Start(alreadyConnected);
    engine->scenes().LoadSceneNow("0_Intro");
  }

  void StoreLogin() {
    settings->SetString("LoginID", "bat01");
    credentials->Store(account::PassEntry("pages.test", "bat01"), "pw123");
  }
  std::optional<std::string> StoredPass() { return credentials->Lookup(account::PassEntry("pages.test", "bat01")); }

  // Runs the intro until the scene's client connected; the engine time it did.
  double ConnectThroughIntro() {
    // The first wait moves the manual clock, because the start delay and the page fetch run on it.
    // The second waits for the socket in real time with the clock standing still, so the returned
    // time is also the time the attempt began. A later use in the same test needs log.Clear()
    // first, or old lines would end both waits at once.
    EXPECT_TRUE(AdvanceUntil([&] { return log.Contains("Connect"); }));
    EXPECT_TRUE(WaitReal([&] { return log.Contains("connect e"); }));
    EXPECT_TRUE(client->IsConnect());
    return engine->time();
  }

  // Whether `lines` appear in the log in this order (other lines between them allowed).
  bool LoggedInOrder(const std::vector<std::string>& lines) {
    // Index of the next line to find. For {A, B} a log of A, X, B moves it 0, 1, 1, 2 and gives
    // true, while B, A stops at 1 and gives false. Whole lines are compared, so "Connect Work
    // Intro" does not count as "Connect".
    size_t next = 0;
    for (const auto& t : log.Texts()) {
      if (next < lines.size() && t == lines[next]) ++next;
    }
    return next == lines.size();
  }
};

// The first attempt follows no failure and a connected start has nothing to wait for: the page is
// asked for half a second after the start scene opens, and the title opens right after the link.
TEST_F(IntroTest, WithoutAStoredLoginTheTitleOpensRightAfterTheConnectionAndNothingIsSent) {
  http->SetPage(kPage, 200, PeerAddress() + "\n");
  Open();
  ASSERT_TRUE(AdvanceUntil([&] { return !http->calls().empty(); }));
  EXPECT_NEAR(engine->time(), 0.5, 3 * 0.05);
  const double opened = ConnectThroughIntro();
  ASSERT_TRUE(AdvanceUntil([&] { return Scene() == "1_Title"; }));
  EXPECT_LE(engine->time() - opened, 3 * 0.05);
  EXPECT_TRUE(SentProtocols().empty());
  EXPECT_EQ(http->requestedUrls(), std::vector<std::string>{kPage});
  EXPECT_TRUE(platform->keepAwake);
  EXPECT_TRUE(LoggedInOrder({"Connect Work Intro", "GetIPPort", "Connect", "connect e", "Connect dealy",
                             "Connect dealy end - connect : True", "LoginRoutine Work Intro"}));
}

TEST_F(IntroTest, EnteredWhileConnectedItGoesStraightToTheLogin) {
  Open(/*alreadyConnected=*/true);
  ASSERT_TRUE(AdvanceUntil([&] { return Scene() == "1_Title"; }));
  EXPECT_TRUE(http->requestedUrls().empty());
  EXPECT_NEAR(engine->time(), 0.5, 0.2);  // the start delay only
}

TEST_F(IntroTest, AcceptedLoginSendsLoginUserinfoDpaccAndOpensTheChannelASecondAfterDpacc) {
  http->SetPage(kPage, 200, PeerAddress());
  StoreLogin();
  Open();
  ConnectThroughIntro();
  // The log line marks the moment the login goes out. Asking Sent() earlier could find an empty
  // list.
  ASSERT_TRUE(AdvanceUntil([&] { return log.Contains("로그인 시도중"); }));
  std::vector<std::shared_ptr<TagNode>> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Tag(sent[0], "protocol"), "login");
  EXPECT_EQ(Tag(sent[0], "id"), "bat01");
  EXPECT_EQ(Tag(sent[0], "pass"), "pw123");

  Reply(kLoginOk);
  ASSERT_TRUE(AdvanceUntil([&] { return log.Contains("로그인성공"); }));
  Reply(kUserInfo);
  // The reply is parsed in a later frame, so the test waits for its effect before it checks what
  // must not have happened yet.
  ASSERT_TRUE(AdvanceUntil([&] { return PlayerInfo::Player && PlayerInfo::Player->UserNick == "Batbold"; }));
  EXPECT_EQ(driver->m_UserIdx, -1);  // set only as the channel opens
  Reply(kDepositAccount);
  // Read right after the reply is fed and before any frame, so the measured second starts at the
  // dpacc answer and not at an earlier step.
  const double answered = engine->time();
  ASSERT_TRUE(AdvanceUntil([&] { return Scene() == "2_1Channel"; }));

  const double elapsed = engine->time() - answered;
  EXPECT_GE(elapsed, 1.0);
  EXPECT_LE(elapsed, 1.0 + 3 * 0.05);
  // Sent() returns the requests since the start of the test, so the login is at index 0 again and
  // the two new ones follow it.
  sent = Sent();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(Tag(sent[0], "protocol"), "login");
  EXPECT_EQ(Tag(sent[1], "protocol"), "userinfo");
  EXPECT_EQ(Tag(sent[1], "useridx"), "7");
  EXPECT_EQ(Tag(sent[2], "protocol"), "dpacc");
  EXPECT_EQ(driver->m_UserIdx, 7);
  EXPECT_EQ(PlayerInfo::DepositAccount, "KHAN 5001");
  // Looking up a scene that was not built creates a zero in the map, so this also works when the
  // title has no entry.
  EXPECT_EQ(builds["1_Title"], 0);
  ExpectNotLogged("pw123");
}

TEST_F(IntroTest, RefusedOrUnreadableLoginOpensTheTitleSaysWhyAndKeepsTheStoredLogin) {
  // The title is told why (with no way back due, an "overlap" is not waited out).
  const struct {
    const char* reply;
    const char* logged;
    const std::string& note;
  } cases[] = {
      {"<protocol>login</protocol><result>overlap</result>", "login result=overlap", TitleFlags::AutoLoginOverlapText},
      {"<protocol>login</protocol>", "login result=Login Error", TitleFlags::AutoLoginRefusedText},
      {"<protocol>login</protocol><result>success</result><useridx>7x</useridx>", nullptr,
       TitleFlags::AutoLoginRefusedText},
  };
  http->SetPage(kPage, 200, PeerAddress());
  StoreLogin();
  Open();
  ConnectThroughIntro();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    builds["1_Title"] = 0;
    engine->scenes().LoadSceneNow("0_Intro");  // connected: straight to the login
    ASSERT_TRUE(AdvanceUntil([&] { return log.Count("로그인 시도중") > 0; }));
    log.Clear();
    ASSERT_EQ(SentProtocols().back(), "login");
    Reply(c.reply);
    ASSERT_TRUE(AdvanceUntil([&] { return Scene() == "1_Title"; }, 0.05, 2));
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged));
    }
    EXPECT_FALSE(log.Contains("로그인성공"));
    EXPECT_EQ(settings->GetString("LoginID", ""), "bat01");
    EXPECT_EQ(StoredPass(), "pw123");
    EXPECT_EQ(TitleFlags::m_sAutoLoginNote, c.note);
  }
  TitleFlags::m_sAutoLoginNote.clear();
}

TEST_F(IntroTest, LostConnectionWhileWaitingForTheLoginStartsTheStartSceneOver) {
  http->SetPage(kPage, 200, PeerAddress());
  StoreLogin();
  Open();
  ConnectThroughIntro();
  ASSERT_TRUE(AdvanceUntil([&] { return log.Contains("로그인 시도중"); }));
  peer.CloseClient();  // the most recent connection: the scene's client
  ASSERT_TRUE(WaitReal([&] { return !client->IsConnect(); }));
  // The first opening counts as 1, so 2 is the restart. It has to come within a second of the
  // loss.
  ASSERT_TRUE(AdvanceUntil([&] { return builds["0_Intro"] == 2; }, 0.05, 1));
  // Another second of frames, to catch a login routine of the old scene that would still open the
  // title or the channel late.
  Advance(1);
  EXPECT_EQ(builds["1_Title"], 0);
  EXPECT_EQ(builds["2_1Channel"], 0);
}

TEST_F(IntroTest, ThreeLinePageTriesEveryAddressAndEachRefusalIsRetriedTwoSecondsLaterWithAFreshPage) {
  // Nothing listens on this port, so each attempt is refused. The three loopback hosts differ so
  // that the set below can tell them apart.
  const std::string port = std::to_string(clienttest::ClosedPort());
  // CR LF line ends are part of the format: the CR must not end up in the address.
  http->SetPage(kPage, 200, "127.0.0.1:" + port + "\r\n127.0.0.2:" + port + "\r\n127.0.0.3:" + port + "\r\n");
  Open();
  std::set<std::string> tried;
  // If the address is drawn evenly, 24 attempts miss one of three with a chance of about 3 x
  // (2/3)^24, or 0.0002. The fixed seed makes the outcome the same in each run.
  for (size_t attempt = 1; attempt <= 24; ++attempt) {
    SCOPED_TRACE(attempt);
    // The log is not cleared between rounds, so the count of attempts equals the number of the
    // round.
    ASSERT_TRUE(AdvanceUntil([&] { return log.Count("Connect") == attempt; }));
    tried.insert(intro->m_IPPort);
    ASSERT_TRUE(WaitReal([&] { return log.Count("connect e") == attempt; }));
    EXPECT_FALSE(client->IsConnect());
    const double refused = engine->time();
    // Attempt 1 used the first fetch, so its retry is fetch 2: each retry reads the page again
    // instead of reusing the address list.
    ASSERT_TRUE(AdvanceUntil([&] { return http->calls().size() == attempt + 1; }));
    EXPECT_GE(engine->time() - refused, 2.0);
    EXPECT_LE(engine->time() - refused, 2.0 + 3 * 0.05);
  }
  // Comparing whole sets also proves the CR handling: an address with a CR left at its end would
  // be an extra member.
  EXPECT_EQ(tried, (std::set<std::string>{"127.0.0.1:" + port, "127.0.0.2:" + port, "127.0.0.3:" + port}));
}

// A page that fails or gives nothing usable is fetched again on the 2 s rhythm, and a good page
// then connects.
struct BadPage {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  int status;  // 0: the transfer fails
  // Not used when status is 0, because then no page is set.
  const char* body;
};

// The intro fixture already derives from ::testing::Test, so the parameter is added through the
// interface class and not through TestWithParam, which would bring in a second Test base.
struct BadPageTest : IntroTest, ::testing::WithParamInterface<BadPage> {};

TEST_P(BadPageTest, IsRetriedEveryTwoSecondsWithALogLineUntilItIsGood) {
  const BadPage& page = GetParam();
  if (page.status == 0) {
    http->SetFailure(kPage, "connection refused");
  } else {
    http->SetPage(kPage, page.status, page.body);
  }
  Open();
  ASSERT_TRUE(AdvanceUntil([&] { return http->calls().size() == 1; }));
  const double first = engine->time();
  ASSERT_TRUE(AdvanceUntil([&] { return http->calls().size() == 2; }));
  EXPECT_GE(engine->time() - first, 2.0);
  // Four frames of slack, 2.2 s in all, as this interval runs from fetch to fetch and so includes
  // the handling of the first answer.
  EXPECT_LE(engine->time() - first, 2.0 + 4 * 0.05);
  EXPECT_EQ(log.Count("Connect"), 0u) << "no connection is tried without an address";
  size_t pageLines = 0;
  // rfind with position 0 tests for a prefix, and the comparison adds 0 or 1. What follows the
  // address in the line is left open, since it differs with the kind of failure.
  for (const auto& t : log.Texts()) pageLines += t.rfind("Address page " + kPage, 0) == 0;
  EXPECT_GE(pageLines, 1u);

  // Replaced while the retries run. The next fetch gets the good page without the scene being
  // opened again.
  http->SetPage(kPage, 200, PeerAddress() + "\n");
  ASSERT_TRUE(AdvanceUntil([&] { return log.Contains("Connect"); }));
  EXPECT_TRUE(WaitReal([&] { return client->IsConnect(); }));
}

TEST_F(IntroTest, TenSecondsWithoutAConnectionShowTheNoticeWhileTheRetriesGoOn) {
  http->SetFailure(kPage, "connection refused");
  Open();
  const engine::SceneObject& notice = *offline->m_Notice;
  // The two waits bracket the ten seconds: still hidden from 9.9 s, shown by 10.05 s.
  ASSERT_TRUE(AdvanceUntil([&] { return engine->time() >= 9.9; }, 0.1));
  EXPECT_FALSE(notice.activeSelf());
  const size_t fetchesBefore = http->calls().size();
  ASSERT_TRUE(AdvanceUntil([&] { return engine->time() >= 10.05; }, 0.05));
  EXPECT_TRUE(notice.activeSelf());
  ASSERT_TRUE(AdvanceUntil([&] { return engine->time() >= 15; }, 0.1));
  // From 9.9 to 15 s is 5.1 s, which holds at least two retries of the 2 s rhythm.
  EXPECT_GE(http->calls().size(), fetchesBefore + 2) << "still retrying every 2 s";

  // The test platform counts the request to quit and does not end the process, so the test can go
  // on to the reconnection.
  offline->OnClick_ExitGame();
  EXPECT_EQ(platform->quitCount, 1);

  // Once connected the notice goes away.
  http->SetPage(kPage, 200, PeerAddress() + "\n");
  ASSERT_TRUE(AdvanceUntil([&] { return log.Contains("Connect"); }));
  // This wait does not move the clock, so the notice has to hide on the connection itself and not
  // after a delay.
  EXPECT_TRUE(WaitReal([&] { return !notice.activeSelf(); }));
}

// NotFound has a body that would pass as an address, so the 404 alone makes it bad. In
// PortOutOfRange 99999 is above 65535, and the remaining pages fail on their text.
INSTANTIATE_TEST_SUITE_P(Pages, BadPageTest,
                         ::testing::Values(BadPage{"Unreachable", 0, ""}, BadPage{"NotFound", 404, "127.0.0.1:1"},
                                           BadPage{"Empty", 200, ""}, BadPage{"BlankLine", 200, "\n"},
                                           BadPage{"NoPort", 200, "127.0.0.1\n"},
                                           BadPage{"PortOutOfRange", 200, "127.0.0.1:99999"},
                                           BadPage{"WithAPath", 200, "127.0.0.1:8700/ws"},
                                           BadPage{"Words", 200, "game server"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ports run from 1 to 65535, and an IPv6 host needs its brackets to keep its colons apart from the
// port's. A trailing CR is refused here because PageLines has already removed it from real pages.
TEST(IntroAddressTest, HostPortLinesAndPageLines) {
  const struct {
    const char* line;
    bool ok;
  } lines[] = {
      {"127.0.0.1:8700", true},     {"game.example.org:443", true}, {"[::1]:8700", true},
      {"127.0.0.1", false},         {":8700", false},               {"127.0.0.1:", false},
      {"127.0.0.1:0", false},       {"127.0.0.1:65536", false},     {"127.0.0.1:87a0", false},
      {"127.0.0.1:8700/x", false},  {"user@host:8700", false},      {"host :8700", false},
      {"127.0.0.1:8700\r", false},  {"", false},
  };
  for (const auto& c : lines) EXPECT_EQ(Intro::IsHostPort(c.line), c.ok) << c.line;

  // Bare lines keep meaning plain ws; wss:// lines are taken as they are.
  const struct {
    const char* line;
    const char* address;
  } addresses[] = {
      {"127.0.0.1:8700", "ws://127.0.0.1:8700"},
      {"wss://game.example.org:443", "wss://game.example.org:443"},
      {"wss://[::1]:8700", "wss://[::1]:8700"},
      {"ws://127.0.0.1:8700", ""},
      {"wss://127.0.0.1", ""},
      {"wss://127.0.0.1:8700/x", ""},
      {"WSS://127.0.0.1:8700", ""},
      {"https://127.0.0.1:8700", ""},
  };
  for (const auto& c : addresses) EXPECT_EQ(Intro::ServerAddress(c.line), c.address) << c.line;

  using Lines = std::vector<std::string>;
  // A line end closes a line and does not open another, so "a" gives one line and an empty page
  // none. An empty line between two others is kept, and a lone "\n" is one empty line, which is
  // the BlankLine page above.
  EXPECT_EQ(Intro::PageLines(""), Lines{});
  EXPECT_EQ(Intro::PageLines("a"), Lines{"a"});
  EXPECT_EQ(Intro::PageLines("a\r\nb\n"), (Lines{"a", "b"}));
  EXPECT_EQ(Intro::PageLines("a\n\nb"), (Lines{"a", "", "b"}));
  EXPECT_EQ(Intro::PageLines("\n"), Lines{""});
}

}  // namespace

namespace {

// Keep-alives hold the link open, so only the time-out can end a wait for a login reply that never
// comes: the title opens as for a refusal and the stored login is kept.
TEST_F(IntroTest, UnansweredLoginOpensTheTitleAfterFifteenSecondsAndSaysTheServerDidNotAnswer) {
  http->SetPage(kPage, 200, PeerAddress());
  StoreLogin();
  Open();
  ConnectThroughIntro();
  ASSERT_TRUE(AdvanceUntil([&] { return log.Contains("로그인 시도중"); }));
  const double sent = engine->time();
  ASSERT_TRUE(AdvanceUntil([&] { return Scene() == "1_Title"; }, 0.05, 16));
  EXPECT_GE(engine->time() - sent, 15.0);
  EXPECT_TRUE(log.Contains("login: no reply in 15 s"));
  EXPECT_EQ(SentProtocols(), std::vector<std::string>{"login"});
  EXPECT_EQ(StoredPass(), "pw123");
  // Not a refusal: the title says the server did not answer.
  EXPECT_EQ(TitleFlags::m_sAutoLoginNote, TitleFlags::AutoLoginNoAnswerText);
  TitleFlags::m_sAutoLoginNote.clear();
}

// The link that was up drops: the banner shows until a connection is back, and when the drop
// found the player at a table the login leads to the room list, which takes the seat again.
TEST_F(IntroTest, AfterADropTheBannerShowsUntilTheLinkIsBackAndAWayBackLeadsToTheRoomList) {
  Stub("3_LobbyHoldem");
  Stub("4_HoldemPlay");
  http->SetPage(kPage, 200, PeerAddress());
  StoreLogin();
  Start(/*connectSceneClient=*/true);
  // The table scene must be the active one and the room must be set before the link drops, since
  // the way back is taken from them at that moment.
  engine->scenes().LoadSceneNow("4_HoldemPlay");
  driver->m_RoomIdx = 21;
  driver->m_BlindType = 1;
  Advance(0.1);
  peer.CloseClient();  // the scene's client
  ASSERT_TRUE(WaitReal([&] { return !client->IsConnect(); }));
  ASSERT_TRUE(AdvanceUntil([&] { return Scene() == "0_Intro"; }, 0.05, 1));
  Advance(0.1);
  EXPECT_TRUE(banner->activeSelf());
  EXPECT_TRUE(driver->m_WayBack.IsDue());

  // Makes ConnectThroughIntro and the login wait look for lines of this second connection.
  log.Clear();
  ConnectThroughIntro();
  Advance(0.1);
  EXPECT_FALSE(banner->activeSelf());
  ASSERT_TRUE(AdvanceUntil([&] { return log.Contains("로그인 시도중"); }));
  Reply(kLoginOk);
  ASSERT_TRUE(AdvanceUntil([&] { return log.Contains("로그인성공"); }));
  Reply(kUserInfo);
  ASSERT_TRUE(AdvanceUntil([&] { return PlayerInfo::Player && PlayerInfo::Player->UserNick == "Batbold"; }));
  Reply(kDepositAccount);
  const double answered = engine->time();
  // Waits for any other scene, so that a wrong target shows up by name in the next check and not
  // as a time-out.
  ASSERT_TRUE(AdvanceUntil([&] { return Scene() != "0_Intro"; }));
  EXPECT_EQ(Scene(), "3_LobbyHoldem");
  // At most 0.15 s, where the login without a way back takes at least a full second after the
  // dpacc reply.
  EXPECT_LE(engine->time() - answered, 3 * 0.05);  // the cold start's pauses are skipped
  EXPECT_TRUE(log.Contains("Back to room 21"));
  EXPECT_EQ(builds["2_1Channel"], 0);
}

// The title opens on the way back when no password is stored. With the id known, the player can
// log in by hand as the account that sat there, so the way back waits for that login; with no id
// at all it ends.
struct StoredId {
  const char* id;
  WebSockClient::WayBack::State after;
};

struct WayBackTitleTest : IntroTest, ::testing::WithParamInterface<StoredId> {};

TEST_P(WayBackTitleTest, WithoutAStoredPasswordTheWayBackWaitsForTheLoginByHandOnlyWithAnId) {
  http->SetPage(kPage, 200, PeerAddress());
  settings->SetString("LoginID", GetParam().id);
  Open();
  driver->m_WayBack.OnLinkLost(WebSockClient::WayBack::TableScene, {21, 1}, 7);
  ConnectThroughIntro();
  ASSERT_TRUE(AdvanceUntil([&] { return Scene() == "1_Title"; }));
  EXPECT_EQ(driver->m_WayBack.state(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(StoredIds, WayBackTitleTest,
                         ::testing::Values(StoredId{"", WebSockClient::WayBack::State::Idle},
                                           StoredId{"bat01", WebSockClient::WayBack::State::Due}));

}  // namespace

namespace {

// A listener on a second loopback address that the link check is told to treat as another
// machine: whatever would have gone "abroad" can be seen arriving here, and nothing leaves loopback.
struct FarListener {
  int fd = -1;
  int port = 0;
  FarListener() {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(0x7f000002);  // 127.0.0.2
    socklen_t len = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd, 4) != 0) return;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
  }
  ~FarListener() { ::close(fd); }
  // Whether a connection came in (never waits).
  bool Contacted() {
    const int c = ::accept(fd, nullptr, nullptr);
    if (c >= 0) ::close(c);
    return c >= 0;
  }
};

// A forged address page names a host that is not this machine as bare host:port (plain ws): the
// stored password would travel in the clear. And a server once reached over wss is never reached
// over plain ws again, even where config.json allows plain ws for it.
TEST_F(IntroTest, AnAddressThatWouldSendTheLoginInTheClearIsRefusedAndNothingIsSent) {
  FarListener far;
  ASSERT_GT(far.port, 0);
  const std::string line = "127.0.0.2:" + std::to_string(far.port);
  const struct {
    const char* name;
    std::vector<std::string> configHosts;
    bool spokeWss;
    std::string logged;
    std::string shown;
  } cases[] = {
      {"another machine", {}, false,
       "Address page http://pages.test/servers.txt: Refused " + line +
           ": plain ws to another machine would send the login in the clear (only this machine and hosts named in "
           "config.json may use ws)",
       "Шифргүй холболтоос татгалзлаа: 127.0.0.2"},
      {"reached over wss before", {"127.0.0.2"}, true,
       "Address page http://pages.test/servers.txt: Refused " + line +
           ": this server was reached over wss before; the login is never sent to it in the clear",
       "Шифргүй холболтоос татгалзлаа: 127.0.0.2 өмнө нь шифртэй байсан"},
  };
  http->SetPage(kPage, 200, line + "\n");
  StoreLogin();
  Start(/*connectSceneClient=*/false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.spokeWss) account::RememberSecure("127.0.0.2");
    trust = account::LinkTrust(c.configHosts, {"127.0.0.2"});
    engine->scenes().LoadSceneNow("0_Intro");
    log.Clear();
    ASSERT_TRUE(AdvanceUntil([&] { return log.Contains(c.logged); }, 0.05, 10)) << ::testing::PrintToString(log.Texts());
    EXPECT_EQ(log.Lines()[log.Texts().size() - 1].level, engine::LogLevel::Error);
    EXPECT_EQ(intro->m_StatusText->text, c.shown);
    Advance(5);  // two more attempts, each refused again
    EXPECT_EQ(log.Count(c.logged), 3u);
    EXPECT_FALSE(client->IsConnect());
    EXPECT_FALSE(far.Contacted());
    EXPECT_TRUE(SentProtocols().empty());
    ExpectNotLogged("pw123");
  }
}

TEST_F(IntroTest, PlainWsGoesOnlyToThisMachineAndConfigHostsAndNeverToAServerReachedOverWss) {
  Start(/*connectSceneClient=*/false);
  const account::LinkTrust trust({"games.example"}, {"127.0.0.2"});
  account::RememberSecure("Secure.Example");
  using V = account::LinkTrust::Verdict;
  const struct {
    const char* url;
    V verdict;
  } cases[] = {
      {"ws://127.0.0.1:7000", V::Allowed},        {"ws://localhost:7000", V::Allowed},
      {"ws://[::1]:7000", V::Allowed},            {"ws://games.example:7000", V::Allowed},
      {"ws://GAMES.example:7000", V::Allowed},    {"ws://127.0.0.2:7000", V::ClearToRemote},
      {"ws://203.0.113.5:7000", V::ClearToRemote}, {"ws://127.example:7000", V::ClearToRemote},
      {"ws://secure.example:7000", V::Downgrade}, {"wss://secure.example:7000", V::Allowed},
      {"wss://203.0.113.5:7000", V::Allowed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(trust.Check(*engine::net::WebSocketUrl::Parse(c.url)), c.verdict);
  }
  // The hosts config.json names are its addresses' hosts.
  WebSockClient::Config config;
  config.addressPage = "https://user@Pages.Example:8443/servers.txt";
  config.billingHost = "http://[2001:db8::1]:80";
  const account::LinkTrust fromConfig = account::LinkTrust::FromConfig(config);
  EXPECT_EQ(fromConfig.Check(*engine::net::WebSocketUrl::Parse("ws://pages.example:7000")), V::Allowed);
  EXPECT_EQ(fromConfig.Check(*engine::net::WebSocketUrl::Parse("ws://[2001:db8::1]:7000")), V::Allowed);
  EXPECT_EQ(fromConfig.Check(*engine::net::WebSocketUrl::Parse("ws://user:7000")), V::ClearToRemote);
}

// The server still holds the connection that died under the player ("overlap"): on the way back
// the login is asked again every few seconds, with the banner up, until the seat hold would end.
struct OverlapTest : IntroTest {
  const std::string kOverlap = "<protocol>login</protocol><result>overlap</result>";
  double first = 0;  // when the first "overlap" came

  void SetUp() override {
    Stub("3_LobbyHoldem");
    http->SetPage(kPage, 200, PeerAddress());
    StoreLogin();
    Open();
    driver->m_WayBack.OnLinkLost(WebSockClient::WayBack::TableScene, {21, 1});
    ConnectThroughIntro();
    ASSERT_TRUE(AdvanceUntil([&] { return log.Contains("로그인 시도중"); }));
    log.Clear();
    first = engine->time();
    Reply(kOverlap);
    ASSERT_TRUE(AdvanceUntil([&] { return banner->activeSelf(); }, 0.05, 1));
    EXPECT_EQ(intro->m_StatusText->text, Intro::OverlapWaitText);
    ASSERT_TRUE(AdvanceUntil([&] { return log.Contains("로그인 시도중"); }, 0.05, 4));
    EXPECT_NEAR(engine->time() - first, Intro::OverlapRetrySeconds, 0.2);
  }
};

TEST_F(OverlapTest, OnceTheServerLetsGoOfTheDeadLinkTheWayBackGoesOn) {
  Reply(kLoginOk);
  ASSERT_TRUE(AdvanceUntil([&] { return log.Contains("로그인성공"); }));
  Reply(kUserInfo);
  ASSERT_TRUE(AdvanceUntil([&] { return PlayerInfo::Player && PlayerInfo::Player->UserNick == "Batbold"; }));
  Reply(kDepositAccount);
  ASSERT_TRUE(AdvanceUntil([&] { return Scene() == "3_LobbyHoldem"; }));
  EXPECT_TRUE(driver->m_WayBack.IsDue());  // the room list takes it from here
}

TEST_F(OverlapTest, WhenItNeverDoesTheTitleOpensOnceTheSeatHoldIsOverAndSaysWhy) {
  while (Scene() == "0_Intro" && engine->time() - first < Intro::SeatHoldSeconds + 5) {
    if (log.Count("로그인 시도중") > 0) {
      log.Clear();
      Reply(kOverlap);
    }
    engine->Step(0.05);
  }
  ASSERT_TRUE(AdvanceUntil([&] { return Scene() == "1_Title"; }, 0.05, 2));
  EXPECT_LE(engine->time() - first, Intro::SeatHoldSeconds + 0.5);
  EXPECT_GE(engine->time() - first, Intro::SeatHoldSeconds - Intro::OverlapRetrySeconds - 0.5);
  EXPECT_EQ(TitleFlags::m_sAutoLoginNote, TitleFlags::AutoLoginOverlapText);
  EXPECT_FALSE(driver->m_WayBack.IsDue());
  TitleFlags::m_sAutoLoginNote.clear();
}

}  // namespace
