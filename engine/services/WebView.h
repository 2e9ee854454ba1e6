#pragma once
// An embedded web view laid over a rectangle of the canvas: the operator's payment pages.
//
//   std::shared_ptr<WebView> view = Engine::Current().webViews().Create(panel.WorldCorners() ...);
//   view->AddCustomScheme("kestrum");
//   view->onMessage = [](const WebViewMessage& m) { ... m.path, m.args, m.rawUrl ... };
//   view->Load("https://billing.example/stripe");
//   view->Show(false, WebViewEdge::None, 0.4f);
//
// Every event (page finished, scheme message, close request, script result) is queued by the
// backend and delivered on the main thread by WebViews::Poll, at the start of a frame and never
// from inside the browser engine's own callbacks, so a handler may destroy the view.
//
// Navigation is limited: a view loads only http(s) addresses whose scheme, host and port are the
// allowed origin; a navigation to a registered custom scheme becomes a message and never loads;
// anything else is refused with a log line (the address without its query).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct WebViewMessage {
  std::string path;                         // "success" for kestrum://success?amount=1
  std::map<std::string, std::string> args;  // query arguments, percent-decoded; the first of repeats
  std::string rawUrl;
};

enum class WebViewEdge { None, Top, Left, Bottom, Right };

// "https://host:port" of an http(s) address, the port written only when it is not the scheme's
// default; empty for anything else.
std::string UrlOrigin(const std::string& url);
// A custom-scheme address taken apart; nullopt when it is not of `scheme`.
std::optional<WebViewMessage> ParseSchemeMessage(const std::string& url, const std::string& scheme);

class WebView : public std::enable_shared_from_this<WebView> {
 public:
  virtual ~WebView() = default;
  WebView(const WebView&) = delete;
  WebView& operator=(const WebView&) = delete;

  // Handlers, called on the main thread from WebViews::Poll.
  std::function<void(const WebViewMessage&)> onMessage;
  std::function<bool()> onShouldClose;  // the page asked to close; true lets it (the view is destroyed)
  std::function<void(int status, const std::string& url)> onPageFinished;

  // Only addresses of this origin are loaded ("http://127.0.0.1:8700"); empty allows none.
  void SetAllowedOrigin(std::string origin) { m_AllowedOrigin = UrlOrigin(origin); }
  const std::string& allowedOrigin() const { return m_AllowedOrigin; }
  void SetJavaScriptEnabled(bool enabled);
  void AddCustomScheme(const std::string& scheme);

  // Loads an allowed address; anything else is refused and logged. False when refused or destroyed.
  bool Load(const std::string& url);
  void Show(bool fade, WebViewEdge edge, float duration);
  // Runs the script in the page; the callback gets "0" and the value as text on success, another
  // code and the error text otherwise. Never called once the view is destroyed.
  void EvaluateJavaScript(const std::string& script,
                          std::function<void(const std::string& resultCode, const std::string& data)> done);
  void CleanCache();
  // Closes the view for good; later calls do nothing and queued events are dropped.
  void Destroy();
  bool destroyed() const { return m_Destroyed; }

  // The canvas rectangle covered (canvas pixels, y up).
  const Rect& frame() const { return m_Frame; }
  void SetFrame(const Rect& frame);
  // The backend's own window on the display (an X11 window id), 0 when it has none.
  virtual std::uint64_t NativeWindow() const { return 0; }

  // Backends: what a navigation the page starts may do. Custom-scheme navigations are queued as
  // messages; returns whether the navigation may load.
  bool DecideNavigation(const std::string& url);
  // Delivers the queued events; called by WebViews::Poll.
  void DispatchEvents();

 protected:
  explicit WebView(const Rect& frame) : m_Frame(frame) {}

  // What the backends do. They are only called while the view is not destroyed.
  virtual void DoSetJavaScriptEnabled(bool enabled) = 0;
  virtual void DoAddCustomScheme(const std::string& scheme) = 0;
  virtual void DoLoad(const std::string& url) = 0;
  virtual void DoShow(bool fade, WebViewEdge edge, float duration) = 0;
  // The backend answers by PostScriptResult(id, ...) when the script has run.
  virtual void DoEvaluateJavaScript(int id, const std::string& script) = 0;
  virtual void DoCleanCache() = 0;
  virtual void DoDestroy() = 0;
  virtual void DoSetFrame(const Rect&) {}

