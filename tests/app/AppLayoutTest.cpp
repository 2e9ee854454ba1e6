// Which layout the client shows and where its window opens.

#include <gtest/gtest.h>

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

}  // namespace
