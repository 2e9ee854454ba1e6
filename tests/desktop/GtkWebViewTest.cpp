// The WebKitGTK web view against the dev server's own billing page: the page loads, its
// setParameters runs with keys that hold a quote, a backslash and a line break, a navigation to
// another host is refused, and the page's confirm button brings its "kestrum" success address
// back to the client. Run under a display server (the CTest entry starts Xvfb); without one the
// test is skipped.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "devserver/http/HttpServer.h"
#include "devserver/http/WebPages.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/desktop/GtkWebView.h"
#include "money/CardPayment.h"

using namespace engine;

namespace {

TEST(GtkWebView, TheBillingPageTakesItsParametersAndAnswersThroughTheScheme) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display server (DISPLAY is not set)";
  devserver::PageSettings pages;
  devserver::HttpServer server([&pages](const devserver::HttpRequest& r) { return devserver::ServePage(pages, r); });
  const std::string origin = "http://127.0.0.1:" + std::to_string(server.Port());

  Services services;
  services.webViews = MakeGtkWebViews([](const Rect&) { return ScreenRect{20, 20, 480, 720}; });
  Engine engine(std::move(services));
  LogCapture log;
  std::shared_ptr<WebView> view = engine.webViews().Create({0, 0, 480, 720});
  if (!view) GTEST_SKIP() << "GTK cannot open the display";

  const std::string publicKey = "pk_'quote", secretKey = "sk_\\slash\nline";
  std::vector<std::string> steps;
  std::optional<WebViewMessage> verdict;
  auto run = [&](const std::string& script, std::string name) {
    view->EvaluateJavaScript(script, [&steps, name](const std::string& code, const std::string& data) {
      steps.push_back(name + " " + code + " " + data);
    });
  };
  view->SetAllowedOrigin(origin);
  view->SetJavaScriptEnabled(true);
  view->AddCustomScheme("kestrum");
  view->onMessage = [&](const WebViewMessage& m) { verdict = m; };
  view->onPageFinished = [&](int status, const std::string& url) {
    steps.push_back("finished " + std::to_string(status) + " " + url);
    run("setParameters(" + money::CardPayment::ScriptString(publicKey) + ", " +
            money::CardPayment::ScriptString(secretKey) + ", 50000)",
        "set");
    // The same strings read back from the page.
    run("[" + money::CardPayment::ScriptString(publicKey) + ", " + money::CardPayment::ScriptString(secretKey) +
            "].join('|')",
        "echo");
    run("document.getElementById('info').textContent", "info");
    run("window.location.href = 'https://elsewhere.example/steal'; 'moved'", "away");
  };
  ASSERT_TRUE(view->Load(origin + "/stripe"));
  view->Show(false, WebViewEdge::None, 0.4f);

  // Real time here: the browser runs in its own processes. Bounded, never asserted on.
  auto stepUntil = [&](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      engine.Step(0.016);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  };
  ASSERT_TRUE(stepUntil([&] { return steps.size() >= 5; })) << testing::PrintToString(steps);
  EXPECT_EQ(steps[0], "finished 200 " + origin + "/stripe");
  EXPECT_EQ(steps[1], "set 0 0");
  EXPECT_EQ(steps[2], "echo 0 " + publicKey + "|" + secretKey);
  EXPECT_EQ(steps[3], "info 0 Charge 50000 MNT");
  EXPECT_EQ(steps[4], "away 0 moved");
  ASSERT_TRUE(stepUntil([&] { return log.Contains("Web view: refused navigation to https://elsewhere.example/steal"); }));

  run("document.getElementById('pay').click(); 'clicked'", "pay");
  ASSERT_TRUE(stepUntil([&] { return verdict.has_value(); }));
  EXPECT_EQ(verdict->path, "success");
  EXPECT_EQ(verdict->args.at("amount"), "50000");
  EXPECT_EQ(verdict->rawUrl, "kestrum://success?amount=50000");
  view->CleanCache();
  view->Destroy();
  engine.Step(0.016);
}

}  // namespace
