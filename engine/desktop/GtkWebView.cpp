// The WebKitGTK backend, built as a module of its own (libtamblor_webkit.so) that the client loads
// when it first shows a page, so that GTK, WebKit and what they pull in are not mapped before.
// Its engine symbols (the log, the WebView base) come from the program that loads it. Sanitizer
// builds link it into the program instead (see CMakeLists.txt).
#include "engine/desktop/GtkWebView.h"

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/services/Http.h"

// Last: the X11 headers define macros (None, Status, Bool) that no other header should meet.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace engine {

namespace {

// Bounded so that a busy page cannot hold up the client's frame.
constexpr int kMaxIterationsPerFrame = 200;
// How often a page found under the client's window asks again to be raised.
constexpr int kRaiseRetryFrames = 30;

class GtkWebView;

// Context for one script evaluation, allocated when it starts and freed by OnScriptDone. The weak
// pointer lets a result arrive after the view has gone.
struct ScriptCall {
  std::weak_ptr<WebView> view;
  int id = 0;
};

class GtkWebView : public WebView {
 public:
  GtkWebView(const Rect& frame, const WebViewHost& host) : WebView(frame), m_Host(host) {
    // An ephemeral context: nothing the payment page stores (cookies, cache) reaches the disk.
    m_Context = webkit_web_context_new_ephemeral();
    WebKitWebsiteDataManager* data = webkit_web_context_get_website_data_manager(m_Context);
    webkit_website_data_manager_set_tls_errors_policy(data, WEBKIT_TLS_ERRORS_POLICY_FAIL);
    m_View = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(m_Context));
    m_Cancel = g_cancellable_new();

    m_Window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_decorated(GTK_WINDOW(m_Window), FALSE);
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(m_Window), TRUE);
    gtk_window_set_skip_pager_hint(GTK_WINDOW(m_Window), TRUE);
    gtk_window_set_keep_above(GTK_WINDOW(m_Window), TRUE);
    gtk_window_set_title(GTK_WINDOW(m_Window), "Tamblor");
    gtk_window_set_role(GTK_WINDOW(m_Window), "web-view");
    gtk_container_add(GTK_CONTAINER(m_Window), GTK_WIDGET(m_View));

