// Built when WebKitGTK is not installed: no real web view.
#include "engine/desktop/GtkWebView.h"

namespace engine {

std::unique_ptr<WebViews> MakeGtkWebViews(WebViewHost) { return nullptr; }

}  // namespace engine
