/*
 * Stands between a browser backend and the handlers of the program: it checks addresses, forwards
 * calls to the Do... hooks while the view is alive, and queues what the backend reports. Backends
 * report through DecideNavigation and the Post... methods, which only append to m_Events;
 * WebViews::Poll later runs DispatchEvents, which calls the handlers. Once m_Destroyed is set, no
 * further events are queued or delivered. WebViews holds its views weakly, so whoever called
 * Create must keep the pointer.
 */
#include "engine/services/WebView.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/services/Http.h"

namespace engine {

namespace {

// Changes ASCII letters only, whatever the locale; bytes of multi-byte UTF-8 characters pass
// through untouched.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent escapes and '+' for a blank; a broken escape stays as it was written.
std::string QueryDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Both digits must lie inside the text: "%41" gives 4 * 16 + 1 = 65, an "A", while "100%" and
    // "%4" stay as they are. Output is not scanned again, so "%2B" gives a plus and not a blank.
    if (c == '%' && i + 2 < text.size()) {
      const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += c == '+' ? ' ' : c;
  }
  return out;
}

}  // namespace

std::string UrlOrigin(const std::string& url) {
  const size_t colon = url.find("://");
  if (colon == std::string::npos) return {};
  const std::string scheme = Lower(url.substr(0, colon));
  if (scheme != "http" && scheme != "https") return {};
  std::string authority = url.substr(colon + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  // User info would let "https://billing.example@elsewhere" pass for the billing host.
  if (authority.empty() || authority.find('@') != std::string::npos) return {};
  for (char c : authority) {
    // Browsers read a backslash in such an address as a slash, so they could pick another host
    // than the one compared here.
    if (static_cast<unsigned char>(c) <= 0x20 || c == '\\') return {};
  }
  authority = Lower(authority);
  const std::string defaultPort = scheme == "http" ? ":80" : ":443";
  // The colon is part of the suffix, so "a.example:8080" keeps its port under http. The size test
  // keeps a bare ":80" from shrinking to nothing.
  if (authority.size() > defaultPort.size() &&
      authority.compare(authority.size() - defaultPort.size(), defaultPort.size(), defaultPort) == 0) {
    authority.erase(authority.size() - defaultPort.size());
  }
  return scheme + "://" + authority;
}

std::optional<WebViewMessage> ParseSchemeMessage(const std::string& url, const std::string& scheme) {
  const std::string prefix = Lower(scheme) + ":";
  if (Lower(url.substr(0, prefix.size())) != prefix) return std::nullopt;
  std::string_view rest(url);
  rest.remove_prefix(prefix.size());
  while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  rest = rest.substr(0, rest.find('#'));
  WebViewMessage message;
  message.rawUrl = url;
  const size_t question = rest.find('?');
  message.path = QueryDecode(rest.substr(0, question));
  while (!message.path.empty() && message.path.back() == '/') message.path.pop_back();
  std::string_view query = question == std::string_view::npos ? std::string_view() : rest.substr(question + 1);
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    // Pairs are split before they are decoded, so an escaped "%26" or "%3D" stays inside its name
    // or value. A name without "=" gets an empty value.
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (pair.empty()) continue;
    const size_t eq = pair.find('=');
    const std::string name = QueryDecode(pair.substr(0, eq));
    const std::string value = eq == std::string_view::npos ? std::string() : QueryDecode(pair.substr(eq + 1));
    message.args.emplace(name, value);  // the first of a repeated name stays
  }
  return message;
}

void WebView::SetJavaScriptEnabled(bool enabled) {
  if (!m_Destroyed) DoSetJavaScriptEnabled(enabled);
}

// Schemes are kept in lower case because IsCustomScheme lowers only the address before comparing.
void WebView::AddCustomScheme(const std::string& scheme) {
  if (m_Destroyed || scheme.empty()) return;
  m_Schemes.push_back(Lower(scheme));
  DoAddCustomScheme(Lower(scheme));
}

bool WebView::IsCustomScheme(const std::string& url) const {
  return std::any_of(m_Schemes.begin(), m_Schemes.end(),
                     [&](const std::string& s) { return Lower(url.substr(0, s.size() + 1)) == s + ":"; });
}

bool WebView::Load(const std::string& url) {
  if (m_Destroyed) return false;
  const std::string origin = UrlOrigin(url);
  // The empty test is needed on its own: with no allowed origin set, an unusable address would
  // otherwise compare equal, empty to empty.
  if (origin.empty() || origin != m_AllowedOrigin) {
    Log::Error("Web view: refused to load " + UrlForLog(url));
    return false;
  }
  DoLoad(url);
  return true;
}

// Custom schemes are tested first, since UrlOrigin gives nothing for them and they would be
// refused. Their message waits in the queue for the next DispatchEvents, and the break keeps a
// scheme registered twice from queuing it twice.
bool WebView::DecideNavigation(const std::string& url) {
  if (m_Destroyed) return false;
  if (IsCustomScheme(url)) {
    for (const std::string& scheme : m_Schemes) {
      if (auto message = ParseSchemeMessage(url, scheme)) {
        Event e{Event::Message};
        e.message = std::move(*message);
        m_Events.push_back(std::move(e));
        break;
      }
    }
    return false;
  }
  // about:blank and the like load nothing from anywhere.
  if (Lower(url.substr(0, 6)) == "about:") return true;
  const std::string origin = UrlOrigin(url);
  if (!origin.empty() && origin == m_AllowedOrigin) return true;
  Log::Error("Web view: refused navigation to " + UrlForLog(url));
  return false;
}

