// The web view service's own rules, on the scripted backend: which addresses a view may load or
// navigate to, how a custom-scheme address becomes a message, and that events reach the handlers
// only in the next frame, where a handler may destroy the view.

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/services/WebView.h"

using namespace engine;

namespace {

TEST(WebView, OriginIsSchemeHostAndPortWithoutDefaultsOrUserInfo) {
  const struct {
    const char* url;
    const char* origin;
  } cases[] = {
      {"https://Billing.Example/stripe?x=1", "https://billing.example"},
      {"https://billing.example:443/paypal", "https://billing.example"},
      {"http://127.0.0.1:8700/stripe", "http://127.0.0.1:8700"},
      {"http://127.0.0.1:80", "http://127.0.0.1"},
      {"https://billing.example@evil.example/", ""},  // user info: the host would be the second name
      {"javascript:alert(1)", ""},
      {"file:///etc/passwd", ""},
      {"https://", ""},
      {"https://bill ing.example/", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlOrigin(c.url), c.origin) << c.url;
}

TEST(WebView, SchemeAddressesBecomePathAndDecodedArguments) {
  auto m = ParseSchemeMessage("kestrum://failure?error=Card%20declined%3A+%27no%27&error=second&flag", "kestrum");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->path, "failure");
  EXPECT_EQ(m->args.at("error"), "Card declined: 'no'");  // the first of a repeated name
  EXPECT_EQ(m->args.at("flag"), "");
  EXPECT_EQ(m->rawUrl, "kestrum://failure?error=Card%20declined%3A+%27no%27&error=second&flag");

  m = ParseSchemeMessage("KESTRUM:success/?amount=20.55%", "kestrum");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->path, "success");
  EXPECT_EQ(m->args.at("amount"), "20.55%");  // a broken escape stays as written
  EXPECT_FALSE(ParseSchemeMessage("https://kestrum/success", "kestrum"));
}

class WebViewFrames : public ::testing::Test {
 protected:
  FakeWebViews& views() { return static_cast<FakeWebViews&>(engine.webViews()); }
  std::shared_ptr<WebView> Make() {
    auto view = engine.webViews().Create({0, 0, 100, 100});
    view->SetAllowedOrigin("http://127.0.0.1:8700");
    view->AddCustomScheme("kestrum");
    return view;
  }
  Engine engine;
  LogCapture log;
};

TEST_F(WebViewFrames, OnlyTheAllowedOriginLoadsAndOtherNavigationsAreRefusedAndLogged) {
  auto view = Make();
  FakeWebView& page = *views().last();
  EXPECT_TRUE(view->Load("http://127.0.0.1:8700/stripe"));
  EXPECT_FALSE(view->Load("https://127.0.0.1:8700/stripe"));  // another scheme is another origin
  EXPECT_FALSE(view->Load("http://127.0.0.1:8701/stripe?key=secret"));
  EXPECT_EQ(page.loaded, std::vector<std::string>{"http://127.0.0.1:8700/stripe"});
  EXPECT_TRUE(log.Contains("Web view: refused to load http://127.0.0.1:8701/stripe"));

  EXPECT_TRUE(page.Navigate("http://127.0.0.1:8700/paypal"));
  EXPECT_FALSE(page.Navigate("https://evil.example/steal?key=secret"));
  EXPECT_TRUE(log.Contains("Web view: refused navigation to https://evil.example/steal"));
  EXPECT_FALSE(page.Navigate("kestrum://success?amount=1"));  // a message, never a load
  for (const std::string& line : log.Texts()) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST_F(WebViewFrames, EventsArriveInTheNextFrameInOrderAndStopWhenAHandlerDestroysTheView) {
  auto view = Make();
  FakeWebView& page = *views().last();
  std::vector<std::string> seen;
  view->onPageFinished = [&](int status, const std::string& url) { seen.push_back(std::to_string(status) + " " + url); };
  view->onMessage = [&](const WebViewMessage& m) {
    seen.push_back(m.path);
    view->Destroy();
    view.reset();  // the last owner lets go inside its own handler
  };
  view->Load("http://127.0.0.1:8700/stripe");
  page.FinishLoad(200);
  page.Navigate("kestrum://success?amount=1");
  page.Navigate("kestrum://failure?error=late");
  EXPECT_TRUE(seen.empty());
  engine.Step(0.02);
  EXPECT_EQ(seen, (std::vector<std::string>{"200 http://127.0.0.1:8700/stripe", "success"}));
  EXPECT_TRUE(views().last()->destroyed());
  engine.Step(0.02);
  EXPECT_EQ(seen.size(), 2u);
}

// A toolkit takes a destroyed view's window off the screen in its own loop: the backend keeps
// running every frame once the last view is gone.
TEST_F(WebViewFrames, TheBackendRunsEveryFrameAfterTheLastViewIsDestroyed) {
  auto view = Make();
  engine.Step(0.02);
  view->Destroy();
  view.reset();
  const int before = views().pumps;
  for (int i = 0; i < 3; ++i) engine.Step(0.02);
  EXPECT_EQ(views().pumps, before + 3);
}

TEST_F(WebViewFrames, ScriptResultsAndTheCloseRequest) {
  auto view = Make();
  FakeWebView& page = *views().last();
  page.answerScripts = false;
  std::vector<std::string> results;
  view->EvaluateJavaScript("a()", [&](const std::string& code, const std::string& data) { results.push_back(code + ":" + data); });
  view->EvaluateJavaScript("b()", [&](const std::string& code, const std::string& data) { results.push_back(code + ":" + data); });
  page.AnswerScript("0", "done");
  page.AnswerScript("1", "ReferenceError");
  engine.Step(0.02);
  EXPECT_EQ(results, (std::vector<std::string>{"0:done", "1:ReferenceError"}));
  EXPECT_EQ(page.scripts, (std::vector<std::string>{"a()", "b()"}));

  // The close request: refused keeps the view, agreed destroys it; a script answered after that
  // is never reported.
  bool agree = false;
  view->onShouldClose = [&] { return agree; };
  page.RequestClose();
  engine.Step(0.02);
  EXPECT_FALSE(view->destroyed());
  view->EvaluateJavaScript("c()", [&](const std::string&, const std::string&) { results.push_back("late"); });
  agree = true;
  page.RequestClose();
  page.AnswerScript("0", "");
  engine.Step(0.02);
  EXPECT_TRUE(view->destroyed());
  EXPECT_EQ(results.size(), 2u);
  EXPECT_FALSE(view->Load("http://127.0.0.1:8700/stripe"));
}

TEST_F(WebViewFrames, WithoutADisplayNoViewIsMade) {
  views().available = false;
  EXPECT_EQ(engine.webViews().Create({0, 0, 1, 1}), nullptr);
  EXPECT_TRUE(log.Contains("Web view: this build cannot show web pages here"));
}

}  // namespace
