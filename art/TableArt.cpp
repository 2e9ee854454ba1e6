// The table's pictures: card faces in three sets and two colour schemes, the backs, chips, the
// dealer and blind marks, frames, the felt, the betting panel and the turn ring.

#include <algorithm>
#include <cmath>
#include <future>
#include <string>

#include "art/Art.h"
#include "art/Felt.h"
#include "art/Shapes.h"
#include "art/StrokeFont.h"
#include "cards/TableArtNames.h"
#include "engine/Math.h"

namespace art {

namespace {

namespace n = cards::names;
constexpr float kPi = 3.14159265f;

// Sizes of the sets: the seat cards, the large community cards; sideways is the seat card turned.
constexpr int kNormalW = 120, kNormalH = 168;
constexpr int kLargeW = 180, kLargeH = 252;

const char* RankText(int rank) {
  static const char* const kTexts[] = {"", "", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
  return kTexts[rank];
}

Suit SuitOf(int suit) { return static_cast<Suit>(suit - 1); }  // 1 clubs .. 4 spades

// A quarter turn clockwise: the top row becomes the right column.
Bitmap TurnedClockwise(const Bitmap& src) {
  Bitmap out(src.height(), src.width());
  for (int y = 0; y < src.height(); ++y) {
    for (int x = 0; x < src.width(); ++x) out.Set(src.height() - 1 - y, x, src.Get(x, y));
  }
  return out;
}

void CardBody(Bitmap& bmp, float radius) {
  const Box box = bmp.bounds().Inflated(-1);
  FillRoundedRect(bmp, box, radius, Paint::Vertical(box.y, box.bottom(), Color::Hex(0xffffff), Color::Hex(0xf1ece2)));
  StrokeRoundedRect(bmp, box, radius, std::max(1.5f, bmp.width() * 0.012f), Color::Hex(0x8f887c));
}

// A face made to be read at a glance, also at the seat size where a card may be shown 60
// pixels wide: a big rank with its suit under it in the top-left corner, and a big suit in the
// lower right. Court cards lay the big suit on a gold panel, the ace gives it a highlight.
Bitmap DrawCardFace(int suit, int rank, int w, int h, bool fourColour) {
  Bitmap bmp(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  CardBody(bmp, fw * 0.09f);
  const Color colour = SuitColour(suit, fourColour);

  const float rankH = fh * 0.27f;
  const float weight = std::max(2.5f, rankH * 0.16f);
  const float maxW = fw * 0.5f;
  const float textW = std::min(StrokeTextWidth(RankText(rank)) * (rankH - weight), maxW);
  const float left = fw * 0.08f + weight / 2;
  DrawStrokeText(bmp, RankText(rank), {left, fh * 0.05f + weight / 2}, rankH - weight, maxW, weight, colour);
  const float smallSuit = fh * 0.15f;
  FillSuit(bmp, SuitOf(suit), {left + std::max(textW, smallSuit) / 2 - weight / 4, fh * 0.05f + rankH + fh * 0.03f + smallSuit / 2},
           smallSuit, colour);

  const Vec2 centre{fw * 0.64f, fh * 0.7f};
  const float size = fh * (rank == 14 ? 0.44f : 0.4f);
  if (rank >= 11 && rank <= 13) {
    const Box panel{fw * 0.3f, fh * 0.44f, fw * 0.64f, fh * 0.5f};
    FillRoundedRect(bmp, panel, fw * 0.06f, Paint::Vertical(panel.y, panel.bottom(), Color::Hex(0xfbeec6), Color::Hex(0xefd48a)));
    StrokeRoundedRect(bmp, panel, fw * 0.06f, std::max(1.5f, fw * 0.015f), Color::Hex(0xc9a13b));
    FillSuit(bmp, SuitOf(suit), {panel.center().x, panel.center().y + fh * 0.01f}, size * 0.8f, colour);
  } else {
    FillSuit(bmp, SuitOf(suit), centre, size, colour);
    if (rank == 14) FillSuit(bmp, SuitOf(suit), centre, size * 0.32f, WithAlpha(Color::White(), 0.4f));
  }
  return bmp;
}

Bitmap DrawCardBack(int w, int h) {
  Bitmap bmp(w, h);
  const float fw = static_cast<float>(w);
  CardBody(bmp, fw * 0.09f);
  const Box inner = bmp.bounds().Inflated(-fw * 0.08f);
  const float r = fw * 0.05f;
  FillRoundedRect(bmp, inner, r, Paint::Vertical(inner.y, inner.bottom(), Color::Hex(0xb3202c), Color::Hex(0x7a1119)));
  // A diamond lattice clipped to the inner panel.
  const float cell = fw * 0.12f;
  Shade(bmp, inner, [&](Color& c, int x, int y) {
    if (sdf::RoundedBox({x + 0.5f, y + 0.5f}, inner, r) > -1) return;
    const float u = std::fmod((x + y) / cell, 1.0f), v = std::fmod((x - y + 4000 * cell) / cell, 1.0f);
    const float line = std::min(std::min(u, 1 - u), std::min(v, 1 - v)) * cell;
    if (line < 1.2f) c = Mix(c, Color::Hex(0xf3c9a0), 0.45f * (1.2f - line) / 1.2f);
  });
  StrokeRoundedRect(bmp, inner, r, std::max(1.5f, fw * 0.02f), Color::Hex(0xf0d48a));
  const Vec2 c = bmp.bounds().center();
  FillCircle(bmp, c, fw * 0.2f, Color::Hex(0x7a1119));
  StrokeCircle(bmp, c, fw * 0.2f, std::max(1.5f, fw * 0.02f), Color::Hex(0xf0d48a));
  FillSuit(bmp, Suit::Spades, c, fw * 0.22f, Color::Hex(0xf0d48a));
  return bmp;
}

Bitmap DrawCover(int w, int h) {
  Bitmap bmp(w, h);
  FillRoundedRect(bmp, bmp.bounds().Inflated(-1), w * 0.09f, Color{0.02f, 0.03f, 0.05f, 0.55f});
  return bmp;
}

// The shade along a peel's fold: darkest on the fold line (the middle of its width), fading to
// both sides, and only in the middle of its length: the shadow is laid out longer than the card
// is wide, and must not darken the table beside the card.
Bitmap DrawPeelShadow() {
  constexpr int w = 64, h = 256;
  Bitmap bmp(w, h);
  Shade(bmp, bmp.bounds(), [&](Color& c, int x, int y) {
    const float across = 1 - std::abs((x + 0.5f) / w * 2 - 1);
    const float along = std::clamp((std::min(y + 0.5f, h - y - 0.5f) / h - 0.22f) / 0.08f, 0.0f, 1.0f);
    c = {0, 0, 0, 0.55f * across * across * along};
  });
  return bmp;
}

Bitmap DrawChipSprite(int kind) {
  static const ChipStyle kStyles[] = {
      {Color::Hex(0x8d949c), Color::Hex(0xf4f4f4), Color::Hex(0xe6e8ea)},
      {Color::Hex(0xc62828), Color::Hex(0xf5f1e6), Color::Hex(0xe9e3d3)},
      {Color::Hex(0x1f4fbf), Color::Hex(0xf0f4ff), Color::Hex(0xdfe6f5)},
      {Color::Hex(0xd49a12), Color::Hex(0x3b2404), Color::Hex(0xf7e3a3)},
  };
  Bitmap bmp(64, 64);
  DrawChip(bmp, {32, 31}, 28, kStyles[kind]);
  return bmp;
}

// A round mark with its letters: the dealer button, the blinds.
Bitmap DrawMark(std::string_view text, Color body, Color ink) {
  constexpr int size = 72;
  Bitmap bmp(size, size);
  const Vec2 c{size / 2.0f, size / 2.0f};
  FillCircle(bmp, c + Vec2{0, 2.5f}, 31, Color{0, 0, 0, 0.4f}, 5);
  FillCircle(bmp, c, 31, Paint::Vertical(5, 67, Mix(body, Color::White(), 0.3f), Mix(body, Color::Black(), 0.15f)));
  StrokeCircle(bmp, c, 31, 2.5f, Mix(body, Color::Black(), 0.45f));
  StrokeCircle(bmp, c, 25, 1.5f, WithAlpha(ink, 0.35f));
  const float h = text.size() > 1 ? 26.0f : 32.0f;
  const float weight = h * 0.17f;
  const float w = StrokeTextWidth(text) * h;
  DrawStrokeText(bmp, text, {c.x - w / 2, c.y - h / 2}, h, 0, weight, ink);
  return bmp;
}

Bitmap DrawSeatFrame() {
  constexpr int w = 160, h = 96;
  Bitmap bmp(w, h);
  const Box box{2, 2, w - 4.0f, h - 4.0f};
  FillRoundedRect(bmp, box, 26, Paint::Vertical(box.y, box.bottom(), Color::Hex(0x1b2a24, 0.92f), Color::Hex(0x0b1410, 0.92f)));
  StrokeRoundedRect(bmp, box, 26, 3, Paint::Vertical(box.y, box.bottom(), Color::Hex(0xf6dd8e), Color::Hex(0xa6761f)));
  return bmp;
}

Bitmap DrawAvatarFrame() {
  constexpr int size = 220;
  Bitmap bmp(size, size);
  const Vec2 c{size / 2.0f, size / 2.0f};
  StrokeCircle(bmp, c + Vec2{0, 3}, 104, 10, Color{0, 0, 0, 0.35f});
  StrokeCircle(bmp, c, 104, 12, Paint::Linear({0, 0}, {size, size}, {{0, Color::Hex(0xfff0b0)}, {0.5f, Color::Hex(0xd9a441)}, {1, Color::Hex(0x8a5c14)}}));
  StrokeCircle(bmp, c, 92, 1.5f, Color::Hex(0x5a3c0c, 0.8f));
  return bmp;
}

// A free seat: a dim, see-through disc with a dashed rim, so it reads as a place, not a plate.
Bitmap DrawSeatEmpty() {
  constexpr int size = 220;
  Bitmap bmp(size, size);
  const Vec2 c{size / 2.0f, size / 2.0f};
  FillCircle(bmp, c, 100, Color{0, 0, 0, 0.28f});
  const Box area = bmp.bounds();
  Fill(bmp, area, [&](Vec2 p) {
    const Vec2 d = p - c;
    const float dist = sdf::Length(d);
    const float ring = std::abs(dist - 100) - 2.5f;
    const float dash = 2 * kPi / 28;
    const float a = std::fmod(std::atan2(d.y, d.x) + 100 * dash, dash) - dash / 2;
    return std::max(ring, (std::abs(a) - dash * 0.3f) * dist);
  }, Color::Hex(0xd9c27a, 0.55f));
  return bmp;
}

Bitmap DrawTurnRing() {
  constexpr int size = 240;
  Bitmap bmp(size, size);
  StrokeCircle(bmp, {size / 2.0f, size / 2.0f}, 118, 14, Color::White());
  return bmp;
}

Bitmap DrawPlate(int w, int h, float radius, Color top, Color bottom, Color rim, float rimWidth) {
  Bitmap bmp(w, h);
  const Box box = bmp.bounds().Inflated(-2);
  FillRoundedRect(bmp, box, radius, Paint::Vertical(box.y, box.bottom(), top, bottom));
  if (rimWidth > 0) StrokeRoundedRect(bmp, box, radius, rimWidth, rim);
  return bmp;
}

Bitmap DrawJackpotDigit(int d) {
  constexpr int w = 52, h = 76;
  Bitmap bmp(w, h);
  const Box box{2, 2, w - 4.0f, h - 4.0f};
  FillRoundedRect(bmp, box, 8, Paint::Vertical(box.y, box.bottom(), {{0, Color::Hex(0x2a0d10)}, {0.5f, Color::Hex(0x4a1519)}, {1, Color::Hex(0x1c0709)}}));
  StrokeRoundedRect(bmp, box, 8, 1.5f, Color::Hex(0xb88a2e));
  const std::string t(1, static_cast<char>('0' + d));
  const float th = 48, tw = StrokeTextWidth(t) * th;
  DrawStrokeText(bmp, t, {(w - tw) / 2, (h - th) / 2}, th, 0, 7,
                 Paint::Vertical(14, 62, Color::Hex(0xfff1b8), Color::Hex(0xe0a526)));
  return bmp;
}

// The action buttons: a coloured body with a lit top, dark rim and soft shadow (nine-slice).
Bitmap DrawActionButton(unsigned light, unsigned mid, unsigned dark, unsigned rim) {
  constexpr int w = 240, h = 128;
  Bitmap bmp(w, h);
  const float radius = 40;
  const Box body{8, 4, w - 16.0f, 108};
  DropShadow(bmp, body.Offset(0, 7), radius, 8, Color{0, 0, 0, 0.45f});
  FillRoundedRect(bmp, body, radius, Color::Hex(rim));
  const Box face = body.Inflated(-3);
  FillRoundedRect(bmp, face, radius - 3, Paint::Vertical(face.y, face.bottom(), {{0, Color::Hex(light)}, {0.5f, Color::Hex(mid)}, {1, Color::Hex(dark)}}));
  const Box gloss{face.x + 10, face.y + 5, face.w - 20, face.h * 0.42f};
  FillRoundedRect(bmp, gloss, gloss.h / 2, Paint::Vertical(gloss.y, gloss.bottom(), Color{1, 1, 1, 0.4f}, Color{1, 1, 1, 0}));
  StrokeRoundedRect(bmp, face, radius - 3, 2, Color{1, 1, 1, 0.35f});
  return bmp;
}

// A dark key with a gold rim, for the plus and minus steps (their signs are texts).
Bitmap DrawStepButton() {
  constexpr int w = 104, h = 80;
  Bitmap bmp(w, h);
  const Box body{5, 3, w - 10.0f, h - 12.0f};
  DropShadow(bmp, body.Offset(0, 4), 20, 5, Color{0, 0, 0, 0.45f});
  FillRoundedRect(bmp, body, 20, Paint::Vertical(body.y, body.bottom(), Color::Hex(0x3b4a43), Color::Hex(0x141c18)));
  StrokeRoundedRect(bmp, body, 20, 3, Color::Hex(0xd9a441));
  return bmp;
}

// The slider's track and its fill, drawn at the height they are shown so the round ends keep
// their shape.
Bitmap DrawSliderBar(bool fill) {
  constexpr int w = 56, h = 560;
  Bitmap bmp(w, h);
  const Box box{4, 4, w - 8.0f, h - 8.0f};
  if (fill) {
    FillRoundedRect(bmp, box, 22, Paint::Linear({box.x, 0}, {box.right(), 0}, {{0, Color::Hex(0xc67c12)}, {0.4f, Color::Hex(0xffe08a)}, {1, Color::Hex(0xc67c12)}}));
  } else {
    FillRoundedRect(bmp, box, 22, Color::Hex(0x0b1410, 0.9f));
    StrokeRoundedRect(bmp, box, 22, 3, Color::Hex(0x6f5520));
  }
  return bmp;
}

// A gold bar across the track with grip lines.
Bitmap DrawSliderHandle() {
  constexpr int w = 112, h = 64;
  Bitmap bmp(w, h);
  const Box body{6, 5, w - 12.0f, h - 14.0f};
  DropShadow(bmp, body.Offset(0, 4), body.h / 2, 5, Color{0, 0, 0, 0.5f});
  FillRoundedRect(bmp, body, body.h / 2, Paint::Vertical(body.y, body.bottom(), {{0, Color::Hex(0xfff3c4)}, {0.5f, Color::Hex(0xe3aa2c)}, {1, Color::Hex(0x9a6412)}}));
  StrokeRoundedRect(bmp, body, body.h / 2, 2.5f, Color::Hex(0x6b3d08));
  const Vec2 c = body.center();
  for (int i = -1; i <= 1; ++i) DrawLine(bmp, c + Vec2{i * 12.0f, -11}, c + Vec2{i * 12.0f, 11}, 4, Color::Hex(0x7a4a0c, 0.8f));
  return bmp;
}

Bitmap DrawToggleBox(bool tick) {
  constexpr int size = 64;
  Bitmap bmp(size, size);
  if (tick) {
    const Vec2 a{14, 33}, b{27, 46}, c{51, 17};
    DrawLine(bmp, a, b, 8, Color::White());
    DrawLine(bmp, b, c, 8, Color::White());
  } else {
    const Box box{6, 6, size - 12.0f, size - 12.0f};
    FillRoundedRect(bmp, box, 10, Color{0, 0, 0, 0.35f});
    StrokeRoundedRect(bmp, box, 10, 4, Color::White());
  }
  return bmp;
}

// A ribbon banner: a wide plate with a double gold rim, folded tails at both ends and a row of
// lights along the rims. Its texts are laid over it by the scene.
Bitmap DrawBanner(int w, int h, unsigned light, unsigned mid, unsigned dark) {
  Bitmap bmp(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const Color gold = Color::Hex(0xf3c64e);
  // Tails: darker folds behind the plate's ends.
  for (float side : {-1.0f, 1.0f}) {
    const float x0 = side < 0 ? 0 : fw, inner = side < 0 ? fw * 0.14f : fw * 0.86f;
    const Vec2 tail[] = {{x0, fh * 0.34f}, {inner, fh * 0.3f}, {inner, fh * 0.86f}, {x0, fh * 0.9f}, {x0 - side * fw * 0.05f, fh * 0.62f}};
    FillPolygon(bmp, tail, Color::Hex(dark));
  }
  const Box plate{fw * 0.08f, fh * 0.14f, fw * 0.84f, fh * 0.66f};
  DropShadow(bmp, plate.Offset(0, fh * 0.04f), fh * 0.12f, fh * 0.06f, Color{0, 0, 0, 0.5f});
  FillRoundedRect(bmp, plate, fh * 0.12f, Paint::Vertical(plate.y, plate.bottom(), {{0, Color::Hex(light)}, {0.5f, Color::Hex(mid)}, {1, Color::Hex(dark)}}));
  StrokeRoundedRect(bmp, plate, fh * 0.12f, fh * 0.03f, Paint::Vertical(plate.y, plate.bottom(), Color::Hex(0xfff2b8), Color::Hex(0xb07a18)));
  StrokeRoundedRect(bmp, plate.Inflated(-fh * 0.06f), fh * 0.08f, fh * 0.008f + 1, WithAlpha(gold, 0.7f));
  // Gloss on the upper half.
  const Box gloss{plate.x + fh * 0.08f, plate.y + fh * 0.04f, plate.w - fh * 0.16f, plate.h * 0.4f};
  FillRoundedRect(bmp, gloss, gloss.h / 2, Paint::Vertical(gloss.y, gloss.bottom(), Color{1, 1, 1, 0.28f}, Color{1, 1, 1, 0}));
  // Bulbs along the top and bottom rims.
  const int bulbs = 14;
  for (int i = 0; i < bulbs; ++i) {
    const float x = plate.x + plate.w * (i + 0.5f) / bulbs;
    for (float y : {plate.y, plate.bottom()}) {
      FillCircle(bmp, {x, y}, fh * 0.035f, Color::Hex(0xfff7d6), 1);
      FillCircle(bmp, {x, y}, fh * 0.07f, Color{1, 0.95f, 0.7f, 0.35f}, fh * 0.06f);
    }
  }
  return bmp;
}

// A soft white band, brightest in its middle, leaning to the right: moved across a banner under
// a mask it reads as light running over gold.
Bitmap DrawLightSweep() {
  constexpr int w = 200, h = 512;
  Bitmap bmp(w, h);
  Shade(bmp, bmp.bounds(), [&](Color& c, int x, int y) {
    const float lean = (y - h / 2.0f) * -0.3f;
    const float d = std::abs(x + 0.5f - w / 2.0f - lean) / (w * 0.3f);
    const float a = d >= 1 ? 0 : std::pow(1 - d * d, 2.0f) * 0.85f;
    c = {1, 1, 1, a};
  });
  return bmp;
}

Bitmap DrawRays() {
  constexpr int size = 1024;
  Bitmap bmp(size, size);
  const Vec2 c{size / 2.0f, size / 2.0f};
  constexpr int kRaysCount = 16;
  Shade(bmp, bmp.bounds(), [&](Color& px, int x, int y) {
    const Vec2 d{x + 0.5f - c.x, y + 0.5f - c.y};
    const float r = sdf::Length(d) / (size / 2.0f);
    if (r >= 1) return;
    const float a = std::atan2(d.y, d.x) / (2 * kPi) * kRaysCount;
    const float f = std::abs(a - std::floor(a) - 0.5f) * 2;  // 0 on a ray's middle, 1 between rays
    const float ray = std::clamp((0.55f - f) / 0.1f, 0.0f, 1.0f);
    const float fall = (1 - r) * (1 - r);
    px = {1, 1, 1, ray * fall * 0.6f + fall * 0.15f};
  });
  return bmp;
}

Bitmap DrawSparkle() {
  constexpr int size = 96;
  Bitmap bmp(size, size);
  const Vec2 c{size / 2.0f, size / 2.0f};
  const Vec2 star[] = {{c.x, 4}, {c.x + 9, c.y - 9}, {size - 4.0f, c.y}, {c.x + 9, c.y + 9},
                       {c.x, size - 4.0f}, {c.x - 9, c.y + 9}, {4, c.y}, {c.x - 9, c.y - 9}};
  FillCircle(bmp, c, 30, Color{1, 1, 1, 0.35f}, 28);
  FillPolygon(bmp, star, Color::White());
  return bmp;
}

// Every face of a deck by name: its set, suit and rank. The four-colour deck only repaints clubs
// and diamonds; hearts and spades are shared.
struct Face {
  std::string name;
  cards::CardSet set;
  int suit, rank;
  bool fourColour;
};

std::vector<Face> Faces() {
  std::vector<Face> out;
  for (bool fourColour : {false, true}) {
    for (int suit = 1; suit <= 4; ++suit) {
      if (fourColour && suit > 2) continue;
      for (int rank = 2; rank <= 14; ++rank) {
        for (cards::CardSet set : {cards::CardSet::Sideways, cards::CardSet::Normal, cards::CardSet::Large}) {
          out.push_back({cards::CardFaceSpriteName(set, suit, rank, fourColour), set, suit, rank, fourColour});
        }
      }
    }
  }
  return out;
}

Bitmap DrawFace(const Face& f) {
  switch (f.set) {
    case cards::CardSet::Large: return DrawCardFace(f.suit, f.rank, kLargeW, kLargeH, f.fourColour);
    case cards::CardSet::Sideways: return TurnedClockwise(DrawCardFace(f.suit, f.rank, kNormalW, kNormalH, f.fourColour));
    case cards::CardSet::Normal: break;
  }
  return DrawCardFace(f.suit, f.rank, kNormalW, kNormalH, f.fourColour);
}

}  // namespace

Color SuitColour(int suit, bool fourColour) {
  switch (suit) {
    case 1: return fourColour ? Color::Hex(0x128a3a) : Color::Hex(0x161616);
    case 2: return fourColour ? Color::Hex(0x1d5bd6) : Color::Hex(0xd0202a);
    case 3: return Color::Hex(0xd0202a);
    default: return Color::Hex(0x161616);
  }
}

std::vector<engine::SpriteData> DrawTablePieces() {
  auto felt = std::async(std::launch::async, [] {
    return DrawTableFelt(static_cast<int>(engine::kCanvasWidth), static_cast<int>(engine::kCanvasHeight));
  });
  auto rays = std::async(std::launch::async, DrawRays);
  std::vector<engine::SpriteData> out;
  Bitmap back = DrawCardBack(kLargeW, kLargeH);
  out.push_back(TurnedClockwise(back).ToSprite(n::kCardBackSideways));
  out.push_back(std::move(back).ToSprite(n::kCardBack));
  out.push_back(DrawCover(kNormalW, kNormalH).ToSprite(n::kCardCover));
  out.push_back(DrawPeelShadow().ToSprite(n::kPeelShadow));
  for (int k = 0; k < n::kChipKinds; ++k) out.push_back(DrawChipSprite(k).ToSprite(n::ChipSpriteName(k)));
  out.push_back(DrawMark("D", Color::Hex(0xf7f3ea), Color::Hex(0x161616)).ToSprite(n::kDealerMark));
  out.push_back(DrawMark("SB", Color::Hex(0x2f6fd8), Color::White()).ToSprite(n::kSmallBlindMark));
  out.push_back(DrawMark("BB", Color::Hex(0xe08a1a), Color::White()).ToSprite(n::kBigBlindMark));
  out.push_back(DrawSeatFrame().ToSprite(n::kSeatFrame, 30, 30, 30, 30));
  out.push_back(DrawAvatarFrame().ToSprite(n::kAvatarFrame));
  out.push_back(DrawTurnRing().ToSprite(n::kTurnRing));
  out.push_back(DrawSeatEmpty().ToSprite(n::kSeatEmpty));
  out.push_back(DrawPlate(120, 60, 26, Color::Hex(0x000000, 0.6f), Color::Hex(0x000000, 0.7f), Color::Hex(0xd9a441, 0.7f), 2)
                    .ToSprite(n::kPotPlate, 30, 28, 30, 28));
  out.push_back(DrawPlate(200, 110, 30, Color::Hex(0x5a1a1f), Color::Hex(0x2a0a0d), Color::Hex(0xf0c85a), 5)
                    .ToSprite(n::kJackpotPlate, 40, 40, 40, 40));
  for (int d = 0; d < 10; ++d) out.push_back(DrawJackpotDigit(d).ToSprite(n::JackpotDigitSpriteName(d)));
  out.push_back(DrawActionButton(0xf28b82, 0xd32f2f, 0x8e1616, 0x5a0c0c).ToSprite(n::kFoldButton, 52, 62, 52, 50));
  out.push_back(DrawActionButton(0x8fe3a3, 0x2e9d4d, 0x145c2a, 0x0b3a19).ToSprite(n::kCallButton, 52, 62, 52, 50));
  out.push_back(DrawActionButton(0xffe9a0, 0xf0b534, 0xc67c12, 0x6b3d08).ToSprite(n::kBetButton, 52, 62, 52, 50));
  out.push_back(DrawStepButton().ToSprite(n::kStepButton));
  out.push_back(DrawSliderBar(false).ToSprite(n::kSliderTrack, 26, 26, 26, 26));
  out.push_back(DrawSliderBar(true).ToSprite(n::kSliderFill, 26, 26, 26, 26));
  out.push_back(DrawSliderHandle().ToSprite(n::kSliderHandle));
  out.push_back(DrawToggleBox(false).ToSprite(n::kToggleBox));
  out.push_back(DrawToggleBox(true).ToSprite(n::kToggleCheck));
  out.push_back(DrawBanner(960, 320, 0xe0463c, 0xa51620, 0x5c0a10).ToSprite(n::kJackpotBanner));
  out.push_back(DrawBanner(900, 300, 0x5a7cf0, 0x2d3fb0, 0x141c5c).ToSprite(n::kMoneyEventBanner));
  out.push_back(DrawLightSweep().ToSprite(n::kLightSweep));
  out.push_back(DrawSparkle().ToSprite(n::kSparkle));
  out.push_back(felt.get().ToSprite(n::kFelt));
  out.push_back(rays.get().ToSprite(n::kRays));
  return out;
}

std::vector<engine::SpriteData> CardFaceShapes() {
  std::vector<engine::SpriteData> out;
  for (const Face& f : Faces()) {
    engine::SpriteData d;
    d.name = f.name;
    const bool large = f.set == cards::CardSet::Large, sideways = f.set == cards::CardSet::Sideways;
    d.width = large ? kLargeW : sideways ? kNormalH : kNormalW;
    d.height = large ? kLargeH : sideways ? kNormalW : kNormalH;
    out.push_back(std::move(d));
  }
  return out;
}

engine::SpriteData DrawCardFaceSprite(const std::string& name) {
  for (const Face& f : Faces()) {
    if (f.name == name) return DrawFace(f).ToSprite(name);
  }
  return {};
}

std::vector<engine::SpriteData> DrawTable() {
  std::vector<engine::SpriteData> out = DrawTablePieces();
  for (const Face& f : Faces()) out.push_back(DrawFace(f).ToSprite(f.name));
  return out;
}

// The table seen from above: a dark room, a wooden rail round a stadium of green felt (standing
// or lying, as the rail's box is), a lighter centre where the cards lie, and a thin gold line
// inside the rail.
Bitmap DrawTableFelt(int w, int h, Box rail) {
  Bitmap bmp(w, h);
  const float railR = std::min(rail.w, rail.h) / 2;
  const Box felt = rail.Inflated(-40);
  const float feltR = railR - 40;
  const Vec2 light{w * 0.5f, h * 0.46f};
  const float reach = std::max(felt.w, felt.h) * 0.62f;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Vec2 p{x + 0.5f, y + 0.5f};
      const float grain = PixelNoise(x, y, 5) * 0.015f + PixelNoise(x / 3, y / 3, 9) * 0.01f;
      // The room: dark blue-grey, lighter round the table.
      const float room = std::clamp(1 - sdf::Length(p - light) / (std::max(w, h) * 0.75f), 0.0f, 1.0f);
      Color c = Mix(Color::Hex(0x07090d), Color::Hex(0x1a2230), room * room);
      const float dr = sdf::RoundedBox(p, rail, railR);
      if (dr < 12) {  // the rail's shadow on the floor
        c = Mix(c, Color::Black(), 0.55f * std::clamp(1 - dr / 12, 0.0f, 1.0f));
      }
      if (dr < 0.5f) {
        const float k = std::clamp(-dr / 40, 0.0f, 1.0f);  // 0 at the outer edge, 1 at the felt
        Color wood = Mix(Color::Hex(0x3b1f0e), Color::Hex(0x7a4421), std::sin(k * kPi));
        wood = Mix(wood, Color::Hex(0x2a1608), 0.25f * (PixelNoise(x / 2, y / 9, 3) * 0.5f + 0.5f));
        c = Mix(c, wood, std::clamp(0.5f - dr, 0.0f, 1.0f));
      }
      const float df = sdf::RoundedBox(p, felt, feltR);
      if (df < 0.5f) {
        const float t = std::min(sdf::Length(p - light) / reach, 1.0f);
        Color f = Mix(Color::Hex(0x1f8a52), Color::Hex(0x0c4a2b), t * t);
        f = Mix(f, Color::Black(), 0.35f * std::clamp(1 + df / 26, 0.0f, 1.0f));  // the rail's inner shadow
        f = {f.r + grain, f.g + grain * 1.2f, f.b + grain, 1};
        const float gold = std::abs(df + 22) - 1.2f;
        if (gold < 1) f = Mix(f, Color::Hex(0xd9b45a), 0.6f * std::clamp(1 - gold, 0.0f, 1.0f));
        c = Mix(c, f, std::clamp(0.5f - df, 0.0f, 1.0f));
      }
      bmp.Set(x, y, {c.r, c.g, c.b, 1});
    }
  }
  return bmp;
}

Bitmap DrawTableFelt(int w, int h) { return DrawTableFelt(w, h, Box{30, 250, w - 60.0f, h - 500.0f}); }

}  // namespace art
