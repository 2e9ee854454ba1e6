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

// Saves the window's place once a move or a resize has settled, so a crash or a kill later still
// opens the window there, while a drag (dozens of moves a second) writes nothing until it stops.
// Each write replaces the settings file whole (see FileSettings), and only the four keys change.
class WindowPlaceKeeper {
 public:
  static constexpr double kSettleSeconds = 0.75;

  // `settings` outlives the keeper; what they hold now counts as written.
  explicit WindowPlaceKeeper(engine::Settings& settings);

  // The window was moved or resized to `place` at `now` (seconds, any steady clock).
  void Changed(const WindowPlace& place, double now);
  // A place the keeper must not save (maximised, full-screen, minimised): a move pending is dropped.
  void NotOwn();
  // Writes the pending place once it has been still for kSettleSeconds and differs from the one
  // written last. Returns whether it wrote.
  bool Tick(double now);

 private:
  engine::Settings& m_Settings;
  std::optional<WindowPlace> m_Pending;
  double m_ChangedAt = 0;
  std::optional<WindowPlace> m_Written;
};

}  // namespace app
