#include "app/App.h"

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string_view>
#include <vector>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "app/AppIcon.h"
#include "app/AppLayout.h"
#include "app/Automation.h"
#include "app/Config.h"
#include "app/DataDirLock.h"
#include "app/Fonts.h"
#include "app/FrameSignature.h"
#include "app/Input.h"
#include "app/Renderer.h"
#include "app/RoomEntry.h"
#include "art/Art.h"
#include "engine/Engine.h"
#include "engine/desktop/CurlHttp.h"
#include "engine/desktop/GtkWebView.h"
#include "engine/desktop/SecretCredentialStore.h"
#include "engine/sdl/SdlAudioOut.h"
#include "engine/sdl/SdlClipboard.h"
#include "engine/sdl/SdlNativeWindow.h"
#include "engine/services/PrivateFiles.h"
#include "engine/Log.h"
#include "engine/components/Layout.h"
#include "engine/components/Selectable.h"
#include "scenes/Scenes.h"
#include "tamblor/Version.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::nanoseconds kFramePeriod{16'666'667};
constexpr double kMaxDelta = 0.25;  // a stall (debugger, suspend) is not replayed as one huge step

volatile std::sig_atomic_t g_StopSignal = 0;
extern "C" void OnStopSignal(int) { g_StopSignal = 1; }

void InstallStopSignals() {
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGINT, &sa, nullptr);
  ::sigaction(SIGTERM, &sa, nullptr);
}

// Tests only: loopback addresses the link check is to treat as another machine, so the refusal
// of plain ws can be shown without sending anything off this machine.
std::vector<std::string> TestRemoteHosts() {
  std::vector<std::string> hosts;
  const char* env = std::getenv("TAMBLOR_TEST_REMOTE_HOSTS");
  std::string_view rest = env ? env : "";
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    if (std::string_view host = rest.substr(0, comma); !host.empty()) hosts.emplace_back(host);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return hosts;
}

int Fail(const std::string& message) {
  engine::Log::Error(message);
  return 1;
}

// A smaller copy with linear filtering (documentation screenshots at half size).
SurfacePtr ScaledCopy(SDL_Surface* source, int width, int height) {
  SurfacePtr scaled(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, source->format->format));
  if (!scaled || SDL_SoftStretchLinear(source, nullptr, scaled.get(), nullptr) != 0) return nullptr;
  return scaled;
}

// A script failure is one plain line on stderr (what a person or CI reads) and an error line in
// the log file.
void ReportScriptFailure(const std::string& line) {
  std::cerr << line << std::endl;
  engine::Log::SetEchoToStderr(false);
  engine::Log::Error(line);
  engine::Log::SetEchoToStderr(true);
}

