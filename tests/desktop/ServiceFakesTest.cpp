// The test backends of Http and CredentialStore, which every screen's tests stand on, and the
// checks that Http makes before any backend sees a request.

#include <gtest/gtest.h>

#include <thread>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/services/CredentialStore.h"
#include "engine/services/Http.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

class Fetcher : public Behaviour {
 public:
  // Each entry holds the URL, the outcome, the body and the number of the frame the routine
  // resumed in, so one comparison checks both order and timing.
  std::vector<std::string> journal;
  // The URL is taken by value because the coroutine outlives the call: a reference to the caller's
  // temporary string would dangle once the routine is suspended.
  Routine Fetch(std::string url) {
    auto req = Engine::Current().http().Get(url, 5000ms);
    // The lambda may capture by reference, since `req` lives in the coroutine's own frame and
    // stays there while the routine waits.
    co_await WaitUntil([&] { return req->isDone(); });
    journal.push_back(url + (req->ok() ? " ok " : " failed ") + req->body() + "@" + std::to_string(Time::frameCount()));
  }
};

struct FakeHttpInEngine : ::testing::Test {
  Engine engine;
  Fetcher* fetcher = nullptr;
  // The cast is unchecked. It holds because an Engine built without Services makes a FakeHttp,
  // which the last test of this file verifies.
  FakeHttp& http() { return static_cast<FakeHttp&>(engine.http()); }
  void SetUp() override {
    // The builder runs when the scene is loaded, so `fetcher` stays null until LoadSceneNow. The
    // scene owns the component; the pointer is only borrowed.
    engine.scenes().Register("Main", [this](Scene& s) { fetcher = &s.CreateRoot("Fetcher").AddComponent<Fetcher>(); });
    engine.scenes().LoadSceneNow("Main");
  }
};

TEST_F(FakeHttpInEngine, ARoutineResumesInTheFrameItsPageArrivesAndRequestsAreLoggedInOrder) {
  // `polls` is the number of times isDone() still says no: 0 is ready at the first look, 3 at the
  // fourth.
  http().SetPage("https://pages.test/notice", 200, "hello", /*polls=*/0);
  http().SetPage("https://pages.test/version", 200, "1.0.7", /*polls=*/3);
  engine.Step(0.02);  // frame 1
  fetcher->StartRoutine(fetcher->Fetch("https://pages.test/version"));
  fetcher->StartRoutine(fetcher->Fetch("https://pages.test/notice"));
  // These are frames 2 to 6. The version page says no in frames 2, 3 and 4 and yes in 5, so one
  // frame is left over to show that nothing is journalled twice.
  for (int i = 0; i < 5; ++i) engine.Step(0.02);
  // The first poll is in frame 2; the version page shows on its fourth poll.
  EXPECT_EQ(fetcher->journal,
            (std::vector<std::string>{"https://pages.test/notice ok hello@2",  //
                                      "https://pages.test/version ok 1.0.7@5"}));
  // Requests are listed in the order they were started, although the notice, started second,
  // finished first.
  EXPECT_EQ(http().requestedUrls(),
            (std::vector<std::string>{"https://pages.test/version", "https://pages.test/notice"}));
  EXPECT_EQ(http().calls()[0].timeout, 5000ms);
}