  // Any backend callback on the main thread: queue the event for the next Poll.
  void PostPageFinished(int status, std::string url);
  void PostCloseRequest();
  void PostScriptResult(int id, std::string resultCode, std::string data);

 private:
  struct Event {
    enum Kind { Message, PageFinished, CloseRequest, ScriptResult } kind;
    WebViewMessage message;
    int status = 0;
    std::string url;
    int scriptId = 0;
    std::string resultCode, data;
  };
  bool IsCustomScheme(const std::string& url) const;

  Rect m_Frame;
  std::string m_AllowedOrigin;
  std::vector<std::string> m_Schemes;
  std::vector<Event> m_Events;
  std::map<int, std::function<void(const std::string&, const std::string&)>> m_ScriptCallbacks;
  int m_NextScriptId = 1;
  bool m_Destroyed = false;
};

// The service: makes views and delivers their events once per frame.
class WebViews {
 public:
  virtual ~WebViews() = default;
  // A view over `frame`, hidden until Show. Null when this backend cannot show web pages (no
  // display), with a log line.
  std::shared_ptr<WebView> Create(const Rect& frame);
  // Once per frame, before the behaviours' Update: lets the backend run, then delivers events.
  // The backend runs even with no view left: a destroyed view's window only leaves the screen
  // once the toolkit has been let to take it down.
  void Poll();

 protected:
  virtual std::shared_ptr<WebView> DoCreate(const Rect& frame) = 0;
  virtual void Pump() {}
  // For a backend that hands the work to another one (loaded later, say) and keeps the views.
  static std::shared_ptr<WebView> DoCreateIn(WebViews& other, const Rect& frame) { return other.DoCreate(frame); }
  static void PumpIn(WebViews& other) { other.Pump(); }

 private:
  std::vector<std::weak_ptr<WebView>> m_Views;
};

// For tests and headless runs: a scripted page. Tests play the page's part.
class FakeWebView : public WebView {
 public:
  explicit FakeWebView(const Rect& frame) : WebView(frame) {}

  // The page: a load finishes, the page navigates (a link, a form, a script), asks to close.
  void FinishLoad(int status = 200);
  bool Navigate(const std::string& url) { return DecideNavigation(url); }
  void RequestClose() { PostCloseRequest(); }
  // Answers the oldest script not yet answered.
  void AnswerScript(std::string resultCode, std::string data);

  bool javaScriptEnabled = false;
  std::vector<std::string> schemes;
  std::vector<std::string> loaded;   // every address loaded, in order
  std::vector<std::string> scripts;  // every script evaluated, in order
  bool shown = false;
  float showDuration = 0;
  int cacheCleared = 0;
  // Scripts succeed at once with this value unless answerScripts is false.
  bool answerScripts = true;
  std::string scriptValue = "0";

 protected:
  void DoSetJavaScriptEnabled(bool enabled) override { javaScriptEnabled = enabled; }
  void DoAddCustomScheme(const std::string& scheme) override { schemes.push_back(scheme); }
  void DoLoad(const std::string& url) override { loaded.push_back(url); }
  void DoShow(bool, WebViewEdge, float duration) override {
    shown = true;
    showDuration = duration;
  }
  void DoEvaluateJavaScript(int id, const std::string& script) override;
  void DoCleanCache() override { ++cacheCleared; }
  void DoDestroy() override { shown = false; }

 private:
  std::vector<int> m_Unanswered;
};

class FakeWebViews : public WebViews {
 public:
  // Every view made, destroyed ones included; last() is the newest.
  const std::vector<std::shared_ptr<FakeWebView>>& views() const { return m_Made; }
  FakeWebView* last() const { return m_Made.empty() ? nullptr : m_Made.back().get(); }
  bool available = true;  // false: Create gives null, as without a display
  int pumps = 0;          // frames the backend was let to run

 protected:
  std::shared_ptr<WebView> DoCreate(const Rect& frame) override;
  void Pump() override { ++pumps; }

 private:
  std::vector<std::shared_ptr<FakeWebView>> m_Made;
};

}  // namespace engine
