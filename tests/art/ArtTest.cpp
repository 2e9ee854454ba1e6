/*
 * Exercises the drawing code from finished sprites down to single shapes. The first test fills a
 * fresh sprite library with RegisterAll and inspects each listed sprite by name, while the rest
 * draw into small bitmaps or sample paints and suit shapes at points whose result can be worked
 * out by hand. No state is shared, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include "art/Art.h"
#include "art/Draw.h"
#include "art/Shapes.h"

using namespace art;

namespace {

TEST(Art, EverySpriteRegistersWithSaneSizeBordersAndContent) {
  engine::SpriteLibrary lib;
  RegisterAll(lib);
  for (const char* name : {names::kBackground, names::kButton, names::kButtonPressed, names::kPanel, names::kShadow,
                           names::kRounded, names::kRoundedOutline, names::kSpinner, names::kDot, names::kGlow,
                           names::kIntroEmblem, names::kIntroBanner}) {
    SCOPED_TRACE(name);
    const engine::Sprite s = lib.Get(name);
    // ASSERT rather than EXPECT, because the next line dereferences the sprite's data.
    ASSERT_TRUE(s);
    const engine::SpriteData& d = *s.data();
    EXPECT_EQ(d.name, name);
    EXPECT_GE(d.width, 8);
    EXPECT_GE(d.height, 8);
    EXPECT_LE(d.width, 2048);
    EXPECT_LE(d.height, 2048);
    ASSERT_EQ(d.pixels.size(), static_cast<size_t>(d.width) * d.height);
    // The middle of a nine-slice keeps at least one pixel both ways.
    EXPECT_LT(d.border[0] + d.border[2], d.width);
    EXPECT_LT(d.border[1] + d.border[3], d.height);
    size_t visible = 0;
    // Alpha sits in the top byte, so a faint pixel counts as much as an opaque one. An 8x8 sprite
    // has 64 pixels, 64 / 20 gives 3, and it needs at least 4 visible.
    for (auto px : d.pixels) visible += (px >> 24) != 0;
    EXPECT_GT(visible, d.pixels.size() / 20) << "almost nothing drawn";
  }
  EXPECT_EQ(lib.Get(names::kBackground).data()->width, 1080);
  EXPECT_EQ(lib.Get(names::kBackground).data()->height, 1920);
}

TEST(Draw, BlendKeepsStraightAlphaOverOpaqueAndClearPixels) {
  Bitmap bmp(2, 1);
  bmp.Set(0, 0, Color::Black());
  // Half white over opaque black gives 0.5 * 1 + 0.5 * 0 = 0.5 in colour and 0.5 + 0.5 * 1 = 1 in
  // alpha.
  bmp.Blend(0, 0, Color::White(), 0.5f);
  bmp.Blend(1, 0, Color::White(), 0.5f);  // over a clear pixel the colour must stay white
  const Color over = bmp.Get(0, 0), clear = bmp.Get(1, 0);
  EXPECT_NEAR(over.r, 0.5f, 0.01f);
  EXPECT_NEAR(over.a, 1.0f, 0.01f);
  EXPECT_NEAR(clear.r, 1.0f, 0.01f);
  EXPECT_NEAR(clear.a, 0.5f, 0.01f);
}

TEST(Draw, ShapesAreFilledInsideClearOutsideAndSoftOnTheEdge) {
  Bitmap bmp(40, 40);
  FillCircle(bmp, {20, 20}, 10.0f, Color::White());
  EXPECT_FLOAT_EQ(bmp.Get(20, 20).a, 1.0f);
  EXPECT_FLOAT_EQ(bmp.Get(2, 2).a, 0.0f);
  // Pixel 29 spans x 29..30 and the edge is at x 30: about half covered.
  const float edge = bmp.Get(29, 20).a;
  EXPECT_GT(edge, 0.3f);
  EXPECT_LT(edge, 1.0f);

  Bitmap rect(20, 20);
  // The corner arc is centred at (8, 8). The middle of pixel (2, 2) is about 7.8 away from it,
  // well past the radius of 6.
  FillRoundedRect(rect, {2, 2, 16, 16}, 6, Color::White());
  EXPECT_FLOAT_EQ(rect.Get(10, 2).a, 1.0f);  // straight edge
  EXPECT_FLOAT_EQ(rect.Get(2, 2).a, 0.0f);   // the corner is cut away
}

TEST(Draw, GradientsReachTheirStopColoursAtTheEnds) {
  const Paint v = Paint::Vertical(0, 100, Color::Hex(0xff0000), Color::Hex(0x0000ff));
  EXPECT_EQ(v.At(5, -10), Color::Hex(0xff0000));
  EXPECT_EQ(v.At(5, 200), Color::Hex(0x0000ff));
  EXPECT_NEAR(v.At(5, 50).r, 0.5f, 1e-4f);
  const Paint r = Paint::Radial({0, 0}, 10, {{0, Color::White()}, {1, Color::Black()}});
  EXPECT_EQ(r.At(0, 0), Color::White());
  EXPECT_EQ(r.At(30, 0), Color::Black());
}

TEST(Shapes, EverySuitIsInsideAtItsCentreAndOutsideItsBox) {
  for (Suit s : {Suit::Clubs, Suit::Diamonds, Suit::Hearts, Suit::Spades}) {
    SCOPED_TRACE(static_cast<int>(s));
    // The sign tells the side: negative inside, positive outside. The four outer points lie 30
    // from the centre, beyond half of the size 40.
    EXPECT_LT(sdf::SuitShape({50, 50}, s, {50, 50}, 40), 0);
    for (Vec2 p : {Vec2{50, 20}, Vec2{50, 80}, Vec2{20, 50}, Vec2{80, 50}}) EXPECT_GT(sdf::SuitShape(p, s, {50, 50}, 40), 0);
  }
}

}  // namespace