// The window, its renderer and the scene renderer on it, torn down in the right order.
class Window {
 public:
  ~Window() {
    m_Scene.reset();
    if (m_Renderer) SDL_DestroyRenderer(m_Renderer);
    if (m_Window) SDL_DestroyWindow(m_Window);
    if (m_VideoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  // Opens where `settings` remember, or sized to the screen for the layout `choice` picks there.
  std::string Open(FontCache& fonts, LayoutChoice choice, const engine::Settings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      return std::string("cannot open a window (") + SDL_GetError() + "); use --headless where there is no display";
    }
    m_VideoUp = true;
    // With no display SDL falls back to drivers that show nothing: a window nobody sees is a
    // failure unless such a driver was asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
      return "cannot open a window: no display found (DISPLAY or WAYLAND_DISPLAY); use --headless to run "
             "without one";
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    std::vector<WindowPlace> screens;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
      SDL_Rect usable{};
      if (SDL_GetDisplayUsableBounds(i, &usable) == 0) screens.push_back({usable.x, usable.y, usable.w, usable.h});
    }
    if (screens.empty()) screens.push_back({0, 0, 1280, 1024});
    const WindowPlace place =
        FirstWindowPlace(settings, LayoutFor(choice, screens.front().width, screens.front().height), screens);
    m_Kind = LayoutFor(choice, place.width, place.height);
    m_Window = SDL_CreateWindow("Tamblor", place.x, place.y, place.width, place.height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_Window) return std::string("cannot open a window: ") + SDL_GetError();
    if (SurfacePtr icon = ToSurface(DrawAppIcon(128))) SDL_SetWindowIcon(m_Window, icon.get());
    m_Renderer = SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!m_Renderer) m_Renderer = SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_Renderer) return std::string("cannot draw in the window: ") + SDL_GetError();
    // Set after the renderer: a GL renderer may make the X11 window again, which loses the size
    // hints.
    UseLayout(m_Kind);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(m_Renderer, &info);
    engine::Log::Debug(std::string("Window on video driver ") + SDL_GetCurrentVideoDriver() + ", renderer " +
                       (info.name ? info.name : "?"));
    SDL_StopTextInput();  // on by default; only a focused input field wants it
    m_Scene = std::make_unique<Renderer>(m_Renderer, fonts);
    return {};
  }

  engine::LayoutKind layout() const { return m_Kind; }

  // The canvas of `kind`, letterboxed (mouse coordinates come in canvas units too), and its
  // smallest legible window: a third of the canvas.
  void UseLayout(engine::LayoutKind kind) {
    m_Kind = kind;
    const WindowPlace least = MinimumWindow(kind);
    SDL_SetWindowMinimumSize(m_Window, least.width, least.height);
    m_Canvas = kind == engine::LayoutKind::Wide ? engine::Vec2{engine::kWideCanvasWidth, engine::kWideCanvasHeight}
                                                : engine::Vec2{engine::kCanvasWidth, engine::kCanvasHeight};
    SDL_RenderSetLogicalSize(m_Renderer, static_cast<int>(m_Canvas.x), static_cast<int>(m_Canvas.y));
  }

  WindowPlace place() const {
    WindowPlace p;
    SDL_GetWindowPosition(m_Window, &p.x, &p.y);
    SDL_GetWindowSize(m_Window, &p.width, &p.height);
    return p;
  }
  // Not worth remembering while maximised, full-screen or minimised: the next start would open so.
  bool placeIsOwn() const {
    return !(SDL_GetWindowFlags(m_Window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED));
  }

  void Draw(const engine::SceneManager& scenes) {
    m_Scene->Render(scenes);
    SDL_RenderPresent(m_Renderer);
  }

  // Tells the input method where the field being typed in is, so its candidate list sits by it.
  void SetTextInputArea(const engine::SceneObject& field) const {
    const auto corners = field.WorldCorners();
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // window pixels; canvas y grows upwards
    SDL_RenderLogicalToWindow(m_Renderer, corners[0].x, m_Canvas.y - corners[2].y, &x0, &y0);
    SDL_RenderLogicalToWindow(m_Renderer, corners[2].x, m_Canvas.y - corners[0].y, &x1, &y1);
    SDL_Rect area{x0, y0, x1 - x0, y1 - y0};
    SDL_SetTextInputRect(&area);
  }

  // Where a canvas rectangle is on the screen, for the web view's own window laid over ours.
  std::optional<engine::ScreenRect> CanvasToScreen(const engine::Rect& r) const {
    if (SDL_GetWindowFlags(m_Window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return std::nullopt;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0, wx = 0, wy = 0;
    SDL_RenderLogicalToWindow(m_Renderer, r.x, m_Canvas.y - r.yMax(), &x0, &y0);
    SDL_RenderLogicalToWindow(m_Renderer, r.xMax(), m_Canvas.y - r.y, &x1, &y1);
    SDL_GetWindowPosition(m_Window, &wx, &wy);
    return engine::ScreenRect{wx + x0, wy + y0, x1 - x0, y1 - y0};
  }

  SDL_Window* sdl() const { return m_Window; }

  // A finger position (0..1 of the window) in canvas pixels.
  engine::Vec2 FingerPosition(float fx, float fy) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_Window, &w, &h);
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(m_Renderer, static_cast<int>(fx * w), static_cast<int>(fy * h), &lx, &ly);
    return LogicalToCanvas(lx, ly, m_Canvas.y);
  }

 private:
  bool m_VideoUp = false;
  SDL_Window* m_Window = nullptr;
  SDL_Renderer* m_Renderer = nullptr;
  std::unique_ptr<Renderer> m_Scene;
  engine::LayoutKind m_Kind = engine::LayoutKind::Tall;
  engine::Vec2 m_Canvas{engine::kCanvasWidth, engine::kCanvasHeight};
};

