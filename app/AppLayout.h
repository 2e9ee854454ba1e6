#pragma once
// Which layout the client shows (the portrait one or the landscape one) and where its window
// opens: the choice from the command line or the settings, the window's aspect under "auto", and
// the window's remembered place.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/services/Settings.h"

namespace app {

enum class LayoutChoice { Auto, Tall, Wide };

// "auto", "tall" or "wide".
std::optional<LayoutChoice> ParseLayoutChoice(std::string_view text);

// The command line's choice, else the setting's (`layout`), else auto. A setting of another value
// is left in the file and read as auto.
LayoutChoice ChosenLayout(std::optional<LayoutChoice> flag, const engine::Settings& settings);

// The layout for a window (or a screen) of that size: wider than tall is wide, unless forced.
engine::LayoutKind LayoutFor(LayoutChoice choice, int width, int height);

// A window's place on the desktop, in screen pixels.
struct WindowPlace {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const WindowPlace&) const = default;
};

// The smallest window a layout stays legible in: a third of its canvas.
WindowPlace MinimumWindow(engine::LayoutKind kind);

// Where the window opens, given the usable areas of the screens (the first is the main one): the
// remembered place while it lies whole on one of them, else centred on the main screen at about
// 80 % of its height with the aspect of `kind`, narrowed to fit its width.
WindowPlace FirstWindowPlace(const engine::Settings& settings, engine::LayoutKind kind,
                             const std::vector<WindowPlace>& screens);

// Keeps the window's place for the next start (`windowX`, `windowY`, `windowWidth`, `windowHeight`).
void RememberWindowPlace(engine::Settings& settings, const WindowPlace& place);

}  // namespace app
