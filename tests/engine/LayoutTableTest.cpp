// A scene's wide table: which objects its lines reach, what they change, and that the portrait
// places come back exactly, also for copies made from a template after the switch.

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/components/Graphic.h"
#include "engine/components/Layout.h"

using namespace engine;

namespace {

SceneObject& Box(SceneObject& parent, std::string name, Vec2 at, Vec2 size) {
  SceneObject& o = parent.AddChild(std::move(name));
  o.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  o.SetSizeDelta(size);
  o.SetAnchoredPosition(at);
  return o;
}

// Canvas/{Bar/Button, Pages/Page<i>/Title, Templates/Page/Title}
struct LayoutTableTest : ::testing::Test {
  LayoutTableTest() {
    engine.sprites().Add(SpriteData{"tall", 1, 1, {0xffffffffu}, {0, 0, 0, 0}});
    engine.sprites().Add(SpriteData{"wide", 1, 1, {0xff000000u}, {0, 0, 0, 0}});
    engine.scenes().Register("S", [this](Scene& s) {
      SceneObject& canvas = s.CreateRoot("Canvas");
      canvas.Stretch();
      SceneObject& bar = Box(canvas, "Bar", {0, 800}, {1000, 200});
      Box(bar, "Button", {300, 0}, {200, 100}).AddComponent<Image>().sprite = engine.sprites().Get("tall");
      SceneObject& pages = Box(canvas, "Pages", {0, 0}, {1000, 1000});
      for (int i = 0; i < 2; ++i) {
        Box(Box(pages, "Page" + std::to_string(i), {0, 0}, {1000, 1000}), "Title", {0, 400}, {600, 80});
      }
      SceneObject& templates = Box(canvas, "Templates", {0, 0}, {1000, 1000});
      Box(Box(templates, "Page", {0, 0}, {1000, 1000}), "Title", {0, 400}, {600, 80});
      UseLayouts(canvas, {
                             {"Bar", Vec2{0, 420}, Vec2{1800, 200}, std::nullopt, {}},
                             {"Bar/Button", std::nullopt, std::nullopt, std::nullopt, "wide"},
                             {"Pages", std::nullopt, std::nullopt, 0.5f, {}},
                             {"**/Title", Vec2{-200, 300}, std::nullopt, std::nullopt, {}},
                         });
    });
    engine.scenes().LoadSceneNow("S");
  }
  SceneObject& At(const char* path) { return *engine.scenes().FindObject(path); }
  Engine engine;
};

TEST_F(LayoutTableTest, TheCanvasIsTheLayoutsOwn) {
  EXPECT_EQ(At("Canvas").size(), (Vec2{1080, 1920}));
  SwitchLayout(engine, LayoutKind::Wide);
  EXPECT_EQ(engine.canvasSize(), (Vec2{1920, 1080}));
  EXPECT_EQ(At("Canvas").size(), (Vec2{1920, 1080}));
}

TEST_F(LayoutTableTest, LinesReachTheirObjectsAndOnlyThose) {
  const LayoutTable& table = *At("Canvas").GetComponent<LayoutTable>();
  const struct {
    const char* path;
    size_t count;
  } cases[] = {{"Bar", 1}, {"Bar/Button", 1}, {"*/Button", 1}, {"Pages/*/Title", 2}, {"**/Title", 3},
               {"**", 11},  // the canvas and everything under it
               {"Bar/Nothing", 0}, {"Title", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(table.Matches({c.path, std::nullopt, std::nullopt, std::nullopt, {}}).size(), c.count);
  }
}

TEST_F(LayoutTableTest, WideMovesResizesScalesAndRepaintsAndTallPutsBackExactly) {
  SceneObject& bar = At("Canvas/Bar");
  SceneObject& button = At("Canvas/Bar/Button");
  SceneObject& pages = At("Canvas/Pages");
  SceneObject& title = At("Canvas/Pages/Page1/Title");
  EXPECT_TRUE(SwitchLayout(engine, LayoutKind::Wide));
  EXPECT_EQ(bar.anchoredPosition(), (Vec2{0, 420}));
  EXPECT_EQ(bar.size(), (Vec2{1800, 200}));
  EXPECT_EQ(button.anchoredPosition(), (Vec2{300, 0})) << "a line without a place keeps it";
  EXPECT_EQ(button.GetComponent<Image>()->sprite, engine.sprites().Get("wide"));
  EXPECT_EQ(pages.localScale().x, 0.5f);
  EXPECT_EQ(title.anchoredPosition(), (Vec2{-200, 300}));
  EXPECT_FALSE(SwitchLayout(engine, LayoutKind::Wide)) << "already wide";

  EXPECT_TRUE(SwitchLayout(engine, LayoutKind::Tall));
  EXPECT_EQ(bar.anchoredPosition(), (Vec2{0, 800}));
  EXPECT_EQ(bar.size(), (Vec2{1000, 200}));
  EXPECT_EQ(button.GetComponent<Image>()->sprite, engine.sprites().Get("tall"));
  EXPECT_EQ(pages.localScale().x, 1.0f);
  EXPECT_EQ(title.anchoredPosition(), (Vec2{0, 400}));
}

// A page copied from the template while wide is laid out wide, and goes back to the template's
// portrait place like the pages the builder made.
TEST_F(LayoutTableTest, ACopyMadeWhileWideGoesBackToThePortraitPlace) {
  SwitchLayout(engine, LayoutKind::Wide);
  SceneObject& copy = Instantiate(At("Canvas/Templates/Page"), &At("Canvas/Pages"));
  SceneObject& title = *copy.Find("Title");
  EXPECT_EQ(title.anchoredPosition(), (Vec2{-200, 300}));
  SwitchLayout(engine, LayoutKind::Tall);
  EXPECT_EQ(title.anchoredPosition(), (Vec2{0, 400}));
}

// Until a screen has its wide table it is shown in its portrait layout, whatever the window wants.
TEST_F(LayoutTableTest, AScreenWithoutAWideTableIsShownTall) {
  EXPECT_EQ(ShownLayout(engine, LayoutKind::Wide), LayoutKind::Wide);
  EXPECT_EQ(ShownLayout(engine, LayoutKind::Tall), LayoutKind::Tall);
  engine.scenes().Register("Plain", [](Scene& s) { s.CreateRoot("Canvas").Stretch(); });
  engine.scenes().LoadSceneNow("Plain");
  EXPECT_EQ(ShownLayout(engine, LayoutKind::Wide), LayoutKind::Tall);
}

// A scene loaded while wide is built tall and laid out wide at once.
TEST_F(LayoutTableTest, ASceneLoadedWhileWideStartsWide) {
  SwitchLayout(engine, LayoutKind::Wide);
  engine.scenes().LoadSceneNow("S");
  EXPECT_EQ(At("Canvas/Bar").anchoredPosition(), (Vec2{0, 420}));
  SwitchLayout(engine, LayoutKind::Tall);
  EXPECT_EQ(At("Canvas/Bar").anchoredPosition(), (Vec2{0, 800}));
}

}  // namespace