TEST(FakeHttp, CannedAnswers) {
  FakeHttp http;
  http.SetPage("http://p.test/ok", 200, "body");
  http.SetPage("http://p.test/gone", 404, "no such page");
  http.SetFailure("http://p.test/down", "connection refused");
  http.SetPage("http://p.test/hang", 200, "never seen", FakeHttp::kNever);
  struct Case {
    std::string url;
    bool ok;
    int status;
    std::string body, error;
  };
  // Status 0 means that no response came at all, as opposed to an HTTP error, which keeps its
  // status and body. An address nobody set up answers 404 with an empty body.
  const Case cases[] = {
      {"http://p.test/ok", true, 200, "body", ""},
      {"http://p.test/gone", false, 404, "no such page", "HTTP 404"},
      {"http://p.test/down", false, 0, "", "connection refused"},
      {"http://p.test/unknown", false, 404, "", "HTTP 404"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto req = http.Get(c.url, 1000ms);
    // A page set without `polls` is ready at the first look, so no loop is needed here.
    ASSERT_TRUE(req->isDone());
    EXPECT_EQ(req->ok(), c.ok);
    EXPECT_EQ(req->status(), c.status);
    EXPECT_EQ(req->body(), c.body);
    EXPECT_EQ(req->error(), c.error);
  }
  auto hang = http.Get("http://p.test/hang", 1000ms);
  // The fake counts looks, not time, so a hundred calls in a row stand for a long wait.
  for (int i = 0; i < 100; ++i) ASSERT_FALSE(hang->isDone());
  // Reading an unfinished request is allowed: it is not ok and its body is empty.
  EXPECT_FALSE(hang->ok());
  EXPECT_EQ(hang->body(), "");
}

TEST(Http, BadAddressesAndTimeOutsFailAtOnceWithoutReachingTheBackend) {
  FakeHttp http;
  LogCapture log;
  struct Case {
    std::string url;
    std::chrono::milliseconds timeout;
    std::string error;
  };
  // The space and the line break matter because either would end the address early in a request
  // line, and what follows a line break would be read as a header of its own.
  const Case cases[] = {
      {"file:///etc/passwd", 1000ms, "not an http or https address"},
      {"ftp://files.test/a", 1000ms, "not an http or https address"},
      {"javascript:alert(1)", 1000ms, "not an http or https address"},
      {"http://pages.test/a b", 1000ms, "not an http or https address"},
      {"http://pages.test/a\r\nHost: other", 1000ms, "not an http or https address"},
      {"", 1000ms, "not an http or https address"},
      {"https://pages.test/v", 0ms, "the time-out must be positive"},
      {"https://pages.test/v", -5ms, "the time-out must be positive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto req = http.Get(c.url, c.timeout);
    // A refused request is born finished, so a routine waiting on it goes on instead of hanging.
    ASSERT_TRUE(req->isDone());
    EXPECT_FALSE(req->ok());
    EXPECT_EQ(req->error(), c.error);
  }
  // The fake records each call it receives, so an empty list proves that the check comes before
  // the backend.
  EXPECT_TRUE(http.calls().empty());
  EXPECT_EQ(log.Lines().size(), std::size(cases));
  EXPECT_TRUE(log.Contains("HTTP GET file:///etc/passwd refused: not an http or https address"));
  // The carriage return and the line feed each become one '?', so an address cannot start a new
  // line in the log.
  EXPECT_TRUE(log.Contains("HTTP GET http://pages.test/a??Host: other refused: not an http or https address"));
}

TEST(Http, UrlForLogKeepsNeitherQueryNorUserInfo) {
  // User info is removed only from the host part: in the third case the '@' comes after the first
  // slash of the path and stays. The query is cut even from text that is no address.
  const std::pair<std::string, std::string> cases[] = {
      {"https://user:pw@rates.test:8443/api/v7/convert?q=MNT_usd&apiKey=SECRET#x",
       "https://rates.test:8443/api/v7/convert"},
      {"https://rates.test?apiKey=SECRET", "https://rates.test"},
      {"http://pages.test/a@b/c", "http://pages.test/a@b/c"},
      {"http://pages.test", "http://pages.test"},
      {"not a url?key=SECRET", "not a url"},
  };
  for (const auto& [url, shown] : cases) EXPECT_EQ(UrlForLog(url), shown) << url;
}

TEST(HttpRequest, TheFirstOutcomePublishedFromAnyThreadIsTheOnePickedUp) {
  HttpRequest req("https://pages.test/v");
  EXPECT_FALSE(req.isDone());
  // Two outcomes are published in turn by one thread, so which is first does not depend on
  // scheduling.
  std::thread worker([&] {
    req.Complete(HttpResult::Response(200, "1.0.7"));
    req.Complete(HttpResult::Failure("late"));
  });
  // After the join both calls have returned, so isDone() must be true at once.
  worker.join();
  ASSERT_TRUE(req.isDone());
  // This one comes after isDone() has picked up the result, a different moment from the second
  // call above, and must be ignored too.
  req.Complete(HttpResult::Failure("later still"));
  EXPECT_TRUE(req.ok());
  EXPECT_EQ(req.body(), "1.0.7");
  EXPECT_EQ(req.error(), "");
}

TEST(MemoryCredentialStore, StoreOverwriteClear) {
  MemoryCredentialStore store;
  EXPECT_TRUE(store.available());
  EXPECT_EQ(store.Lookup("LoginPass"), std::nullopt);
  EXPECT_TRUE(store.Store("LoginPass", "first"));
  EXPECT_TRUE(store.Store("Other", "x"));
  // Storing under a key in use replaces the secret; the lookup below must not find the first one.
  EXPECT_TRUE(store.Store("LoginPass", "second"));
  EXPECT_EQ(store.Lookup("LoginPass"), "second");
  store.Clear("LoginPass");
  EXPECT_EQ(store.Lookup("LoginPass"), std::nullopt);
  EXPECT_EQ(store.Lookup("Other"), "x");
  EXPECT_TRUE(store.Store("Other", ""));  // an empty secret clears
  EXPECT_EQ(store.Lookup("Other"), std::nullopt);
}

TEST(MemoryCredentialStore, WhenUnavailableNothingIsKept) {
  MemoryCredentialStore store;
  store.isAvailable = false;
  EXPECT_FALSE(store.Store("LoginPass", "secret"));
  EXPECT_EQ(store.Lookup("LoginPass"), std::nullopt);
  // Looking again once the store is back tells a secret that was dropped from one that was merely
  // hidden while unavailable.
  store.isAvailable = true;
  EXPECT_EQ(store.Lookup("LoginPass"), std::nullopt);
}

TEST(Services, TheEngineFillsInTestBackendsAndKeepsGivenOnes) {
  Engine plain;
  // dynamic_cast gives null for another type, so this checks which backend was really made.
  EXPECT_NE(dynamic_cast<FakeHttp*>(&plain.http()), nullptr);
  EXPECT_NE(dynamic_cast<MemoryCredentialStore*>(&plain.credentials()), nullptr);

  auto store = std::make_unique<MemoryCredentialStore>();
  // The raw pointer is taken before the move empties `store`; comparing addresses then shows that
  // the engine uses this very object.
  CredentialStore* given = store.get();
  Services services;
  services.credentials = std::move(store);
  Engine withStore(std::move(services));
  EXPECT_EQ(&withStore.credentials(), given);
}

}  // namespace
