// The snapping page view: drags, swipes, keys and the wheel end on whole pages after a glide on
// the engine clock; the set-up keeps the page in view; only pages near the view stay active.

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/components/Graphic.h"
#include "engine/components/PageSnapView.h"
#include "tests/engine/Probe.h"

using namespace engine;

namespace {

constexpr float kWidth = 1000;

struct PageSnapViewTest : enginetest::EmptySceneTest {
  void SetUp() override {
    EmptySceneTest::SetUp();
    SceneObject& root = scene->CreateRoot("View");
    root.SetLocalPosition({540, 960, 0});
    root.SetSizeDelta({kWidth, 800});
    view = &root.AddComponent<PageSnapView>();
    content = &root.AddChild("Content");
    view->content = content;
    view->onSnapFinished = [this] { ++snaps; };
  }
  void AddPages(int n) {
    for (int i = 0; i < n; ++i) content->AddChild("Page");
    view->Setup();
  }
  // Frames of 1/60 s until the glide is over (bounded).
  void Settle() {
    for (int i = 0; i < 600 && view->isMoving(); ++i) engine.Step(1.0 / 60);
    ASSERT_FALSE(view->isMoving());
  }
  void Drag(float dx) {
    const Vec2 from{540, 960};
    engine.input().PointerDown(from);
    for (int i = 1; i <= 4; ++i) engine.input().PointerMove(from + Vec2{dx * i / 4, 0});
    engine.input().PointerUp(from + Vec2{dx, 0});
    engine.Step(1.0 / 60);
  }
  float Offset() const { return content->anchoredPosition().x; }
  int ActivePages() const {
    int n = 0;
    for (const auto& c : content->children()) n += c->activeSelf() ? 1 : 0;
    return n;
  }

  PageSnapView* view = nullptr;
  SceneObject* content = nullptr;
  int snaps = 0;
};

TEST_F(PageSnapViewTest, DragsEndOnWholePagesAfterAGlide) {
  AddPages(4);
  const struct {
    float dx;
    int page;
  } cases[] = {
      {-100, 0},   // under the swipe distance: back to where it was
      {-200, 1},   // a swipe to the left shows the next page
      {-1400, 2},  // dragged 1.4 pages: the nearest one
      {300, 1},
      {5000, 0},   // past the first page: stops there
      {-9000, 3},  // past the last
  };
  for (const auto& c : cases) {
    const int before = snaps;
    Drag(c.dx);
    Settle();
    EXPECT_EQ(view->currentPanel(), c.page) << c.dx;
    EXPECT_FLOAT_EQ(Offset(), -kWidth * static_cast<float>(c.page)) << c.dx;
    EXPECT_EQ(snaps, before + 1) << "one end of glide per drag, " << c.dx;
  }
}

TEST_F(PageSnapViewTest, KeysAndWheelPageByOneAndKeysWaitWhileSomethingCoversTheView) {
  AddPages(3);
  const struct {
    Key key;
    int page;
  } keys[] = {{Key::Right, 1}, {Key::Right, 2}, {Key::Right, 2}, {Key::Home, 0}, {Key::End, 2}, {Key::Left, 1}};
  for (const auto& k : keys) {
    engine.input().KeyPress(k.key);
    engine.Step(1.0 / 60);
    Settle();
    EXPECT_EQ(view->currentPanel(), k.page) << KeyName(k.key);
  }
  engine.input().Wheel({540, 960}, -1);  // towards the user: on
  engine.Step(1.0 / 60);
  EXPECT_EQ(view->currentPanel(), 2);
  engine.input().Wheel({540, 960}, 1);
  engine.Step(1.0 / 60);
  EXPECT_EQ(view->currentPanel(), 1);
  Settle();

  // A dialog over the view keeps the arrows for itself.
  SceneObject& dialog = scene->CreateRoot("Dialog");
  dialog.Stretch();
  dialog.AddComponent<Image>();
  engine.input().KeyPress(Key::Right);
  engine.Step(1.0 / 60);
  EXPECT_EQ(view->currentPanel(), 1);
}

TEST_F(PageSnapViewTest, TheGlideRunsOnTheEngineClock) {
  AddPages(2);
  view->GoToPage(1);
  engine.Step(0.05);
  EXPECT_LT(Offset(), 0);
  EXPECT_GT(Offset(), -kWidth);
  EXPECT_TRUE(view->isMoving());
  EXPECT_EQ(snaps, 0);
  engine.Step(2.0);
  EXPECT_FLOAT_EQ(Offset(), -kWidth);
  EXPECT_EQ(snaps, 1);
}

TEST_F(PageSnapViewTest, SetupKeepsThePageInViewAndClampsWhenPagesGo) {
  AddPages(5);
  view->GoToPage(3, false);
  content->AddChild("Page");
  view->Setup();
  EXPECT_EQ(view->pageCount(), 6);
  EXPECT_EQ(view->currentPanel(), 3);
  EXPECT_FLOAT_EQ(Offset(), -3 * kWidth);
  EXPECT_FLOAT_EQ(content->GetChild(5)->anchoredPosition().x, 5.5f * kWidth);

  for (int i = 0; i < 3; ++i) content->GetChild(content->childCount() - 1)->SetParent(nullptr);
  view->Setup();
  EXPECT_EQ(view->currentPanel(), 2);
  EXPECT_FLOAT_EQ(Offset(), -2 * kWidth);
}

TEST_F(PageSnapViewTest, OnlyPagesNearTheViewAreActiveInALongRow) {
  AddPages(2000);
  EXPECT_EQ(ActivePages(), 2);  // page 0 and its right neighbour
  view->GoToPage(1000, false);
  EXPECT_EQ(ActivePages(), 3);
  EXPECT_TRUE(content->GetChild(999)->activeSelf());
  EXPECT_TRUE(content->GetChild(1001)->activeSelf());
  EXPECT_FALSE(content->GetChild(0)->activeSelf());

  // Between two pages both are in view, with a neighbour on each side.
  engine.input().PointerDown({540, 960});
  engine.input().PointerMove({540 - 500, 960});
  engine.Step(1.0 / 60);
  EXPECT_EQ(ActivePages(), 4);
  engine.input().PointerUp({40, 960});
  engine.Step(1.0 / 60);
  Settle();
  EXPECT_EQ(ActivePages(), 3);
}

}  // namespace
