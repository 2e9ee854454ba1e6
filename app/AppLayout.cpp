/*
 * Chooses between the tall and the wide canvas and works out where the window opens. At the start
 * a saved place is used if it still fits a screen, otherwise a centred one is computed from the
 * first screen. While the window runs, WindowPlaceKeeper collects its moves and resizes and writes
 * the last one to the settings after a quiet spell. Places are stored as four decimal texts, and
 * reading accepts them only as a complete set.
 */
#include "app/AppLayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace app {

namespace {

constexpr const char* kLayoutKey = "layout";
constexpr const char* kXKey = "windowX";
constexpr const char* kYKey = "windowY";
constexpr const char* kWidthKey = "windowWidth";
constexpr const char* kHeightKey = "windowHeight";

// The whole text must be one number: "12px" stops from_chars before the end, and a value too large
// for int sets ec, so both count as not set.
std::optional<int> ReadInt(const engine::Settings& settings, const char* key) {
  const std::optional<std::string> text = settings.GetString(key);
  if (!text || text->empty()) return std::nullopt;
  int value = 0;
  const char* end = text->data() + text->size();
  const auto [at, ec] = std::from_chars(text->data(), end, value);
  if (ec != std::errc{} || at != end) return std::nullopt;
  return value;
}

std::optional<WindowPlace> SavedPlace(const engine::Settings& settings) {
  const std::optional<int> x = ReadInt(settings, kXKey), y = ReadInt(settings, kYKey);
  const std::optional<int> w = ReadInt(settings, kWidthKey), h = ReadInt(settings, kHeightKey);
  if (!x || !y || !w || !h) return std::nullopt;
  return WindowPlace{*x, *y, *w, *h};
}

engine::Vec2 Canvas(engine::LayoutKind kind) {
  return kind == engine::LayoutKind::Wide ? engine::Vec2{engine::kWideCanvasWidth, engine::kWideCanvasHeight}
                                          : engine::Vec2{engine::kCanvasWidth, engine::kCanvasHeight};
}

}  // namespace

std::optional<LayoutChoice> ParseLayoutChoice(std::string_view text) {
  if (text == "auto") return LayoutChoice::Auto;
  if (text == "tall") return LayoutChoice::Tall;
  if (text == "wide") return LayoutChoice::Wide;
  return std::nullopt;
}

// The flag wins over the saved setting; a saved text that is not one of the three words falls
// through to Auto.
LayoutChoice ChosenLayout(std::optional<LayoutChoice> flag, const engine::Settings& settings) {
  if (flag) return *flag;
  if (const std::optional<std::string> saved = settings.GetString(kLayoutKey)) {
    if (const std::optional<LayoutChoice> choice = ParseLayoutChoice(*saved)) return *choice;
  }
  return LayoutChoice::Auto;
}

// Under Auto a square counts as tall, and so does the 0 by 0 that a run without a window passes.
engine::LayoutKind LayoutFor(LayoutChoice choice, int width, int height) {
  switch (choice) {
    case LayoutChoice::Tall: return engine::LayoutKind::Tall;
    case LayoutChoice::Wide: return engine::LayoutKind::Wide;
    case LayoutChoice::Auto: break;
  }
  return width > height ? engine::LayoutKind::Wide : engine::LayoutKind::Tall;
}

WindowPlace MinimumWindow(engine::LayoutKind kind) {
  const engine::Vec2 canvas = Canvas(kind);
  return {0, 0, static_cast<int>(canvas.x / 3), static_cast<int>(canvas.y / 3)};
}

WindowPlace FirstWindowPlace(const engine::Settings& settings, engine::LayoutKind kind,
                             const std::vector<WindowPlace>& screens) {
  // A remembered place counts only while the whole window is on a screen: a monitor unplugged
  // since must not open the window where nobody sees it.
  if (const std::optional<WindowPlace> saved = SavedPlace(settings); saved && saved->width >= 200 && saved->height >= 200) {
    const WindowPlace& p = *saved;
    for (const WindowPlace& s : screens) {
      // Shared edges are allowed, but a window spanning two screens fits neither and is placed
      // afresh.
      if (p.x >= s.x && p.y >= s.y && p.x + p.width <= s.x + s.width && p.y + p.height <= s.y + s.height) return p;
    }
  }
  const WindowPlace screen = screens.empty() ? WindowPlace{0, 0, 1280, 1024} : screens.front();
  const engine::Vec2 canvas = Canvas(kind);
  const float aspect = canvas.x / canvas.y;
  // Height leads, and width takes over when it would pass 95% of the screen. On 1280x1024 with an
  // aspect of 2, height 819 asks for width 1638; the limit is 1216, so the result is 1216x608.
  float height = std::round(static_cast<float>(screen.height) * 0.8f);
  float width = std::round(height * aspect);
  if (const float most = static_cast<float>(screen.width) * 0.95f; width > most) {
    width = std::round(most);
    height = std::round(width / aspect);
  }
  const WindowPlace least = MinimumWindow(kind);
  const int wi = std::max(least.width, static_cast<int>(width));
  const int hi = std::max(least.height, static_cast<int>(height));
  return {screen.x + (screen.width - wi) / 2, screen.y + (screen.height - hi) / 2, wi, hi};
}

void RememberWindowPlace(engine::Settings& settings, const WindowPlace& place) {
  settings.SetString(kXKey, std::to_string(place.x));
  settings.SetString(kYKey, std::to_string(place.y));
  settings.SetString(kWidthKey, std::to_string(place.width));
  settings.SetString(kHeightKey, std::to_string(place.height));
}

// Starting from the saved place keeps a window that opens there from writing the same numbers
// again.
WindowPlaceKeeper::WindowPlaceKeeper(engine::Settings& settings)
    : m_Settings(settings), m_Written(SavedPlace(settings)) {}

// Each change restarts the wait, so a long drag is written once, where it ends.
void WindowPlaceKeeper::Changed(const WindowPlace& place, double now) {
  m_Pending = place;
  m_ChangedAt = now;
}

// Drops a change still waiting, so a size reported just before maximising is not saved.
void WindowPlaceKeeper::NotOwn() { m_Pending.reset(); }

bool WindowPlaceKeeper::Tick(double now) {
  if (!m_Pending || now - m_ChangedAt < kSettleSeconds) return false;
  const WindowPlace place = *m_Pending;
  m_Pending.reset();
  // A window moved away and back before settling costs no write.
  if (m_Written == place) return false;
  RememberWindowPlace(m_Settings, place);
  m_Written = place;
  return true;
}

}  // namespace app