    g_signal_connect(m_View, "decide-policy", G_CALLBACK(&GtkWebView::OnDecidePolicy), this);
    g_signal_connect(m_View, "load-changed", G_CALLBACK(&GtkWebView::OnLoadChanged), this);
    g_signal_connect(m_View, "close", G_CALLBACK(&GtkWebView::OnClose), this);
    g_signal_connect(m_View, "create", G_CALLBACK(&GtkWebView::OnCreate), this);
    g_signal_connect(m_Window, "delete-event", G_CALLBACK(&GtkWebView::OnDeleteEvent), this);
    g_signal_connect(m_Window, "key-press-event", G_CALLBACK(&GtkWebView::OnKeyPress), this);
    gtk_widget_realize(m_Window);
    BelongToHost();
    Place();
  }

  ~GtkWebView() override {
    // Tears down only if that has not happened yet: a second DoDestroy would work on null
    // pointers.
    if (!destroyed()) DoDestroy();
  }

  // Once a frame: follows the client's window (moved, resized, minimised) and stays above it.
  void Follow() {
    Place();
    KeepAbove();
  }

  std::uint64_t NativeWindow() const override {
    GdkWindow* window = m_Window ? gtk_widget_get_window(m_Window) : nullptr;
    return window ? static_cast<std::uint64_t>(GDK_WINDOW_XID(window)) : 0;
  }

 protected:
  void DoSetJavaScriptEnabled(bool enabled) override {
    webkit_settings_set_enable_javascript(webkit_web_view_get_settings(m_View), enabled);
  }

  void DoAddCustomScheme(const std::string& scheme) override {
    // Navigations to the scheme are taken in decide-policy and never load; anything that still
    // asks for it (an image, a frame) gets an error.
    webkit_web_context_register_uri_scheme(m_Context, scheme.c_str(), &GtkWebView::OnSchemeRequest, nullptr, nullptr);
  }

  void DoLoad(const std::string& url) override { webkit_web_view_load_uri(m_View, url.c_str()); }

  void DoShow(bool, WebViewEdge, float) override {
    // Shown at once: no fade and no sliding edge are asked for, and GTK windows do not slide.
    m_Shown = true;
    gtk_widget_show_all(GTK_WIDGET(m_View));
    Place();
  }

  void DoEvaluateJavaScript(int id, const std::string& script) override {
    // Released to the C callback, which takes ownership back. GIO calls it on success, failure and
    // cancellation alike, so the call is freed in each case.
    auto* call = new ScriptCall{weak_from_this(), id};
    webkit_web_view_evaluate_javascript(m_View, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        m_Cancel, &GtkWebView::OnScriptDone, call);
  }

  void DoCleanCache() override {
    WebKitWebsiteDataManager* data = webkit_web_view_get_website_data_manager(m_View);
    const auto types = static_cast<WebKitWebsiteDataTypes>(WEBKIT_WEBSITE_DATA_MEMORY_CACHE | WEBKIT_WEBSITE_DATA_DISK_CACHE |
                                                           WEBKIT_WEBSITE_DATA_COOKIES | WEBKIT_WEBSITE_DATA_LOCAL_STORAGE |
                                                           WEBKIT_WEBSITE_DATA_SESSION_STORAGE);
    // A time span of 0 clears data of any age. The clearing is asynchronous and has no callback,
    // so it may still be going on when this returns.
    webkit_website_data_manager_clear(data, types, 0, nullptr, nullptr, nullptr);
  }

  void DoDestroy() override {
    g_cancellable_cancel(m_Cancel);
    g_signal_handlers_disconnect_by_data(m_View, this);
    g_signal_handlers_disconnect_by_data(m_Window, this);
    // Off the screen now, not whenever GTK next runs: unmapped, destroyed (the web view with it)
    // and the display server waited for, so nothing of the page is left over the client.
    GdkDisplay* display = gtk_widget_get_display(m_Window);
    gtk_widget_hide(m_Window);
    gtk_widget_destroy(m_Window);
    gdk_display_sync(display);
    m_Window = nullptr;
    m_View = nullptr;
    if (m_HostWindow) g_object_unref(m_HostWindow);
    m_HostWindow = nullptr;
    g_object_unref(m_Cancel);
    m_Cancel = nullptr;
    g_object_unref(m_Context);
    m_Context = nullptr;
  }

  void DoSetFrame(const Rect&) override { Place(); }

 private:
  // Transient for the client's window: a window manager keeps it over that window and
  // minimises it along.
  void BelongToHost() {
    GdkDisplay* display = gtk_widget_get_display(m_Window);
    if (!m_Host.x11Window || !GDK_IS_X11_DISPLAY(display)) return;
    gdk_x11_display_error_trap_push(display);
    m_HostWindow = gdk_x11_window_foreign_new_for_display(display, static_cast<Window>(m_Host.x11Window));
    if (m_HostWindow) gdk_window_set_transient_for(gtk_widget_get_window(m_Window), m_HostWindow);
    gdk_x11_display_error_trap_pop_ignored(display);
  }

  // Over the canvas rectangle wherever the client's window is now; hidden while it cannot be
  // seen (minimised), shown again when it comes back.
  void Place() {
    if (!m_Window) return;
    const std::optional<ScreenRect> at = m_Host.toScreen ? m_Host.toScreen(frame()) : std::nullopt;
    const bool visible = at && at->width > 0 && at->height > 0;
    if (visible && *at != m_Placed) {
      m_Placed = *at;
      gtk_window_move(GTK_WINDOW(m_Window), at->x, at->y);
      gtk_window_resize(GTK_WINDOW(m_Window), at->width, at->height);
      gtk_widget_set_size_request(GTK_WIDGET(m_View), at->width, at->height);
    }
    const bool mapped = m_Shown && visible;
    if (mapped != static_cast<bool>(gtk_widget_get_visible(m_Window))) {
      if (mapped) gtk_widget_show(m_Window);
      else gtk_widget_hide(m_Window);
    }
  }

  // Nothing keeps a window above another when no window manager runs, and a window manager may
  // not honour the hints: whenever the client's window has come over the page (raised by a click,
  // a tool, a program), the page is raised again; at once, then every half second while a window
  // manager refuses.
  void KeepAbove() {
    if (!m_HostWindow || !gtk_widget_get_visible(m_Window)) return;
    GdkDisplay* display = gtk_widget_get_display(m_Window);
    Display* x = GDK_DISPLAY_XDISPLAY(display);
    const Window self = GDK_WINDOW_XID(gtk_widget_get_window(m_Window));
    gdk_x11_display_error_trap_push(display);
    const Window root = DefaultRootWindow(x);
    const Window selfTop = TopLevelOf(x, root, self), hostTop = TopLevelOf(x, root, m_Host.x11Window);
    Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (selfTop && hostTop && XQueryTree(x, root, &rootReturn, &parent, &children, &count)) {
      int selfAt = -1, hostAt = -1;  // bottom to top
      for (unsigned int i = 0; i < count; ++i) {
        if (children[i] == selfTop) selfAt = static_cast<int>(i);
        if (children[i] == hostTop) hostAt = static_cast<int>(i);
      }
      if (selfAt >= 0 && hostAt > selfAt) {
        if (m_FramesUnder++ % kRaiseRetryFrames == 0) {
          XRaiseWindow(x, self);
          XFlush(x);
        }
      } else {
        m_FramesUnder = 0;
      }
    }
    if (children) XFree(children);
    gdk_x11_display_error_trap_pop_ignored(display);
  }

  // The child of the root that holds `window` (the window itself, or a window manager's frame).
  static Window TopLevelOf(Display* x, Window root, Window window) {
    for (int depth = 0; window && depth < 16; ++depth) {
      Window rootReturn = 0, parent = 0, *children = nullptr;
      unsigned int count = 0;
      if (!XQueryTree(x, window, &rootReturn, &parent, &children, &count)) return 0;
      if (children) XFree(children);
      if (parent == root) return window;
      window = parent;
    }
    return 0;
  }

  // Asks the base class about each navigation and each request for a new window. For a link that
  // opens a new window, DecideNavigation still sees the address, but the decision is ignore even
  // when it allows it.
  static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer data) {
    // FALSE leaves the decision about responses to WebKit's default handling.
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    auto* self = static_cast<GtkWebView*>(data);
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const bool allowed = self->DecideNavigation(uri ? uri : "");
    // A page never opens a second window; its address may still be a verdict, taken above.
    if (allowed && type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
      webkit_policy_decision_use(decision);
    } else {
      webkit_policy_decision_ignore(decision);
    }
    // TRUE tells WebKit that the decision has been made here.
    return TRUE;
  }

  // Reports the end of a load, which WebKit signals after a failed load as well. The status stays
  // 0 when there is no main resource or no response to read it from.
  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    if (event != WEBKIT_LOAD_FINISHED) return;
    auto* self = static_cast<GtkWebView*>(data);
    int status = 0;
    if (WebKitWebResource* resource = webkit_web_view_get_main_resource(view)) {
      if (WebKitURIResponse* response = webkit_web_resource_get_response(resource))
        status = static_cast<int>(webkit_uri_response_get_status_code(response));
    }
    const char* uri = webkit_web_view_get_uri(view);
    self->PostPageFinished(status, uri ? uri : "");
  }

  static void OnClose(WebKitWebView*, gpointer data) { static_cast<GtkWebView*>(data)->PostCloseRequest(); }

  // Returning null refuses the new window.
  static GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

  static gboolean OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<GtkWebView*>(data)->PostCloseRequest();
    // TRUE also stops GTK's default handler, which would destroy the window and leave m_Window
    // dangling.
    return TRUE;  // closed by the client once it agrees
  }

  // The page's window has the keyboard while the player types in it, so the client never sees
  // this Escape: it asks the client to close the page, as the client's own close button does.
  // Taken before the page sees it; every other key is the page's.
  static gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
    if (event->keyval != GDK_KEY_Escape) return FALSE;
    static_cast<GtkWebView*>(data)->PostCloseRequest();
    return TRUE;
  }

  static void OnSchemeRequest(WebKitURISchemeRequest* request, gpointer) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED, "not loadable");
    webkit_uri_scheme_request_finish_error(request, error);
    // WebKit does not take over the error, so it is freed here.
    g_error_free(error);
  }

  // Turns the outcome into a code and a text: "0" with the value as a string, or an error code
  // with its message. A script yielding 1 + 1 gives "0" and "2"; undefined and null give "0" and
  // an empty text.
  static void OnScriptDone(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<ScriptCall> call(static_cast<ScriptCall*>(data));
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    std::string code = "0", text;
    if (error) {
      // An error whose own code is 0 is reported as 1, since "0" stands for success.
      code = std::to_string(error->code == 0 ? 1 : error->code);
      text = error->message ? error->message : "script failed";
      g_error_free(error);
    } else if (value) {
      if (!jsc_value_is_undefined(value) && !jsc_value_is_null(value)) {
        char* s = jsc_value_to_string(value);
        text = s ? s : "";
        g_free(s);
      }
    }
    if (value) g_object_unref(value);
    // Posted to the next poll, where a destroyed view drops it.
    if (std::shared_ptr<WebView> view = call->view.lock())
      static_cast<GtkWebView*>(view.get())->ScriptDone(call->id, std::move(code), std::move(text));
  }

  void ScriptDone(int id, std::string code, std::string text) { PostScriptResult(id, std::move(code), std::move(text)); }

  WebViewHost m_Host;
  GdkWindow* m_HostWindow = nullptr;  // the client's window as GDK knows it
  bool m_Shown = false;               // asked to show; still hidden while the client is minimised
  int m_FramesUnder = 0;              // frames found under the client's window in a row
  WebKitWebContext* m_Context = nullptr;
  WebKitWebView* m_View = nullptr;
  GtkWidget* m_Window = nullptr;
  GCancellable* m_Cancel = nullptr;
  // The rectangle last applied, compared in Place to skip needless moves.
  ScreenRect m_Placed{};
};