void WebView::Show(bool fade, WebViewEdge edge, float duration) {
  if (!m_Destroyed) DoShow(fade, edge, duration);
}

void WebView::EvaluateJavaScript(const std::string& script,
                                 std::function<void(const std::string&, const std::string&)> done) {
  if (m_Destroyed) return;
  // The id ties the backend's later answer to this callback. Even an answer posted from inside
  // DoEvaluateJavaScript waits in the queue, so the callback does not run before this method
  // returns.
  const int id = m_NextScriptId++;
  m_ScriptCallbacks[id] = std::move(done);
  DoEvaluateJavaScript(id, script);
}

void WebView::CleanCache() {
  if (!m_Destroyed) DoCleanCache();
}

void WebView::Destroy() {
  if (m_Destroyed) return;
  // Set before DoDestroy, so that events the backend posts while closing are dropped and a nested
  // Destroy returns at once.
  m_Destroyed = true;
  m_Events.clear();
  m_ScriptCallbacks.clear();
  DoDestroy();
}

void WebView::SetFrame(const Rect& frame) {
  m_Frame = frame;
  if (!m_Destroyed) DoSetFrame(frame);
}

void WebView::PostPageFinished(int status, std::string url) {
  if (m_Destroyed) return;
  Event e{Event::PageFinished};
  e.status = status;
  e.url = std::move(url);
  m_Events.push_back(std::move(e));
}

void WebView::PostCloseRequest() {
  if (!m_Destroyed) m_Events.push_back(Event{Event::CloseRequest});
}

void WebView::PostScriptResult(int id, std::string resultCode, std::string data) {
  if (m_Destroyed) return;
  Event e{Event::ScriptResult};
  e.scriptId = id;
  e.resultCode = std::move(resultCode);
  e.data = std::move(data);
  m_Events.push_back(std::move(e));
}

void WebView::DispatchEvents() {
  // A handler may destroy the view or queue more events; the view stays alive until we return.
  const std::shared_ptr<WebView> keep = shared_from_this();
  std::vector<Event> events;
  // Swapping gives the loop its own batch: events that handlers queue meanwhile wait for the next
  // call and cannot disturb the iteration.
  events.swap(m_Events);
  for (Event& e : events) {
    // Destroy clears m_Events but not this local batch, so the flag has to be tested before each
    // event.
    if (m_Destroyed) return;
    switch (e.kind) {
      case Event::Message:
        if (onMessage) onMessage(e.message);
        break;
      case Event::PageFinished:
        if (onPageFinished) onPageFinished(e.status, e.url);
        break;
      case Event::CloseRequest:
        // Without a handler the page may close itself.
        if (!onShouldClose || onShouldClose()) Destroy();
        break;
      case Event::ScriptResult: {
        auto it = m_ScriptCallbacks.find(e.scriptId);
        if (it == m_ScriptCallbacks.end()) break;
        // The callback is moved out and erased before it runs, because it may call Destroy, which
        // clears the map, or EvaluateJavaScript, which adds to it.
        auto done = std::move(it->second);
        m_ScriptCallbacks.erase(it);
        if (done) done(e.resultCode, e.data);
        break;
      }
    }
  }
}

std::shared_ptr<WebView> WebViews::Create(const Rect& frame) {
  std::shared_ptr<WebView> view = DoCreate(frame);
  if (!view) {
    Log::Error("Web view: this build cannot show web pages here");
    return nullptr;
  }
  std::erase_if(m_Views, [](const std::weak_ptr<WebView>& v) { return v.expired(); });
  m_Views.push_back(view);
  return view;
}

void WebViews::Poll() {
  // Runs before delivery, so events the backend posts here reach their handlers in the same call.
  Pump();
  if (m_Views.empty()) return;
  std::vector<std::weak_ptr<WebView>> views = m_Views;  // a handler may create another view
  for (const std::weak_ptr<WebView>& weak : views) {
    std::shared_ptr<WebView> view = weak.lock();
    if (!view || view->destroyed()) continue;
    // Catching per view lets the other views still get their events when one handler throws.
    try {
      view->DispatchEvents();
    } catch (const std::exception& e) {
      Log::Error(std::string("Web view handler failed: ") + e.what());
    }
  }
  // Destroyed views are dropped even while someone still holds a pointer to them.
  std::erase_if(m_Views, [](const std::weak_ptr<WebView>& v) {
    auto view = v.lock();
    return !view || view->destroyed();
  });
}

void FakeWebView::FinishLoad(int status) { PostPageFinished(status, loaded.empty() ? std::string() : loaded.back()); }

// Either way the callback runs only on a later dispatch; with answerScripts false the id waits in
// line for AnswerScript.
void FakeWebView::DoEvaluateJavaScript(int id, const std::string& script) {
  scripts.push_back(script);
  if (answerScripts) {
    PostScriptResult(id, "0", scriptValue);
  } else {
    m_Unanswered.push_back(id);
  }
}

void FakeWebView::AnswerScript(std::string resultCode, std::string data) {
  if (m_Unanswered.empty()) return;
  const int id = m_Unanswered.front();
  m_Unanswered.erase(m_Unanswered.begin());
  PostScriptResult(id, std::move(resultCode), std::move(data));
}

std::shared_ptr<WebView> FakeWebViews::DoCreate(const Rect& frame) {
  if (!available) return nullptr;
  auto view = std::make_shared<FakeWebView>(frame);
  // This strong reference keeps the view alive for inspection after the caller drops its own
  // pointer.
  m_Made.push_back(view);
  return view;
}

}  // namespace engine
