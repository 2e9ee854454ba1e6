// The WebKitGTK backend, built as a module of its own (libtamblor_webkit.so) that the client loads
// when it first shows a page, so that GTK, WebKit and what they pull in are not mapped before.
// Its engine symbols (the log, the WebView base) come from the program that loads it. Sanitizer
// builds link it into the program instead (see CMakeLists.txt).
#include "engine/desktop/GtkWebView.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/services/Http.h"

namespace engine {

namespace {

// Bounded so that a busy page cannot hold up the client's frame.
constexpr int kMaxIterationsPerFrame = 200;

class GtkWebView;

struct ScriptCall {
  std::weak_ptr<WebView> view;
  int id = 0;
};

class GtkWebView : public WebView {
 public:
  GtkWebView(const Rect& frame, const CanvasToScreen& toScreen) : WebView(frame), m_ToScreen(toScreen) {
    // An ephemeral context: nothing the payment page stores (cookies, cache) reaches the disk.
    m_Context = webkit_web_context_new_ephemeral();
    WebKitWebsiteDataManager* data = webkit_web_context_get_website_data_manager(m_Context);
    webkit_website_data_manager_set_tls_errors_policy(data, WEBKIT_TLS_ERRORS_POLICY_FAIL);
    m_View = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(m_Context));
    m_Cancel = g_cancellable_new();

    m_Window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_decorated(GTK_WINDOW(m_Window), FALSE);
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(m_Window), TRUE);
    gtk_window_set_keep_above(GTK_WINDOW(m_Window), TRUE);
    gtk_window_set_title(GTK_WINDOW(m_Window), "Tamblor");
    gtk_container_add(GTK_CONTAINER(m_Window), GTK_WIDGET(m_View));

    g_signal_connect(m_View, "decide-policy", G_CALLBACK(&GtkWebView::OnDecidePolicy), this);
    g_signal_connect(m_View, "load-changed", G_CALLBACK(&GtkWebView::OnLoadChanged), this);
    g_signal_connect(m_View, "close", G_CALLBACK(&GtkWebView::OnClose), this);
    g_signal_connect(m_View, "create", G_CALLBACK(&GtkWebView::OnCreate), this);
    g_signal_connect(m_Window, "delete-event", G_CALLBACK(&GtkWebView::OnDeleteEvent), this);
    Place();
  }

  ~GtkWebView() override {
    if (!destroyed()) DoDestroy();
  }

  // Follows the client's window when it moves or is resized.
  void Place() {
    if (!m_Window) return;
    const std::optional<ScreenRect> at = m_ToScreen ? m_ToScreen(frame()) : std::nullopt;
    if (!at || at->width <= 0 || at->height <= 0 || *at == m_Placed) return;
    m_Placed = *at;
    gtk_window_move(GTK_WINDOW(m_Window), at->x, at->y);
    gtk_window_resize(GTK_WINDOW(m_Window), at->width, at->height);
    gtk_widget_set_size_request(GTK_WIDGET(m_View), at->width, at->height);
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
    gtk_widget_show_all(m_Window);
  }

  void DoEvaluateJavaScript(int id, const std::string& script) override {
    auto* call = new ScriptCall{weak_from_this(), id};
    webkit_web_view_evaluate_javascript(m_View, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        m_Cancel, &GtkWebView::OnScriptDone, call);
  }

  void DoCleanCache() override {
    WebKitWebsiteDataManager* data = webkit_web_view_get_website_data_manager(m_View);
    const auto types = static_cast<WebKitWebsiteDataTypes>(WEBKIT_WEBSITE_DATA_MEMORY_CACHE | WEBKIT_WEBSITE_DATA_DISK_CACHE |
                                                           WEBKIT_WEBSITE_DATA_COOKIES | WEBKIT_WEBSITE_DATA_LOCAL_STORAGE |
                                                           WEBKIT_WEBSITE_DATA_SESSION_STORAGE);
    webkit_website_data_manager_clear(data, types, 0, nullptr, nullptr, nullptr);
  }

  void DoDestroy() override {
    g_cancellable_cancel(m_Cancel);
    g_signal_handlers_disconnect_by_data(m_View, this);
    g_signal_handlers_disconnect_by_data(m_Window, this);
    gtk_widget_destroy(m_Window);  // takes the web view with it
    m_Window = nullptr;
    m_View = nullptr;
    g_object_unref(m_Cancel);
    m_Cancel = nullptr;
    g_object_unref(m_Context);
    m_Context = nullptr;
  }

  void DoSetFrame(const Rect&) override { Place(); }

 private:
  static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer data) {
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
    return TRUE;
  }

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

  static GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

  static gboolean OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<GtkWebView*>(data)->PostCloseRequest();
    return TRUE;  // closed by the client once it agrees
  }

  static void OnSchemeRequest(WebKitURISchemeRequest* request, gpointer) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED, "not loadable");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
  }

  static void OnScriptDone(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<ScriptCall> call(static_cast<ScriptCall*>(data));
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    std::string code = "0", text;
    if (error) {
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

  CanvasToScreen m_ToScreen;
  WebKitWebContext* m_Context = nullptr;
  WebKitWebView* m_View = nullptr;
  GtkWidget* m_Window = nullptr;
  GCancellable* m_Cancel = nullptr;
  ScreenRect m_Placed{};
};

class GtkWebViews : public WebViews {
 public:
  explicit GtkWebViews(CanvasToScreen toScreen) : m_ToScreen(std::move(toScreen)) {}

 protected:
  std::shared_ptr<WebView> DoCreate(const Rect& frame) override {
    if (!StartGtk()) return nullptr;
    auto view = std::make_shared<GtkWebView>(frame, m_ToScreen);
    std::erase_if(m_Views, [](const std::weak_ptr<GtkWebView>& v) { return v.expired(); });
    m_Views.push_back(view);
    return view;
  }

  void Pump() override {
    if (!m_Started) return;
    for (int i = 0; i < kMaxIterationsPerFrame && gtk_events_pending(); ++i) gtk_main_iteration_do(FALSE);
    for (const std::weak_ptr<GtkWebView>& weak : m_Views) {
      if (auto view = weak.lock(); view && !view->destroyed()) view->Place();
    }
  }

 private:
  bool StartGtk() {
    if (m_Tried) return m_Started;
    m_Tried = true;
    // The window is placed by coordinates, which only X11 allows; SDL is on X11 (or XWayland) too.
    gdk_set_allowed_backends("x11");
    m_Started = gtk_init_check(nullptr, nullptr);
    if (!m_Started) Log::Error("Web view: GTK cannot start (no X11 display)");
    return m_Started;
  }

  CanvasToScreen m_ToScreen;
  std::vector<std::weak_ptr<GtkWebView>> m_Views;
  bool m_Tried = false;
  bool m_Started = false;
};

}  // namespace

#ifdef TAMBLOR_WEBKIT_LINKED_IN
std::unique_ptr<WebViews> MakeGtkWebViews(CanvasToScreen toScreen) {
  return std::make_unique<GtkWebViews>(std::move(toScreen));
}
#endif

}  // namespace engine

// The one entry of this module (loaded by GtkWebViewLoader.cpp); the caller owns the result.
extern "C" [[gnu::visibility("default")]] engine::WebViews* TamblorMakeGtkWebViews(const engine::CanvasToScreen* toScreen) {
  return new engine::GtkWebViews(*toScreen);
}