class GtkWebViews : public WebViews {
 public:
  explicit GtkWebViews(WebViewHost host) : m_Host(std::move(host)) {}

 protected:
  std::shared_ptr<WebView> DoCreate(const Rect& frame) override {
    if (!StartGtk()) return nullptr;
    auto view = std::make_shared<GtkWebView>(frame, m_Host);
    std::erase_if(m_Views, [](const std::weak_ptr<GtkWebView>& v) { return v.expired(); });
    m_Views.push_back(view);
    return view;
  }

  // Runs every frame once GTK is up, with or without views: a closed page's processes and
  // windows are taken down by GTK's own loop.
  void Pump() override {
    if (!m_Started) return;
    for (int i = 0; i < kMaxIterationsPerFrame && gtk_events_pending(); ++i) gtk_main_iteration_do(FALSE);
    std::erase_if(m_Views, [](const std::weak_ptr<GtkWebView>& v) { return v.expired(); });
    for (const std::weak_ptr<GtkWebView>& weak : m_Views) {
      if (auto view = weak.lock(); view && !view->destroyed()) view->Follow();
    }
  }

 private:
  // Tries to start GTK once and remembers the outcome. After a failure, later calls return false
  // without another attempt or another log line.
  bool StartGtk() {
    if (m_Tried) return m_Started;
    m_Tried = true;
    // The window is placed by coordinates, which only X11 allows; SDL is on X11 (or XWayland) too.
    gdk_set_allowed_backends("x11");
    // The backend choice above counts only if made before this call opens the display. Unlike
    // gtk_init, gtk_init_check returns false on failure instead of ending the process.
    m_Started = gtk_init_check(nullptr, nullptr);
    if (!m_Started) Log::Error("Web view: GTK cannot start (no X11 display)");
    return m_Started;
  }

  WebViewHost m_Host;
  std::vector<std::weak_ptr<GtkWebView>> m_Views;
  bool m_Tried = false;
  bool m_Started = false;
};

}  // namespace

#ifdef TAMBLOR_WEBKIT_LINKED_IN
std::unique_ptr<WebViews> MakeGtkWebViews(WebViewHost host) { return std::make_unique<GtkWebViews>(std::move(host)); }
#endif

}  // namespace engine

// The one entry of this module (loaded by GtkWebViewLoader.cpp); the caller owns the result.
extern "C" [[gnu::visibility("default")]] engine::WebViews* TamblorMakeGtkWebViews(const engine::WebViewHost* host) {
  return new engine::GtkWebViews(*host);
}
