/*
 * Defines the four suits as distances, negative inside and positive outside, and paints suits,
 * chips and card blanks from them. Suits are modelled in a unit frame with y up; sdf::SuitShape
 * maps a pixel into that frame and scales the result back, so Fill receives distances in pixels.
 * Chips and cards are stacks of layers painted from the shadow up to the outlines, so the order of
 * the calls decides what covers what. Nothing is kept between calls.
 */
#include "art/Shapes.h"

#include <array>
#include <cmath>

namespace art {

namespace {

constexpr float kPi = 3.14159265f;

float Dot2(Vec2 v) { return v.x * v.x + v.y * v.y; }

// A heart with its point at the origin and its lobes above (y up), 1.21 wide and 1.10 tall.
float Heart(Vec2 p) {
  // The shape is symmetric, so only the right half is worked out. Beyond the line x + y = 1 the
  // lobe's circle is nearest; below it, the notch at (0, 1) or the straight side along x = y.
  p.x = std::abs(p.x);
  if (p.y + p.x > 1.0f) return std::sqrt(Dot2(p - Vec2{0.25f, 0.75f})) - std::sqrt(2.0f) / 4.0f;
  const float m = 0.5f * std::max(p.x + p.y, 0.0f);
  const float d = std::sqrt(std::min(Dot2(p - Vec2{0.0f, 1.0f}), Dot2(p - Vec2{m, m})));
  return p.x > p.y ? d : -d;
}

// Both follow from the lobe circle in Heart, centre (0.25, 0.75), radius sqrt(2)/4 = 0.3536: 2 *
// (0.25 + 0.3536) and 0.75 + 0.3536. Change them together with it.
constexpr float kHeartWidth = 1.2071f;
constexpr float kHeartHeight = 1.1036f;

float Triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  const std::array<Vec2, 3> pts{a, b, c};
  return sdf::Polygon(p, pts);
}

// Suits in a unit frame: centre at the origin, y up, about -0.5..0.5 on both axes.
float UnitSuit(Vec2 q, Suit suit) {
  switch (suit) {
    case Suit::Hearts: {
      // Scales the heart to a width of 1. Coordinates are divided by m and the distance multiplied
      // by it, which keeps the distance true in the unit frame.
      const float m = 1.0f / kHeartWidth;
      return Heart({q.x / m, q.y / m + kHeartHeight / 2}) * m;
    }
    case Suit::Spades: {
      const float m = 0.92f / kHeartWidth;
      const float body = Heart({q.x / m, (0.5f - q.y) / m}) * m;  // upside down: the point on top
      // The body ends at about y = -0.34, so the stem starts inside it and carries the symbol down
      // to -0.5.
      const float stem = Triangle(q, {0, -0.1f}, {-0.2f, -0.5f}, {0.2f, -0.5f});
      return sdf::Union(body, stem);
    }
    case Suit::Diamonds: {
      const std::array<Vec2, 4> pts{Vec2{0, 0.5f}, Vec2{0.38f, 0}, Vec2{0, -0.5f}, Vec2{-0.38f, 0}};
      return sdf::Polygon(q, pts);
    }
    case Suit::Clubs: {
      float d = sdf::Circle(q, {0, 0.255f}, 0.225f);
      d = sdf::Union(d, sdf::Circle(q, {-0.25f, -0.07f}, 0.225f));
      d = sdf::Union(d, sdf::Circle(q, {0.25f, -0.07f}, 0.225f));
      // The three leaves do not reach the middle; this small disc closes the gap between them.
      d = sdf::Union(d, sdf::Circle(q, {0, 0.02f}, 0.14f));
      return sdf::Union(d, Triangle(q, {0, 0.02f}, {-0.19f, -0.5f}, {0.19f, -0.5f}));
    }
  }
  // A value outside the enum counts as outside the shape everywhere.
  return 1;
}

}  // namespace

float sdf::SuitShape(Vec2 p, Suit suit, Vec2 center, float size) {
  // Flips y, since bitmap rows grow downwards: with center.y 100 and size 40, a pixel at y 80
  // gives q.y = 0.5, the top. The size must not be zero.
  const Vec2 q{(p.x - center.x) / size, (center.y - p.y) / size};
  return UnitSuit(q, suit) * size;
}

bool IsRedSuit(Suit suit) { return suit == Suit::Hearts || suit == Suit::Diamonds; }

void FillSuit(Bitmap& bitmap, Suit suit, Vec2 center, float size, const Paint& paint) {
  // Reaches 0.15 of the size past the symbol on each side, leaving room for smoothed edges; at
  // size 40 that is 6 pixels.
  const Box area{center.x - size * 0.65f, center.y - size * 0.65f, size * 1.3f, size * 1.3f};
  Fill(bitmap, area, [&](Vec2 p) { return sdf::SuitShape(p, suit, center, size); }, paint);
}

