#include "app/AppIcon.h"

#include <algorithm>

#include "art/Draw.h"
#include "art/Shapes.h"

namespace app {

namespace {

using art::Box;
using art::Color;
using art::Paint;
using art::Vec2;

// The design is laid out on a 512-unit square; every length goes through `u`.
struct Units {
  float scale;
  float operator()(float v) const { return v * scale; }
  Vec2 operator()(Vec2 v) const { return {v.x * scale, v.y * scale}; }
  Box operator()(Box b) const { return {b.x * scale, b.y * scale, b.w * scale, b.h * scale}; }
};

// The felt tile: a rounded square, lit in the middle, with the gold rim of the game's buttons.
void DrawTile(art::Bitmap& bmp, const Units& u) {
  const Box outer = u(Box{16, 16, 480, 480});
  const float radius = u(96);
  art::DropShadow(bmp, outer.Offset(0, u(6)), radius, u(10), Color{0, 0, 0, 0.35f});
  art::FillRoundedRect(bmp, outer, radius,
                       Paint::Vertical(outer.y, outer.bottom(),
                                       {{0, Color::Hex(0xfff3b8)}, {0.4f, Color::Hex(0xf0c35a)},
                                        {0.75f, Color::Hex(0xb8801f)}, {1, Color::Hex(0xf6d783)}}));
  const Box felt = outer.Inflated(-std::max(2.0f, u(14)));
  art::FillRoundedRect(bmp, felt, radius - u(14),
                       Paint::Radial(felt.center() - Vec2{0, u(40)}, u(330),
                                     {{0, Color::Hex(0x2f9a5c)}, {0.6f, Color::Hex(0x17693b)},
                                      {1, Color::Hex(0x0b3d22)}}));
}

// A spade ace, tilted: the blank of the table's cards with one large suit and the corner marks.
void DrawAce(art::Bitmap& bmp, const Units& u) {
  constexpr float kTilt = -10;
  const Box card = u(Box{112, 70, 250, 350});
  art::DrawCardBlank(bmp, card, kTilt);
  const Vec2 c = card.center();
  const Paint ink = Color::Hex(0x15171c);
  const float size = card.w * 0.56f;
  art::Fill(bmp, card.Inflated(card.w * 0.2f), [&](Vec2 p) {
    const Vec2 q = art::sdf::Unrotate(p, c, kTilt);
    float d = art::sdf::SuitShape(q, art::Suit::Spades, c, size);
    // Small spades in two corners; they vanish into blur at menu sizes, so only large icons get them.
    if (card.w >= 60) {
      const Vec2 corner{card.x + card.w * 0.16f, card.y + card.w * 0.2f};
      const Vec2 opposite{2 * c.x - corner.x, 2 * c.y - corner.y};
      d = art::sdf::Union(d, art::sdf::SuitShape(q, art::Suit::Spades, corner, card.w * 0.16f));
      d = art::sdf::Union(d, art::sdf::SuitShape(q, art::Suit::Spades, opposite, card.w * 0.16f));
    }
    return d;
  }, ink);
}

}  // namespace

art::Bitmap DrawAppIcon(int size) {
  art::Bitmap bmp(size, size);
  const Units u{static_cast<float>(size) / 512.0f};
  DrawTile(bmp, u);
  DrawAce(bmp, u);
  art::DrawChip(bmp, u(Vec2{360, 378}), u(92), {});
  return bmp;
}

SurfacePtr ToSurface(const art::Bitmap& bitmap) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, bitmap.width(), bitmap.height(), 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) return nullptr;
  // 0xAARRGGBB words are what ARGB8888 means on every byte order.
  for (int y = 0; y < bitmap.height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
    std::copy_n(bitmap.pixels().data() + static_cast<size_t>(y) * bitmap.width(), bitmap.width(), row);
  }
  return surface;
}

}  // namespace app
