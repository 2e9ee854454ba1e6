#include <gtest/gtest.h>

#include <vector>

#include "cards/CardFlip.h"
#include "engine/components/Layout.h"
#include "tests/cards/TableFixture.h"

namespace {

using cards_test::TableFixture;
using engine::Vec2;

// A 200 x 280 card panel centred at (540, 960): in its own space the card's bottom centre is
// (0, -140), its top (0, 140), and the peel starts at the bottom-right corner (99.5, -140).
struct CardFlipTest : TableFixture {
  CardFlip* flip = nullptr;
  engine::SceneObject* panel = nullptr;
  int flipped = 0, away = 0;

  engine::Image& Page(engine::SceneObject& parent, const char* name) {
    engine::SceneObject& o = parent.AddChild(name);
    o.SetSize({200, 280});
    o.SetPosition({540, 960, 0});
    return o.AddComponent<engine::Image>();
  }
  void SetUp() override {
    Build([&](engine::SceneObject& root) {
      panel = &root.AddChild("PeelPanel");
      panel->SetSize({200, 280});
      panel->SetPosition({540, 960, 0});
      flip = &panel->AddComponent<CardFlip>();
      flip->BookPanel = panel;
      flip->bookPages = {engine.sprites().Get(cards::names::kCardBack),
                         engine.sprites().Get(cards::CardFaceSpriteName(cards::CardSet::Large, 4, 14))};
      flip->RightNext = &Page(*panel, "RightNext");
      engine::Image& mask = Page(*panel, "ClippingPlane");
      mask.object().AddComponent<engine::Mask>().showMaskGraphic = false;
      flip->ClippingPlane = &mask;
      flip->Left = &Page(*panel, "Left");
      flip->Right = &Page(*panel, "Right");
      flip->Shadow = &Page(*panel, "Shadow");
      flip->OnFlipped.AddListener([this] { ++flipped; });
      flip->OnAway.AddListener([this] { ++away; });
    });
    flip->SetActive(true);
  }
  // A peel from the bottom-right corner, the finger moved up by dy (and sideways by dx).
  void Peel(float dy, float dx = 0, int frames = 20) {
    flip->m_Pointer = {630, 830};
    flip->OnMouseDragRightPage();
    flip->m_Pointer = {630 + dx, 830 + dy};
    for (int i = 0; i < frames; ++i) engine.Step(0.05);
  }
  engine::SceneObject& O(const engine::Ref<engine::Image>& r) { return r->object(); }
};

TEST_F(CardFlipTest, SetUpPointsAreThePanelsCardEdges) {
  EXPECT_EQ(flip->sb, (Vec2{0, -140}));
  EXPECT_EQ(flip->st, (Vec2{0, 140}));
  EXPECT_EQ(flip->ebr, (Vec2{99.5f, -140}));
  EXPECT_FALSE(O(flip->Right).activeSelf());
  EXPECT_EQ(Shown(*flip->Left), "card/back");
  EXPECT_TRUE(flip->interactable);
}

// The fold line lies halfway between the bottom edge and the follow point; the back page stays
// inside the turned mask, the face page hangs upside down from the follow height.
TEST_F(CardFlipTest, FoldLayoutFollowsTheFingerCappedAtTheTop) {
  flip->m_Pointer = {630, 830};
  flip->OnMouseDragRightPage();
  ASSERT_TRUE(flip->pageDragging);
  flip->UpdateBookRTLToPoint({99.5f, 0});
  engine::SceneObject& mask = O(flip->ClippingPlane);
  EXPECT_FLOAT_EQ(mask.rotation(), -90);
  EXPECT_EQ(mask.position().xy(), (Vec2{540, 960 - 70}));
  EXPECT_EQ(O(flip->Right).position().xy(), (Vec2{639.5f, 960}));
  EXPECT_NEAR(std::abs(O(flip->Right).rotation()), 180, 1e-3);
  EXPECT_EQ(O(flip->Left).parent(), &mask);
  EXPECT_EQ(O(flip->Left).GetSiblingIndex(), 0u);
  EXPECT_EQ(O(flip->Shadow).parent(), &O(flip->Right));
  EXPECT_TRUE(O(flip->Right).activeSelf());
  EXPECT_EQ(Shown(*flip->Right), "card/l/s14");

  // Followed at ten times the frame time: half the way in a 0.05 s frame, never above the top.
  flip->f = flip->ebr;
  flip->m_Pointer = {630, 830 + 100};
  engine.Step(0.05);
  EXPECT_NEAR(flip->f.y, -140 + 50, 1e-3);
  flip->m_Pointer = {700, 830 + 1000};
  for (int i = 0; i < 40; ++i) engine.Step(0.05);
  EXPECT_NEAR(flip->f.y, 140, 1e-3);
  EXPECT_NEAR(flip->f.x, 99.5f + 70, 1e-2);
  flip->ReleasePage();  // released far above the card: the peel completes
  EXPECT_TRUE(flip->bFlipped);
}

TEST_F(CardFlipTest, CompletionNeedsTheFingerStrictlyAboveTheTop) {
  struct Case { float dy; bool completes; };
  for (const Case& c : {Case{280, false}, Case{280.5f, true}, Case{100, false}, Case{600, true}}) {
    flip->SetActive(true);
    flipped = 0;
    Peel(c.dy);
    flip->OnMouseRelease();
    EXPECT_EQ(flip->bFlipped, c.completes) << c.dy;
    EXPECT_EQ(flipped, c.completes ? 1 : 0) << c.dy;
    EXPECT_FALSE(flip->pageDragging) << c.dy;
    if (c.completes) {
      EXPECT_FALSE(flip->interactable);
      EXPECT_FALSE(O(flip->Left).activeSelf());
      EXPECT_TRUE(O(flip->Right).activeSelf());
      EXPECT_EQ(O(flip->Right).parent(), panel);  // the open face is not clipped by the mask
      EXPECT_EQ(O(flip->Right).WorldCorners()[0], (Vec2{440, 820}));
      EXPECT_NEAR(O(flip->Right).rotation(), 0, 1e-3);
      EXPECT_FALSE(O(flip->Shadow).activeInHierarchy());
    }
    for (int i = 0; i < 10; ++i) engine.Step(0.05);  // any spring-back done
  }
}

TEST_F(CardFlipTest, SpringBackMovesFiveTimesThenSnapsToTheCorner) {
  Peel(150);
  const float startY = flip->f.y;
  flip->OnMouseRelease();
  std::vector<float> heights{flip->f.y};
  for (int i = 0; i < 8; ++i) {
    engine.Step(0.025);
    if (heights.back() != flip->f.y) heights.push_back(flip->f.y);
  }
  // Five steps of a sixth of the way each, then the reset at the corner.
  ASSERT_EQ(heights.size(), 6u);
  const float step = (-140 - startY) / 6;
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(heights[i], startY + step * (i + 1), 1e-3) << i;
  EXPECT_EQ(heights[5], -140);
  EXPECT_FALSE(flip->pageDragging);
  EXPECT_FALSE(O(flip->Right).activeSelf());
  EXPECT_TRUE(flip->interactable);
  EXPECT_FALSE(flip->bFlipped);
}

TEST_F(CardFlipTest, TapEndsAPeelOrElseSendsTheCardAway) {
  Peel(600, 0, 5);
  flip->OnMouseClick();  // during the peel: the peel ends (here it completes), no OnAway
  EXPECT_EQ(away, 0);
  EXPECT_TRUE(flip->bFlipped);

  flip->SetActive(true);
  flip->OnMouseClick();
  EXPECT_EQ(away, 1);
  EXPECT_EQ(Shown(*flip->Left), "card/l/s14");
  EXPECT_FALSE(flip->interactable);
  // A drag on a card that is not interactable does nothing.
  flip->m_Pointer = {630, 830};
  flip->OnMouseDragRightPage();
  EXPECT_FALSE(flip->pageDragging);
}

TEST_F(CardFlipTest, APointerDragThroughTheEventSystemPeelsTheCard) {
  auto& in = engine.input();
  in.PointerDown({600, 840});
  in.PointerMove({600, 860});
  engine.Step(0.05);
  EXPECT_TRUE(flip->pageDragging);
  in.PointerMove({600, 1200});
  for (int i = 0; i < 20; ++i) engine.Step(0.05);
  in.PointerUp({600, 1200});
  engine.Step(0.05);
  EXPECT_TRUE(flip->bFlipped);
  EXPECT_EQ(flipped, 1);
}

}  // namespace
