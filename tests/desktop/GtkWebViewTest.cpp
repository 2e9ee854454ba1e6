// The WebKitGTK web view against the dev server's own billing page: the page loads, its
// setParameters runs with keys that hold a quote, a backslash and a line break, a navigation to
// another host is refused, and the page's confirm button brings its "kestrum" success address
// back to the client. Over a stand-in for the client's window, the page's own window stays above
// it, follows it when it moves, is resized or minimised, and is off the screen right after the
// Confirm that ends it; Escape typed in the page asks the client to close it. Run under a display server (the CTest entry starts Xvfb); without one the
// tests are skipped.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>

#include "devserver/http/HttpServer.h"
#include "devserver/http/WebPages.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/desktop/GtkWebView.h"
#include "money/CardPayment.h"

// Last: the X11 headers define macros that the headers above must not meet; None and Above
// name other things below.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#undef None
#undef Above

using namespace engine;

namespace {

// Real time here: the browser runs in its own processes. Bounded, never asserted on.
bool StepUntil(Engine& engine, const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    engine.Step(0.016);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

TEST(GtkWebView, TheBillingPageTakesItsParametersAndAnswersThroughTheScheme) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display server (DISPLAY is not set)";
  devserver::PageSettings pages;
  devserver::HttpServer server([&pages](const devserver::HttpRequest& r) { return devserver::ServePage(pages, r); });
  const std::string origin = "http://127.0.0.1:" + std::to_string(server.Port());

  Services services;
  services.webViews = MakeGtkWebViews({[](const Rect&) { return ScreenRect{20, 20, 480, 720}; }});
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

  auto stepUntil = [&](const std::function<bool()>& done) { return StepUntil(engine, done); };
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

// A stand-in for the client's window on its own display connection, with the questions the
// tests ask the display server about the page's window.
class ClientWindow {
 public:
  ClientWindow() : m_Display(XOpenDisplay(nullptr)) {
    if (!m_Display) return;
    m_Root = DefaultRootWindow(m_Display);
    m_Window = XCreateSimpleWindow(m_Display, m_Root, 100, 40, 540, 960, 0, 0, 0x0b3d24);
    XMapWindow(m_Display, m_Window);
    XSync(m_Display, False);
  }
  ~ClientWindow() {
    if (!m_Display) return;
    XDestroyWindow(m_Display, m_Window);
    XCloseDisplay(m_Display);
  }
  bool open() const { return m_Display != nullptr; }
  std::uint64_t id() const { return m_Window; }

  // The canvas rectangle as the client would map it: the middle of its window; nothing while
  // minimised.
  std::optional<ScreenRect> ToScreen() const {
    if (minimised) return std::nullopt;
    const ScreenRect at = Geometry(m_Window).value_or(ScreenRect{});
    return ScreenRect{at.x + at.width / 4, at.y + at.height / 8, at.width / 2, at.height * 3 / 4};
  }
  void MoveResize(int x, int y, int width, int height) {
    XMoveResizeWindow(m_Display, m_Window, x, y, width, height);
    XSync(m_Display, False);
  }
  void Raise() {
    XRaiseWindow(m_Display, m_Window);
    XSync(m_Display, False);
  }
  // A key typed as a person types it (through the X server's own input), with `window` holding
  // the keyboard.
  void Type(std::uint64_t window, KeySym key) {
    XSetInputFocus(m_Display, window, RevertToParent, CurrentTime);
    const KeyCode code = XKeysymToKeycode(m_Display, key);
    XTestFakeKeyEvent(m_Display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_Display, code, False, CurrentTime);
    XSync(m_Display, False);
  }

  // Asked only of windows still there (listed under the root), so no query can fail.
  bool Exists(std::uint64_t window) const { return TopOf(window).has_value(); }
  bool Viewable(std::uint64_t window) const {
    if (!Exists(window)) return false;
    XWindowAttributes attributes{};
    return XGetWindowAttributes(m_Display, window, &attributes) && attributes.map_state == IsViewable;
  }
  // Whether `window` is stacked above the client's window.
  bool Above(std::uint64_t window) const {
    const std::optional<size_t> self = TopOf(window), client = TopOf(m_Window);
    return self && client && *self > *client;
  }
  std::optional<ScreenRect> Geometry(std::uint64_t window) const {
    if (!Exists(window)) return std::nullopt;
    Window root = 0, child = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(m_Display, window, &root, &x, &y, &width, &height, &border, &depth);
    XTranslateCoordinates(m_Display, window, m_Root, 0, 0, &x, &y, &child);
    return ScreenRect{x, y, static_cast<int>(width), static_cast<int>(height)};
  }

  bool minimised = false;

 private:
  // Where the root-level window holding `window` stands in the stacking order (0 = bottom).
  std::optional<size_t> TopOf(std::uint64_t window) const {
    XSync(m_Display, False);
    std::vector<Window> stack = Children(m_Root);
    for (size_t i = 0; i < stack.size(); ++i) {
      if (stack[i] == window || Holds(stack[i], window)) return i;
    }
    return std::nullopt;
  }
  bool Holds(Window parent, std::uint64_t window) const {
    for (Window child : Children(parent)) {
      if (child == window || Holds(child, window)) return true;
    }
    return false;
  }
  std::vector<Window> Children(Window parent) const {
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> out;
    if (XQueryTree(m_Display, parent, &root, &up, &children, &count) && children) {
      out.assign(children, children + count);
      XFree(children);
    }
    return out;
  }

  Display* m_Display = nullptr;
  Window m_Root = 0;
  Window m_Window = 0;
};

// A page of the dev server's billing pages over a stand-in client window.
class PageOverItsClient : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display server (DISPLAY is not set)";
    if (!client.open()) GTEST_SKIP() << "cannot open the display";
    Services services;
    services.webViews = MakeGtkWebViews({[this](const Rect&) { return client.ToScreen(); }, client.id()});
    engine = std::make_unique<Engine>(std::move(services));
    view = engine->webViews().Create({0, 0, 480, 720});
    if (!view) GTEST_SKIP() << "GTK cannot open the display";
    view->SetAllowedOrigin(origin);
  }

