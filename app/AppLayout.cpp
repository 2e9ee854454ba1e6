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

std::optional<int> ReadInt(const engine::Settings& settings, const char* key) {
  const std::optional<std::string> text = settings.GetString(key);
  if (!text || text->empty()) return std::nullopt;
  int value = 0;
  const char* end = text->data() + text->size();
  const auto [at, ec] = std::from_chars(text->data(), end, value);
  if (ec != std::errc{} || at != end) return std::nullopt;
  return value;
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

LayoutChoice ChosenLayout(std::optional<LayoutChoice> flag, const engine::Settings& settings) {
  if (flag) return *flag;
  if (const std::optional<std::string> saved = settings.GetString(kLayoutKey)) {
    if (const std::optional<LayoutChoice> choice = ParseLayoutChoice(*saved)) return *choice;
  }
  return LayoutChoice::Auto;
}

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
  const std::optional<int> x = ReadInt(settings, kXKey), y = ReadInt(settings, kYKey);
  const std::optional<int> w = ReadInt(settings, kWidthKey), h = ReadInt(settings, kHeightKey);
  // A remembered place counts only while the whole window is on a screen: a monitor unplugged
  // since must not open the window where nobody sees it.
  if (x && y && w && h && *w >= 200 && *h >= 200) {
    for (const WindowPlace& s : screens) {
      if (*x >= s.x && *y >= s.y && *x + *w <= s.x + s.width && *y + *h <= s.y + s.height) return {*x, *y, *w, *h};
    }
  }
  const WindowPlace screen = screens.empty() ? WindowPlace{0, 0, 1280, 1024} : screens.front();
  const engine::Vec2 canvas = Canvas(kind);
  const float aspect = canvas.x / canvas.y;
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

}  // namespace app
