// The shop's pieces: the cash gem that marks a price and the gold coin that marks the game money
// an avatar brings.

#include <array>

#include "art/Art.h"
#include "art/Draw.h"
#include "art/Shapes.h"

namespace art {

namespace {

// A cut gem seen from the front: a flat table on top, the crown and the pointed pavilion, each
// facet in its own blue.
Bitmap DrawGem() {
  constexpr int size = 128;
  Bitmap bmp(size, size);
  const std::array<Vec2, 5> outline{{{30, 22}, {98, 22}, {120, 50}, {64, 116}, {8, 50}}};
  FillPolygon(bmp, outline, Paint::Linear({0, 20}, {0, 116}, {{0.0f, Color::Hex(0x9be7ff)}, {1.0f, Color::Hex(0x1565c0)}}));
  const std::array<Vec2, 3> crownLeft{{{30, 22}, {48, 50}, {8, 50}}};
  const std::array<Vec2, 3> crownRight{{{98, 22}, {120, 50}, {80, 50}}};
  const std::array<Vec2, 3> heart{{{48, 50}, {80, 50}, {64, 116}}};
  FillPolygon(bmp, crownLeft, Color::Hex(0xe1f5fe, 0.75f));
  FillPolygon(bmp, crownRight, Color::Hex(0x4fc3f7, 0.8f));
  FillPolygon(bmp, heart, Color::Hex(0x81d4fa, 0.7f));
  DrawLine(bmp, {8, 50}, {120, 50}, 2, Color::Hex(0xffffff, 0.6f));
  return bmp;
}

Bitmap DrawCoin() {
  constexpr int size = 128;
  Bitmap bmp(size, size);
  DrawChip(bmp, {64, 64}, 58, {Color::Hex(0xd4a017), Color::Hex(0xfff3c4), Color::Hex(0xf3d27a)});
  return bmp;
}

}  // namespace

std::vector<engine::SpriteData> DrawShop() {
  std::vector<engine::SpriteData> out;
  out.push_back(DrawGem().ToSprite(names::kShopGem));
  out.push_back(DrawCoin().ToSprite(names::kShopCoin));
  return out;
}

}  // namespace art
