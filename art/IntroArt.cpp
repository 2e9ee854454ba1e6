// The start scene's artwork: a pair of aces with chips (the emblem) and the ribbon that carries
// the title text.

#include <array>
#include <cmath>

#include "art/Art.h"
#include "art/Draw.h"
#include "art/Shapes.h"

namespace art {

namespace {

// An ace: corner letters and small suits, one large suit in the middle, all on a card turned by
// `degrees`. Shapes are evaluated in the card's own unturned frame.
void DrawAce(Bitmap& bmp, Box card, float degrees, Suit suit) {
  DrawCardBlank(bmp, card, degrees);
  const Vec2 c = card.center();
  const Paint ink = IsRedSuit(suit) ? Color::Hex(0xc8102e) : Color::Hex(0x15171c);
  const float reach = sdf::Length({card.w, card.h}) / 2;
  const Box area{c.x - reach, c.y - reach, 2 * reach, 2 * reach};

  // The letter A from three strokes, in a box at the corner, and the same turned at the other.
  auto letterA = [&](Vec2 q, Box b) {
    const float hw = b.w * 0.11f;
    const Vec2 top{b.center().x, b.y + hw}, left{b.x + hw, b.bottom() - hw}, right{b.right() - hw, b.bottom() - hw};
    float d = sdf::Capsule(q, left, top, hw);
    d = sdf::Union(d, sdf::Capsule(q, top, right, hw));
    const float barY = b.y + b.h * 0.62f;
    return sdf::Union(d, sdf::Capsule(q, {b.x + b.w * 0.28f, barY}, {b.right() - b.w * 0.28f, barY}, hw * 0.85f));
  };
  const float lw = card.w * 0.17f, lh = card.w * 0.2f;
  const Box cornerLetter{card.x + card.w * 0.07f, card.y + card.w * 0.07f, lw, lh};
  const Vec2 cornerSuit{cornerLetter.center().x, cornerLetter.bottom() + lw * 0.75f};
  const float smallSuit = lw * 0.95f;
  Fill(bmp, area, [&](Vec2 p) {
    Vec2 q = sdf::Unrotate(p, c, degrees);
    float d = sdf::Union(letterA(q, cornerLetter), sdf::SuitShape(q, suit, cornerSuit, smallSuit));
    // The opposite corner is the same, turned half a turn.
    const Vec2 r{2 * c.x - q.x, 2 * c.y - q.y};
    d = sdf::Union(d, sdf::Union(letterA(r, cornerLetter), sdf::SuitShape(r, suit, cornerSuit, smallSuit)));
    return sdf::Union(d, sdf::SuitShape(q, suit, c, card.w * 0.46f));
  }, ink);
}

Bitmap DrawEmblem() {
  constexpr int w = 720, h = 600;
  Bitmap bmp(w, h);
  const float cw = 250, ch = 350;
  DrawAce(bmp, {262 - cw / 2, 262 - ch / 2, cw, ch}, -13, Suit::Hearts);
  DrawAce(bmp, {458 - cw / 2, 250 - ch / 2, cw, ch}, 11, Suit::Spades);
  DrawChip(bmp, {166, 468}, 92, {});
  DrawChip(bmp, {560, 476}, 86, {Color::Hex(0x1b1d24), Color::Hex(0xf2c14e), Color::Hex(0x2c2f38)});
  DrawChip(bmp, {362, 500}, 78,
           {Color::Hex(0x1f5fbf), Color::Hex(0xf5f1e6), Color::Hex(0xe4ecf7)});
  return bmp;
}

// A red ribbon plate with a gold rim and folded tails at both ends.
Bitmap DrawBanner() {
  constexpr int w = 940, h = 230;
  Bitmap bmp(w, h);
  const Color tail = Color::Hex(0x7d0b1b), fold = Color::Hex(0x3e040c);
  const Paint tailPaint = Paint::Vertical(60, 220, Color::Hex(0x98142a), tail);
  const std::array<Vec2, 5> left{Vec2{4, 72}, Vec2{150, 72}, Vec2{150, 212}, Vec2{4, 212}, Vec2{54, 142}};
  std::array<Vec2, 5> right{};
  for (size_t i = 0; i < left.size(); ++i) right[i] = {w - left[i].x, left[i].y};
  DropShadow(bmp, {20, 80, w - 40.0f, 140}, 20, 18, Color{0, 0, 0, 0.35f});
  FillPolygon(bmp, left, tailPaint);
  FillPolygon(bmp, right, tailPaint);
  // The folds where the tails go behind the plate.
  const std::array<Vec2, 3> foldL{Vec2{100, 190}, Vec2{150, 190}, Vec2{150, 212}};
  const std::array<Vec2, 3> foldR{Vec2{w - 100.0f, 190}, Vec2{w - 150.0f, 190}, Vec2{w - 150.0f, 212}};
  FillPolygon(bmp, foldL, fold);
  FillPolygon(bmp, foldR, fold);

  const Box plate{100, 18, w - 200.0f, 172};
  const float radius = 34;
  DropShadow(bmp, plate.Offset(0, 8), radius, 14, Color{0, 0, 0, 0.45f});
  const Paint gold = Paint::Vertical(plate.y, plate.bottom(),
                                     {{0, Color::Hex(0xfff3b8)}, {0.35f, Color::Hex(0xf0c35a)},
                                      {0.65f, Color::Hex(0xb8801f)}, {1, Color::Hex(0xf6d783)}});
  FillRoundedRect(bmp, plate, radius, gold);
  const Box inner = plate.Inflated(-8);
  FillRoundedRect(bmp, inner, radius - 8,
                  Paint::Vertical(inner.y, inner.bottom(),
                                  {{0, Color::Hex(0xd8293c)}, {0.5f, Color::Hex(0xa8122a)},
                                   {1, Color::Hex(0x6f0716)}}));
  const Box gloss{inner.x + 14, inner.y + 6, inner.w - 28, inner.h * 0.4f};
  FillRoundedRect(bmp, gloss, gloss.h / 2,
                  Paint::Vertical(gloss.y, gloss.bottom(), Color{1, 1, 1, 0.2f}, Color{1, 1, 1, 0}));
  StrokeRoundedRect(bmp, inner.Inflated(-7), radius - 15, 2, Color::Hex(0xf6d783, 0.55f));
  return bmp;
}

}  // namespace

std::vector<engine::SpriteData> DrawIntro() {
  std::vector<engine::SpriteData> out;
  out.push_back(DrawEmblem().ToSprite(names::kIntroEmblem));
  out.push_back(DrawBanner().ToSprite(names::kIntroBanner));
  return out;
}

}  // namespace art