struct Pumped {
  bool open = true;  // false when the window was closed
  bool any = false;  // some event came: input, a resize, an expose
};

// Lays the scenes out again when the layout to show changed (the window was resized across
// square, or a screen without a wide table came or went), keeping every object and its state.
void ShowLayout(engine::Engine& engine, Window* window, engine::LayoutKind wanted) {
  const engine::LayoutKind shown = engine::ShownLayout(engine, wanted);
  if (shown == engine.layout() && (!window || window->layout() == shown)) return;
  if (window) window->UseLayout(shown);
  engine::SwitchLayout(engine, shown);
  engine::Log::Debug(std::string("Layout: ") + (shown == engine::LayoutKind::Wide ? "wide" : "tall"));
}

double Seconds(Clock::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); }

// Hands the window's events to the engine. A resize says which layout the window's shape wants;
// a move or a resize is the place to keep once it settles.
Pumped PumpEvents(engine::Engine& engine, Window& window, LayoutChoice choice, engine::LayoutKind& wanted,
                  WindowPlaceKeeper& keeper) {
  Pumped pumped;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    pumped.any = true;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      wanted = LayoutFor(choice, e.window.data1, e.window.data2);
      ShowLayout(engine, &window, wanted);
    }
    if (e.type == SDL_WINDOWEVENT) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
          if (window.placeIsOwn()) keeper.Changed(window.place(), Seconds(Clock::now()));
          else keeper.NotOwn();
          break;
        default: break;
      }
    }
    if (HandleEvent(e, engine, [&](float fx, float fy) { return window.FingerPosition(fx, fy); }) ==
        EventResult::Quit) {
      pumped.open = false;
      return pumped;
    }
  }
  return pumped;
}

}  // namespace

