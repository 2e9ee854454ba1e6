/*
 * Checks the rectangle transforms of scene objects against numbers worked out by hand, on an empty
 * scene whose canvas is 1080 by 1920. Each test makes one or two objects, changes anchors,
 * offsets, rotation, scale or parent, and reads back the world and local values that must follow.
 * World coordinates start at the canvas's lower-left corner with y upward, so a centred root sits
 * at (540, 960).
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "tests/engine/Probe.h"

using namespace engine;

namespace {

constexpr float kEps = 1e-3f;

void ExpectNear(Vec2 a, Vec2 b) {
  EXPECT_NEAR(a.x, b.x, kEps);
  EXPECT_NEAR(a.y, b.y, kEps);
}

using TransformTest = enginetest::EmptySceneTest;

TEST_F(TransformTest, RootsHangFromTheCanvasWithTheOriginAtTheLowerLeft) {
  auto& o = scene->CreateRoot("o");  // default anchors and pivot in the middle
  ExpectNear(o.position().xy(), {540, 960});
  o.Stretch();
  ExpectNear(o.size(), {1080, 1920});
  o.SetAnchors({0, 1}, {0, 1});
  o.SetPivot({0, 1});
  o.SetAnchoredPosition({10, -20});
  o.SetSizeDelta({200, 100});
  // Anchor and pivot are both the top-left corner, so the place is (0 + 10, 1920 - 20).
  ExpectNear(o.position().xy(), {10, 1900});
  const auto corners = o.WorldCorners();
  ExpectNear(corners[0], {10, 1800});
  ExpectNear(corners[2], {210, 1900});
}

TEST_F(TransformTest, OffsetsAndAnchorsFollowTheParentsRectangle) {
  auto& parent = scene->CreateRoot("p");
  parent.SetSizeDelta({400, 200});
  auto& child = parent.AddChild("c");
  child.SetAnchors({0, 0}, {1, 1});
  child.SetOffsetMin({10, 20});
  child.SetOffsetMax({-30, -40});
  // 400 - 10 - 30 by 200 - 20 - 40; the offsets stay fixed when the parent widens below.
  ExpectNear(child.size(), {360, 140});
  ExpectNear(child.offsetMin(), {10, 20});
  ExpectNear(child.offsetMax(), {-30, -40});
  // The parent's lower-left corner is at (340, 860); the child's rectangle starts 10, 20 in.
  ExpectNear(child.WorldCorners()[0], {350, 880});
  parent.SetSizeDelta({600, 200});
  ExpectNear(child.size(), {560, 140});
}

TEST_F(TransformTest, ScaleAndRotationCompose) {
  auto& parent = scene->CreateRoot("p");
  parent.SetLocalRotation(90);
  parent.SetLocalScale({2, 2, 1});
  auto& child = parent.AddChild("c");
  child.SetLocalPosition({10, 0, 0});
  // The local (10, 0) is doubled to (20, 0), then turned a quarter counter-clockwise to (0, 20).
  ExpectNear(child.position().xy(), {540, 980});
  EXPECT_NEAR(child.rotation(), 90, kEps);
  ExpectNear(child.lossyScale(), {2, 2});
  child.SetPosition({600, 960, 0});
  ExpectNear(child.position().xy(), {600, 960});
  // The inverse path: the world offset (60, 0) turns back to (0, -60) and is halved.
  ExpectNear(child.localPosition().xy(), {0, -30});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPlaceOrTheLocalValues) {
  auto& a = scene->CreateRoot("a");
  a.SetLocalPosition({100, 100, 0});
  a.SetLocalRotation(30);
  a.SetLocalScale({0.5f, 0.5f, 1});
  auto& b = scene->CreateRoot("b");
  b.SetLocalPosition({500, 700, 0});

  // Keeping the world place means b's local values must cancel a's half scale and 30 degree turn.
  b.SetParent(&a, true);
  ExpectNear(b.position().xy(), {500, 700});
  EXPECT_NEAR(b.rotation(), 0, kEps);
  ExpectNear(b.lossyScale(), {1, 1});
  EXPECT_EQ(b.parent(), &a);

  const Vec3 local = b.localPosition();
  b.SetParent(nullptr, false);
  ExpectNear(b.localPosition().xy(), local.xy());
  EXPECT_EQ(scene->roots().back().get(), &b);
}

TEST_F(TransformTest, AnObjectCannotBecomeItsOwnDescendantsChild) {
  auto& a = scene->CreateRoot("a");
  auto& b = a.AddChild("b");
  // Refused without a change to either link, as a cycle would leave both objects without a root.
  a.SetParent(&b);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(b.parent(), &a);
}

}  // namespace
