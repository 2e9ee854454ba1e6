#pragma once
// The display system's own handle of an SDL window, for a toolkit window that must stay with it
// (the web view's). Kept apart so that the X11 headers SDL pulls in for it reach one file only.

#include <cstdint>

struct SDL_Window;

namespace engine {

// The window's X11 id; 0 when SDL does not run it on X11.
std::uint64_t X11WindowOf(SDL_Window* window);

}  // namespace engine
