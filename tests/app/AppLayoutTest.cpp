// Which layout the client shows and where its window opens.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/AppLayout.h"
#include "app/Options.h"

using app::LayoutChoice;
using app::WindowPlace;
using engine::LayoutKind;

namespace {

TEST(AppLayout, TheFlagBeatsTheSettingWhichBeatsAuto) {
  engine::MemorySettings settings;
  EXPECT_EQ(app::ChosenLayout(std::nullopt, settings), LayoutChoice::Auto);
  settings.SetString("layout", "wide");
  EXPECT_EQ(app::ChosenLayout(std::nullopt, settings), LayoutChoice::Wide);
  EXPECT_EQ(app::ChosenLayout(LayoutChoice::Tall, settings), LayoutChoice::Tall);
  settings.SetString("layout", "sideways");  // not ours to judge: read as auto, left in the file
  EXPECT_EQ(app::ChosenLayout(std::nullopt, settings), LayoutChoice::Auto);
  EXPECT_EQ(settings.GetString("layout"), "sideways");

  EXPECT_EQ(app::ParseOptions({"--layout", "wide"}).options.layout, LayoutChoice::Wide);
  EXPECT_EQ(app::ParseOptions({"--layout=tall"}).options.layout, LayoutChoice::Tall);
  EXPECT_EQ(app::ParseOptions({"--layout", "auto"}).options.layout, LayoutChoice::Auto);
  EXPECT_EQ(app::ParseOptions({"--layout", "Wide"}).error, "option '--layout' needs wide, tall or auto, not 'Wide'");
  EXPECT_EQ(app::ParseOptions({"--layout"}).error, "option '--layout' needs a value");
}

TEST(AppLayout, AutoGoesByTheShapeAndAForcedChoiceDoesNot) {
  const struct {
    LayoutChoice choice;
    int width, height;
    LayoutKind kind;
  } cases[] = {
      {LayoutChoice::Auto, 1280, 720, LayoutKind::Wide}, {LayoutChoice::Auto, 540, 960, LayoutKind::Tall},
      {LayoutChoice::Auto, 800, 800, LayoutKind::Tall},  // square is not wider than tall
      {LayoutChoice::Auto, 0, 0, LayoutKind::Tall},      // no window at all
      {LayoutChoice::Tall, 1920, 1080, LayoutKind::Tall}, {LayoutChoice::Wide, 540, 960, LayoutKind::Wide},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(app::LayoutFor(c.choice, c.width, c.height), c.kind);
  }
}

TEST(AppLayout, TheWindowOpensAtEightyPercentOfTheScreensHeightInTheLayoutsAspect) {
  engine::MemorySettings none;
  const std::vector<WindowPlace> fullHd{{0, 0, 1920, 1050}};
  EXPECT_EQ(app::FirstWindowPlace(none, LayoutKind::Wide, fullHd), (WindowPlace{213, 105, 1493, 840}));
  EXPECT_EQ(app::FirstWindowPlace(none, LayoutKind::Tall, fullHd), (WindowPlace{723, 105, 473, 840}));
  // A narrow main screen: the wide window is narrowed to it, keeping the aspect.
  const std::vector<WindowPlace> narrow{{100, 0, 1000, 1000}, {1100, 0, 3000, 2000}};
  EXPECT_EQ(app::FirstWindowPlace(none, LayoutKind::Wide, narrow), (WindowPlace{125, 233, 950, 534}));
  // Never below the smallest legible window.
  EXPECT_EQ(app::FirstWindowPlace(none, LayoutKind::Wide, {{0, 0, 500, 300}}).height, 360);
}

TEST(AppLayout, TheRememberedPlaceCountsWhileItIsOnTheScreen) {
  engine::MemorySettings settings;
  settings.SetString("theme", "dark");  // someone else's key stays
  app::RememberWindowPlace(settings, {50, 60, 1200, 700});
  EXPECT_EQ(settings.GetString("theme"), "dark");
  const std::vector<WindowPlace> screen{{0, 0, 1920, 1050}};
  EXPECT_EQ(app::FirstWindowPlace(settings, LayoutKind::Tall, screen), (WindowPlace{50, 60, 1200, 700}));
  // On the second screen, left of the main one.
  app::RememberWindowPlace(settings, {-1500, 100, 1200, 700});
  EXPECT_EQ(app::FirstWindowPlace(settings, LayoutKind::Tall, {{0, 0, 1920, 1050}, {-1920, 0, 1920, 1080}}),
            (WindowPlace{-1500, 100, 1200, 700}));
  EXPECT_EQ(app::FirstWindowPlace(settings, LayoutKind::Tall, screen).x, 723) << "that screen is gone";
  app::RememberWindowPlace(settings, {50, 60, 1200, 700});
  // Off a screen that is smaller now (a monitor unplugged), or damaged: opened afresh, never
  // below a third of the canvas.
  EXPECT_EQ(app::FirstWindowPlace(settings, LayoutKind::Tall, {{0, 0, 1024, 768}}), (WindowPlace{332, 64, 360, 640}));
  settings.SetString("windowWidth", "12x");
  EXPECT_EQ(app::FirstWindowPlace(settings, LayoutKind::Wide, screen),
            app::FirstWindowPlace(engine::MemorySettings{}, LayoutKind::Wide, screen));
}

// Settings that count their writes, as the file backend writes the whole file on each change.
class CountedSettings : public engine::MemorySettings {
 public:
  void SetString(const std::string& key, const std::string& value) override {
    if (GetString(key) != value) ++writes;
    MemorySettings::SetString(key, value);
  }
  int writes = 0;
};

// A drag sends a move every frame: nothing is written until the window has been still for a
// moment, then the last place once; a place already written, or one maximised meanwhile, is not
// written again.
TEST(WindowPlaceKeeper, ADragIsWrittenOnceItSettlesAndNeverWhileItRuns) {
  CountedSettings settings;
  app::RememberWindowPlace(settings, {100, 100, 1200, 700});
  settings.writes = 0;
  app::WindowPlaceKeeper keeper(settings);
  double now = 10;
  for (int i = 0; i < 90; ++i, now += 1.0 / 60) {
    keeper.Changed({100 + i, 100 + i / 2, 1200, 700}, now);
    EXPECT_FALSE(keeper.Tick(now));
  }
  const double last = now - 1.0 / 60;
  EXPECT_FALSE(keeper.Tick(last + app::WindowPlaceKeeper::kSettleSeconds - 0.01));
  EXPECT_EQ(settings.writes, 0) << "written while dragging";
  EXPECT_TRUE(keeper.Tick(last + app::WindowPlaceKeeper::kSettleSeconds));
  EXPECT_EQ(app::FirstWindowPlace(settings, LayoutKind::Tall, {{0, 0, 1920, 1080}}), (WindowPlace{189, 144, 1200, 700}));
  EXPECT_EQ(settings.writes, 2) << "only the keys that changed";
  EXPECT_FALSE(keeper.Tick(last + 5)) << "nothing new";

  settings.writes = 0;
  keeper.Changed({300, 100, 900, 700}, 20);  // dragged away and back before it settled
  keeper.Changed({189, 144, 1200, 700}, 20.2);
  EXPECT_FALSE(keeper.Tick(25));
  keeper.Changed({0, 0, 1920, 1080}, 30);  // then maximised
  keeper.NotOwn();
  EXPECT_FALSE(keeper.Tick(35));
  EXPECT_EQ(settings.writes, 0);
}

// The place goes to the settings file while the program runs, replacing it whole: what another
// (newer) version keeps there stays, and a second start opens where the window was left.
TEST(WindowPlaceKeeper, TheFileKeepsWhatANewerVersionWroteBesideThePlace) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tamblor-place-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "settings.json").string();
  {
    std::ofstream out(path);
    out << R"({"layout": "wide", "windowX": "5", "windowState": {"pinned": true}, "zoom": 1.25})";
  }
  {
    engine::FileSettings settings(path);
    app::WindowPlaceKeeper keeper(settings);
    keeper.Changed({40, 30, 1400, 800}, 1);
    ASSERT_TRUE(keeper.Tick(2));
  }
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find(R"("pinned": true)"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find(R"("zoom": 1.25)"), std::string::npos) << text.str();
  engine::FileSettings again(path);
  EXPECT_EQ(again.GetString("layout"), "wide");
  EXPECT_EQ(app::FirstWindowPlace(again, LayoutKind::Wide, {{0, 0, 1920, 1080}}), (WindowPlace{40, 30, 1400, 800}));
  std::filesystem::remove_all(dir);
}

}  // namespace
