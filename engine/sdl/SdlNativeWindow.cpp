/*
 * Looks up a window's X11 id through SDL's window-manager info query.
 */
#include "engine/sdl/SdlNativeWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace engine {

std::uint64_t X11WindowOf(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL checks this version before filling the struct, so it must be set first.
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
    return static_cast<std::uint64_t>(info.info.x11.window);
#else
  (void)window;
#endif
  return 0;
}

}  // namespace engine