int Run(const Options& options) {
  // The desktop matches the window to its menu entry by this class (X11) or app id (Wayland).
  // SDL reads it from the environment when video starts; set here, before any thread runs, and
  // left alone when the user set it.
  ::setenv("SDL_VIDEO_X11_WMCLASS", tamblor::kAppId, 0);
  ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", tamblor::kAppId, 0);
  const std::string dataDir = options.dataDir ? *options.dataDir : DefaultDataDir();
  if (dataDir.empty()) return Fail("No data directory: set HOME or XDG_DATA_HOME, or pass --data-dir");
  std::error_code ec;
  if (!engine::CreatePrivateDirectories(dataDir, ec)) return Fail("Cannot make the data directory " + dataDir);
  const bool tightened = TightenDataDir(dataDir);

  // Before anything is opened or written: a second client on this directory touches nothing.
  std::string lockError;
  const std::optional<DataDirLock> lock = DataDirLock::Acquire(dataDir, lockError);
  if (!lock) {
    std::cerr << "tamblor: " << lockError << std::endl;
    if (!options.headless && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Tamblor", DataDirLock::InUseText(dataDir).c_str(), nullptr);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    return 1;
  }

  const std::string logFile = options.logFile ? *options.logFile : dataDir + "/tamblor.log";
  if (!engine::Log::OpenFile(logFile)) engine::Log::Error("Cannot open the log file " + logFile);
  engine::Log::Debug(std::string("Tamblor ") + tamblor::kVersion + " starting; data in " + dataDir);
  if (tightened) engine::Log::Debug("Data directory " + dataDir + " narrowed to owner-only (0700)");

  std::optional<ParsedScript> script;
  if (options.script) {
    script = LoadScript(*options.script);
    if (!script->ok()) {
      ReportScriptFailure(script->error);
      engine::Log::CloseFile();
      return 1;
    }
  }
  // 0: no limit. Listing the objects alone looks at the first frame.
  const long frameLimit = options.frames ? *options.frames : (options.listObjects && !script) ? 1 : 0;

  Config config = LoadConfig(dataDir + "/config.json");
  ApplyOverrides(config, options.config);
  config.remoteForTest = TestRemoteHosts();
  LogConfig(config);

  std::string fontError;
  const std::optional<FontFiles> fontFiles = FindFonts(fontError);
  if (!fontFiles) return Fail("Cannot start: " + fontError);
  FontCache fonts(*fontFiles);

  bool quitRequested = false;
  auto platform = std::make_unique<engine::DesktopPlatform>(tamblor::kVersion);
  platform->onQuit = [&quitRequested] { quitRequested = true; };
  platform->onKeepAwake = [](bool keepAwake) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (keepAwake) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
  };
  engine::Services services;
  services.settings = std::make_unique<engine::FileSettings>(dataDir + "/settings.json");
  services.platform = std::move(platform);
  services.http = std::make_unique<engine::CurlHttp>();
  services.credentials = std::make_unique<engine::SecretCredentialStore>();
  // Headless runs have no one listening: no audio device is opened.
  if (!options.headless) services.audio = std::make_unique<engine::SdlAudioOut>();
  // The system clipboard needs the window's video part; headless runs keep their own.
  if (!options.headless) services.clipboard = std::make_unique<engine::SdlClipboard>();
  services.textMetrics = std::make_unique<FontMetrics>(fonts);

  const LayoutChoice layoutChoice = ChosenLayout(options.layout, *services.settings);
  // Without a window there is no shape to go by: auto is the portrait layout.
  engine::LayoutKind wantedLayout = LayoutFor(layoutChoice, 0, 0);
  std::unique_ptr<Window> window;
  if (!options.headless) {
    window = std::make_unique<Window>();
    if (std::string error = window->Open(fonts, layoutChoice, *services.settings); !error.empty()) {
      return Fail("Cannot start: " + error);
    }
    wantedLayout = window->layout();
    // Headless runs keep the scripted web view.
    engine::WebViewHost host{[&window](const engine::Rect& r) { return window->CanvasToScreen(r); },
                             engine::X11WindowOf(window->sdl())};
    if (auto webViews = engine::MakeGtkWebViews(std::move(host)))
      services.webViews = std::move(webViews);
  } else {
    InstallStopSignals();
  }

  engine::Engine engine(std::move(services));
  const auto artStart = Clock::now();
  art::RegisterAll(engine.sprites());
  const auto artMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - artStart).count();
  engine::Log::Debug("Art drawn: " + std::to_string(engine.sprites().size()) + " sprites in " +
                     std::to_string(artMs) + " ms");
  scenes::RegisterAll(engine.scenes(), config, dataDir);
  engine.scenes().LoadSceneNow(scenes::kStartScene);
  ShowLayout(engine, window.get(), wantedLayout);

  std::unique_ptr<ScriptRunner> runner;
  if (script) {
    runner = std::make_unique<ScriptRunner>(engine, std::move(script->steps), [&](const std::string& file, int width,
                                                                                    int height) {
      SurfacePtr shot = RenderOffscreen(engine.scenes(), fonts);
      std::string error;
      if (!shot) return std::string("nothing drawn");
      if (width > 0 && height > 0) {
        shot = ScaledCopy(shot.get(), width, height);
        if (!shot) return std::string("cannot scale the frame: ") + SDL_GetError();
      }
      if (!SavePng(shot.get(), file, error)) return error.empty() ? std::string("cannot write the PNG") : error;
      return std::string();
    });
  }

  std::optional<AutoRoomEntry> autoSeat;
  if (options.room) autoSeat.emplace(*options.room);

  bool quitNotified = false;
  auto notifyQuit = [&] {
    if (quitNotified) return;
    quitNotified = true;  // before the call: a quit handler may ask to quit again
    engine.ApplicationQuit();
  };

  bool textInput = false;
  const engine::InputField* textArea = nullptr;  // the field the input method was last placed by
  long frame = 0;
  // The window shows the last frame drawn until something changes: a still screen costs the frame
  // logic only, not a full redraw sixty times a second.
  long framesDrawn = 0;
  std::uint64_t drawnSignature = 0;
  Clock::time_point last = Clock::now();
  Clock::time_point next = last;
  std::optional<WindowPlaceKeeper> placeKeeper;
  if (window) placeKeeper.emplace(engine.settings());
  while (true) {
    Pumped pumped;
    if (window) {
      pumped = PumpEvents(engine, *window, layoutChoice, wantedLayout, *placeKeeper);
      placeKeeper->Tick(Seconds(Clock::now()));
    }
    if (!pumped.open) {
      notifyQuit();
      break;
    }
    if (g_StopSignal) {
      engine::Log::Debug("Stopping on a signal");
      notifyQuit();
      break;
    }
    const Clock::time_point now = Clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    if (frame == 0) dt = std::chrono::duration<double>(kFramePeriod).count();
    last = now;
    engine.Step(std::clamp(dt, 0.0, kMaxDelta));
    ShowLayout(engine, window.get(), wantedLayout);  // the step may have brought another screen
    ++frame;
    if (autoSeat) autoSeat->Tick(engine.scenes());
    if (runner) {
      runner->Tick();
      if (runner->finished()) break;
    }

    if (window) {
      engine::InputField* typingIn = engine.input().focused();
      const bool wantText = typingIn != nullptr;
      if (typingIn && typingIn != textArea) window->SetTextInputArea(typingIn->object());
      textArea = typingIn;
      if (wantText != textInput) {
        textInput = wantText;
        if (wantText) SDL_StartTextInput();
        else SDL_StopTextInput();
      }
      const std::uint64_t signature = FrameSignature(engine.scenes());
      if (framesDrawn == 0 || pumped.any || signature != drawnSignature) {
        window->Draw(engine.scenes());
        drawnSignature = signature;
        ++framesDrawn;
      }
    }
    if (quitRequested || (frameLimit > 0 && frame >= frameLimit)) break;

    // A steady 60 frames a second; after a long stall start afresh rather than rush to catch up.
    next += kFramePeriod;
    const Clock::time_point after = Clock::now();
    if (next + kFramePeriod < after) next = after;
    else std::this_thread::sleep_until(next);
  }

  if (window) {
    engine::Log::Debug("Frames: " + std::to_string(frame) + " run, " + std::to_string(framesDrawn) + " drawn");
  }
  int status = 0;
  if (runner) {
    runner->ApplicationEnded();  // a no-op when the script already ended
    if (runner->state() == ScriptRunner::State::Failed) ReportScriptFailure(runner->failure());
    status = runner->exitStatus();
  }
  if (options.listObjects) std::cout << DescribeScenes(engine.scenes()) << std::flush;
  if (options.screenshot) {
    SurfacePtr shot = RenderOffscreen(engine.scenes(), fonts);
    std::string error;
    if (!shot || !SavePng(shot.get(), *options.screenshot, error)) {
      engine::Log::Error("Screenshot failed: " + (error.empty() ? std::string("nothing drawn") : error));
      status = 1;
    } else {
      engine::Log::Debug("Screenshot saved to " + *options.screenshot);
    }
  }
  notifyQuit();
  if (window && window->placeIsOwn()) RememberWindowPlace(engine.settings(), window->place());
  window.reset();
  engine::Log::CloseFile();
  return status;
}

}  // namespace app
