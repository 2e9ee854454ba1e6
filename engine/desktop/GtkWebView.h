#pragma once
// The desktop web view: WebKitGTK pages in borderless windows placed over the client's window.
// GTK and WebKit stay inside GtkWebView.cpp; a build without WebKitGTK gets MakeGtkWebViews
// returning null, and the client keeps the scripted backend (no page can be shown then).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/Math.h"
#include "engine/services/WebView.h"

namespace engine {

// A rectangle on the screen: pixels, origin at the top left.
struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// Maps a canvas rectangle (canvas pixels, y up) to where it is on the screen now; nullopt while
// the client's window cannot say (it is minimised or not open).
using CanvasToScreen = std::function<std::optional<ScreenRect>(const Rect& canvas)>;

// The client's window the pages belong to: where its canvas is on the screen, and its X11 id.
// A page's window is transient for it and kept above it, moves and resizes with it, and hides
// while it is minimised.
struct WebViewHost {
  CanvasToScreen toScreen;
  std::uint64_t x11Window = 0;  // 0: not on X11; the pages are then only asked to stay on top
};

// GTK is started with the first view; without a display Create gives null with a log line. The
// GTK main loop is iterated (without blocking) once per frame by WebViews::Poll.
// The backend lives in libtamblor_webkit.so, loaded at the first Create: found beside the program,
// else where the build put it. A program using this must export its symbols to the module
// (CMake: ENABLE_EXPORTS). Without the module Create gives null with a log line.
std::unique_ptr<WebViews> MakeGtkWebViews(WebViewHost host);

}  // namespace engine