void DrawChip(Bitmap& bitmap, Vec2 center, float radius, const ChipStyle& s) {
  const float r = radius;
  const Color dark = Mix(s.body, Color::Black(), 0.35f);
  FillCircle(bitmap, center + Vec2{0, r * 0.07f}, r, Color{0, 0, 0, 0.35f}, r * 0.14f);
  FillCircle(bitmap, center, r,
             Paint::Radial(center - Vec2{r * 0.2f, r * 0.25f}, r * 1.2f,
                           {{0, Mix(s.body, Color::White(), 0.12f)}, {1, Mix(s.body, Color::Black(), 0.2f)}}));

  // Six light spots on the rim: ring sectors.
  const Box area{center.x - r, center.y - r, 2 * r, 2 * r};
  Fill(bitmap, area, [&](Vec2 p) {
    const Vec2 d = p - center;
    const float dist = sdf::Length(d);
    // The larger of two distances is their intersection: inside the rim and outside 0.74 of the
    // radius.
    const float ring = std::max(dist - r, r * 0.74f - dist);
    float a = std::atan2(d.y, d.x) + kPi / 2;
    const float sector = 2 * kPi / 6;
    // The added 100 sectors keep fmod's input positive, as atan2 can be negative. Each spot covers
    // 0.44 of its 60 degree sector, about 26 degrees.
    a = std::fmod(a + 100 * sector, sector) - sector / 2;  // angle from the nearest spot's middle
    // Multiplying the angle by the distance from the centre turns it into pixels along the arc,
    // the same unit as the ring's distance.
    const float wedge = (std::abs(a) - sector * 0.22f) * dist;
    return std::max(ring, wedge);
  }, s.spots);

  // A dashed ring just inside the spots.
  Fill(bitmap, area, [&](Vec2 p) {
    const Vec2 d = p - center;
    const float dist = sdf::Length(d);
    const float ring = std::abs(dist - r * 0.66f) - r * 0.025f;
    // 24 steps of 15 degrees, 9 of them painted and 6 left open.
    const float dash = 2 * kPi / 24;
    float a = std::fmod(std::atan2(d.y, d.x) + 100 * dash, dash) - dash / 2;
    return std::max(ring, (std::abs(a) - dash * 0.3f) * dist);
  }, WithAlpha(s.spots, 0.85f));

  FillCircle(bitmap, center, r * 0.54f,
             Paint::Vertical(center.y - r * 0.54f, center.y + r * 0.54f, Mix(s.inlay, Color::White(), 0.4f),
                             Mix(s.inlay, Color::Black(), 0.1f)));
  // The minimum widths keep the lines visible on small chips: at radius 28 this one would be 0.98
  // pixels and becomes 1.5.
  StrokeCircle(bitmap, center, r * 0.54f, std::max(1.5f, r * 0.035f), dark);
  StrokeCircle(bitmap, center, r * 0.46f, std::max(1.0f, r * 0.015f), WithAlpha(s.body, 0.6f));
  StrokeCircle(bitmap, center, r, std::max(1.5f, r * 0.025f), dark);
}

void DrawCardBlank(Bitmap& bitmap, Box box, float degrees) {
  const Vec2 c = box.center();
  const float radius = box.w * 0.09f;
  // Half the diagonal covers the card at any angle; the extra 0.12 of the width makes room for the
  // shadow's shift and soft edge.
  const float reach = sdf::Length({box.w, box.h}) / 2 + box.w * 0.12f;
  const Box area{c.x - reach, c.y - reach, 2 * reach, 2 * reach};
  // Turns the point back instead of turning the box. The shadow's offset is therefore measured
  // along the card's own axes and turns with it.
  auto card = [&](Vec2 p, Box b) { return sdf::RoundedBox(sdf::Unrotate(p, c, degrees), b, radius); };
  Fill(bitmap, area, [&](Vec2 p) { return card(p, box.Offset(box.w * 0.02f, box.w * 0.04f)); },
       Color{0, 0, 0, 0.45f}, box.w * 0.08f);
  Fill(bitmap, area, [&](Vec2 p) { return card(p, box); },
       Paint::Vertical(c.y - box.h / 2, c.y + box.h / 2, Color::Hex(0xffffff), Color::Hex(0xece6da)));
  Fill(bitmap, area, [&](Vec2 p) { return sdf::InnerBand(card(p, box), std::max(1.5f, box.w * 0.008f)); },
       Color::Hex(0x9a9286));
}

}  // namespace art