  ClientWindow client;
  devserver::PageSettings pages;
  devserver::HttpServer server{[this](const devserver::HttpRequest& r) { return devserver::ServePage(pages, r); }};
  const std::string origin = "http://127.0.0.1:" + std::to_string(server.Port());
  std::unique_ptr<Engine> engine;
  std::shared_ptr<WebView> view;
};

TEST_F(PageOverItsClient, ThePageStaysOverItsClientWindowFollowsItAndIsGoneTheFrameAfterConfirm) {
  view->SetJavaScriptEnabled(true);
  view->AddCustomScheme("kestrum");
  bool loaded = false;
  view->onPageFinished = [&](int, const std::string&) {
    loaded = true;
    view->EvaluateJavaScript("setParameters('pk', 'sk', 50000)", nullptr);
  };
  // As the card payment does: the verdict destroys the view in its own handler.
  std::optional<std::string> verdict;
  view->onMessage = [&](const WebViewMessage& m) {
    verdict = m.path;
    view->Destroy();
  };
  ASSERT_TRUE(view->Load(origin + "/stripe"));
  view->Show(false, WebViewEdge::None, 0.4f);
  const std::uint64_t page = view->NativeWindow();
  ASSERT_NE(page, 0u);
  ASSERT_NE(page, client.id());
  auto placed = [&] { return client.Viewable(page) && client.Geometry(page) == client.ToScreen(); };

  ASSERT_TRUE(StepUntil(*engine, [&] { return loaded && placed(); })) << "the page never showed where asked";
  EXPECT_TRUE(client.Above(page));

  // The client's window raised over the page (a tool, a click where a window manager raises):
  // the page is back on top within a few frames.
  client.Raise();
  ASSERT_FALSE(client.Above(page));
  int frames = 0;
  while (!client.Above(page) && frames < 5) {
    engine->Step(0.016);
    ++frames;
  }
  EXPECT_TRUE(client.Above(page)) << "still under the client's window after " << frames << " frames";

  // Moved and resized: the page follows; minimised: the page hides, and comes back with it.
  client.MoveResize(300, 20, 720, 1000);
  EXPECT_TRUE(StepUntil(*engine, placed, std::chrono::seconds(20))) << "the page did not follow its window";
  client.minimised = true;
  EXPECT_TRUE(StepUntil(*engine, [&] { return !client.Viewable(page); }, std::chrono::seconds(20)));
  client.minimised = false;
  EXPECT_TRUE(StepUntil(*engine, placed, std::chrono::seconds(20)));
  EXPECT_TRUE(client.Above(page));

  // Confirm: the verdict's frame takes the page's window off the screen, at most one frame later.
  view->EvaluateJavaScript("document.getElementById('pay').click(); 'clicked'", nullptr);
  ASSERT_TRUE(StepUntil(*engine, [&] { return verdict.has_value(); }));
  EXPECT_EQ(*verdict, "success");
  frames = 0;
  while (client.Viewable(page) && frames < 1) {
    engine->Step(0.016);
    ++frames;
  }
  EXPECT_FALSE(client.Viewable(page)) << "the page's window is still on the screen";
  EXPECT_FALSE(client.Exists(page)) << "the page's window is hidden but not destroyed";
}

}  // namespace

namespace {

// Escape typed while the page has the keyboard goes to the client as the page's close request,
// which closes it; other keys stay the page's.
TEST_F(PageOverItsClient, EscapeInThePageAsksTheClientToCloseIt) {
  bool loaded = false;
  int closeRequests = 0;
  view->onPageFinished = [&](int, const std::string&) { loaded = true; };
  view->onShouldClose = [&] {
    ++closeRequests;
    return true;
  };
  ASSERT_TRUE(view->Load(origin + "/stripe"));
  view->Show(false, WebViewEdge::None, 0.4f);
  const std::uint64_t page = view->NativeWindow();
  ASSERT_TRUE(StepUntil(*engine, [&] { return loaded && client.Viewable(page); })) << "the page never showed";

  client.Type(page, XK_a);
  for (int i = 0; i < 20; ++i) engine->Step(0.016);
  EXPECT_EQ(closeRequests, 0) << "a letter closed the page";

  client.Type(page, XK_Escape);
  ASSERT_TRUE(StepUntil(*engine, [&] { return closeRequests > 0; }, std::chrono::seconds(20))) << "Escape stayed in GTK";
  EXPECT_EQ(closeRequests, 1);
  EXPECT_TRUE(view->destroyed());
  engine->Step(0.016);
  EXPECT_FALSE(client.Exists(page)) << "the page's window outlived its close";
}

}  // namespace
