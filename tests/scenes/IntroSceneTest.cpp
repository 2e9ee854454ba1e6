/*
 * Loads the start scene into a real engine and checks what was built: the named pieces with their
 * sprites and texts, corners that stay on the canvas, and the spinner's motion over time. Each
 * test gets its own engine from the fixture, and time moves only through Step, so the angles are
 * repeatable.
 */
#include <gtest/gtest.h>

#include "art/Art.h"
#include "engine/Engine.h"
#include "engine/components/Graphic.h"
#include "scenes/Scenes.h"
#include "scenes/Widgets.h"

using namespace engine;

namespace {

struct IntroFixture : ::testing::Test {
  // Sprites and scenes are registered before the load, so that the scene finds both when it is
  // built.
  IntroFixture() {
    art::RegisterAll(engine.sprites());
    scenes::RegisterAll(engine.scenes(), WebSockClient::Config{});
    engine.scenes().LoadSceneNow(scenes::kStartScene);
  }
  SceneObject* Find(const char* path) { return engine.scenes().FindObject(path); }
  Engine engine;
};

TEST_F(IntroFixture, HasAStretchedCanvasWithTheNamedPieces) {
  EXPECT_EQ(engine.scenes().ActiveSceneName(), "0_Intro");
  SceneObject* canvas = Find("Canvas");
  ASSERT_NE(canvas, nullptr);
  // Corners 0 and 2 are opposite ones, so together they fix the canvas's position and size.
  EXPECT_EQ(canvas->WorldCorners()[0], (Vec2{0, 0}));
  EXPECT_EQ(canvas->WorldCorners()[2], (Vec2{kCanvasWidth, kCanvasHeight}));

  for (const char* path : {"Canvas/Background", "Canvas/Logo/Emblem", "Canvas/Logo/Banner", "Canvas/Spinner"}) {
    SCOPED_TRACE(path);
    ASSERT_NE(Find(path), nullptr);
    const Image* image = Find(path)->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->sprite) << "sprite missing from the library";
  }
  ASSERT_NE(Find("Canvas/Logo/Banner/Title"), nullptr);
  EXPECT_EQ(Find("Canvas/Logo/Banner/Title")->GetComponent<Text>()->text, "Tamblor");
  ASSERT_NE(Find("Canvas/StatusText"), nullptr);
  EXPECT_FALSE(Find("Canvas/StatusText")->GetComponent<Text>()->text.empty());
}

TEST_F(IntroFixture, EverythingLiesOnTheCanvas) {
  Find("Canvas")->Visit(false, [](const SceneObject& o) {
    if (o.name() == "Glow") return true;  // a light larger than the screen, on purpose
    for (Vec2 c : o.WorldCorners()) {
      EXPECT_GE(c.x, 0) << o.Path();
      EXPECT_LE(c.x, kCanvasWidth) << o.Path();
      EXPECT_GE(c.y, 0) << o.Path();
      EXPECT_LE(c.y, kCanvasHeight) << o.Path();
    }
    return true;
  });
}

TEST_F(IntroFixture, SpinnerTurnsClockwiseInWholeSteps) {
  SceneObject* spinner = Find("Canvas/Spinner");
  ASSERT_NE(spinner->GetComponent<scenes::StepSpinner>(), nullptr);
  // A step is 360 / 12 = 30 degrees, negative for clockwise. 0.05 s * 12 = 0.6 is still step 0,
  // and 0.1 s * 12 = 1.2 is step 1.
  engine.Step(0.05);  // within the first step
  EXPECT_FLOAT_EQ(spinner->localRotation(), 0);
  engine.Step(0.05);  // 0.1 s at 12 steps a second: the first step
  EXPECT_FLOAT_EQ(spinner->localRotation(), -30);
  for (int i = 0; i < 10; ++i) engine.Step(0.1);  // 1.1 s: step 13, which is step 1 again
  EXPECT_FLOAT_EQ(spinner->localRotation(), -30);
}

}  // namespace
