/*
 * Turns text into line segments and paints them as one shape. Make describes each character as
 * polylines in a cell of height 1, GlyphOf keeps the results in a table built on first use, and
 * StrokeTextWidth and DrawStrokeText both read from it. The two must skip the same characters and
 * use the same gap, because callers centre text by the measured width and the drawing derives its
 * squeeze from it.
 */
#include "art/StrokeFont.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kGap = 0.14f;  // between letters, at height 1

using Polyline = std::vector<Vec2>;

// Width and points are in units of the text height. A glyph without strokes marks a character the
// font does not have.
struct Glyph {
  float width = 0;
  std::vector<Polyline> strokes;
};

// Points of an elliptic arc; angles in degrees, 0 to the right, 90 down (y grows downwards).
Polyline Arc(Vec2 c, Vec2 r, float from, float to, int segments = 20) {
  Polyline out;
  // Both ends are included, so 20 segments give 21 points. Angles may pass 360 to continue through
  // the right side, and from > to runs the arc the other way round.
  for (int i = 0; i <= segments; ++i) {
    const float a = (from + (to - from) * static_cast<float>(i) / segments) * kPi / 180;
    out.push_back({c.x + r.x * std::cos(a), c.y + r.y * std::sin(a)});
  }
  return out;
}

// The last point of one part and the first of the next become neighbours, so a straight stroke
// connects them. The slanted stroke of the 2 and the left side of the 5 come about this way.
Polyline Join(std::initializer_list<Polyline> parts) {
  Polyline out;
  for (const Polyline& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Glyph Turned(Glyph g) {  // half a turn: 6 becomes 9
  for (Polyline& line : g.strokes) {
    // Both axes are reversed within the cell: in the 6, the point (0.02, 0.68) becomes (0.58,
    // 0.32) in the 9.
    for (Vec2& p : line) p = {g.width - p.x, 1 - p.y};
  }
  return g;
}

// Letter shapes in a cell one unit tall (y down), `width` wide. Strokes end inside the cell, so
// a weight of about a tenth of the height keeps them there.
Glyph Make(char c) {
  switch (c) {
    case '0': return {0.56f, {Arc({0.28f, 0.5f}, {0.28f, 0.5f}, 0, 360, 36)}};
    case '1': return {0.3f, {{{0.02f, 0.2f}, {0.24f, 0.0f}, {0.24f, 1.0f}}}};
    case '2':
      return {0.6f, {Join({Arc({0.3f, 0.28f}, {0.28f, 0.28f}, 195, 380), {{0.02f, 1.0f}, {0.62f, 1.0f}}})}};
    case '3':
      return {0.6f, {Join({Arc({0.3f, 0.25f}, {0.26f, 0.25f}, 200, 450), Arc({0.3f, 0.74f}, {0.3f, 0.26f}, 270, 520)})}};
    case '4': return {0.64f, {{{0.47f, 1.0f}, {0.47f, 0.0f}, {0.0f, 0.68f}, {0.64f, 0.68f}}}};
    case '5':
      return {0.6f, {Join({{{0.56f, 0.0f}, {0.1f, 0.0f}}, Arc({0.3f, 0.68f}, {0.3f, 0.32f}, 215, 515)})}};
    case '6':
      // Runs backwards from the upper right over the top to the left side, then straight down to
      // (0.02, 0.68), the leftmost point of the closed bowl.
      return {0.6f, {Join({Arc({0.3f, 0.5f}, {0.28f, 0.5f}, 295, 180), {{0.02f, 0.68f}}}),
                     Arc({0.3f, 0.68f}, {0.28f, 0.32f}, 0, 360, 30)}};
    case '7': return {0.6f, {{{0.0f, 0.0f}, {0.6f, 0.0f}, {0.2f, 1.0f}}}};
    case '8':
      return {0.6f, {Arc({0.3f, 0.25f}, {0.24f, 0.25f}, 0, 360, 30), Arc({0.3f, 0.73f}, {0.29f, 0.27f}, 0, 360, 30)}};
    case '9': return Turned(Make('6'));
    case 'J':
      return {0.6f, {Join({{{0.3f, 0.0f}, {0.6f, 0.0f}, {0.6f, 0.7f}}, Arc({0.32f, 0.7f}, {0.28f, 0.3f}, 0, 165)})}};
    case 'Q':
      return {0.7f, {Arc({0.34f, 0.48f}, {0.32f, 0.48f}, 0, 360, 36), {{0.4f, 0.7f}, {0.7f, 1.0f}}}};
    case 'K': return {0.62f, {{{0.04f, 0.0f}, {0.04f, 1.0f}}, {{0.62f, 0.0f}, {0.04f, 0.62f}}, {{0.24f, 0.44f}, {0.62f, 1.0f}}}};
    case 'A': return {0.66f, {{{0.0f, 1.0f}, {0.33f, 0.0f}, {0.66f, 1.0f}}, {{0.13f, 0.66f}, {0.53f, 0.66f}}}};
    case 'D':
      // The arc starts at the top, where the straight part ends, and finishes at (0.25, 1), where
      // that part began, closing the outline.
      return {0.6f, {Join({{{0.25f, 1.0f}, {0.04f, 1.0f}, {0.04f, 0.0f}, {0.25f, 0.0f}},
                           Arc({0.25f, 0.5f}, {0.34f, 0.5f}, 270, 450)})}};
    case 'S':
      // The upper arc runs backwards and ends at (0.3, 0.5), exactly where the lower one starts,
      // so the curve has no break.
      return {0.6f, {Join({Arc({0.3f, 0.25f}, {0.27f, 0.25f}, 340, 90), Arc({0.3f, 0.75f}, {0.29f, 0.25f}, 270, 520)})}};
    case 'B':
      return {0.6f, {{{0.04f, 0.0f}, {0.04f, 1.0f}},
                     Join({{{0.04f, 0.0f}, {0.3f, 0.0f}}, Arc({0.3f, 0.25f}, {0.24f, 0.25f}, 270, 450), {{0.04f, 0.5f}}}),
                     Join({{{0.04f, 0.5f}, {0.32f, 0.5f}}, Arc({0.32f, 0.75f}, {0.28f, 0.25f}, 270, 450), {{0.04f, 1.0f}}})}};
    default: return {};
  }
}

const Glyph& GlyphOf(char c) {
  // C++ initialises a local static once even when several threads arrive together, which matters
  // because DrawTable draws card faces on two threads. A new character needs both a case in Make
  // and a place in this string.
  static const std::vector<Glyph> table = [] {
    std::vector<Glyph> t(128);
    for (char ch : std::string_view("0123456789JQKADSB")) t[static_cast<unsigned char>(ch)] = Make(ch);
    return t;
  }();
  static const Glyph none;
  // A plain char may be negative; the conversion makes such values 128 or more, which the range
  // check sends to the empty glyph.
  const auto i = static_cast<unsigned char>(c);
  return i < table.size() ? table[i] : none;
}

}  // namespace

// Gaps are counted only between characters that are drawn: "10" is 0.3 + 0.56 + 0.14 = 1.0. The
// width follows the strokes' centre lines and leaves out their thickness.
float StrokeTextWidth(std::string_view text) {
  float w = 0;
  int n = 0;
  for (char c : text) {
    const Glyph& g = GlyphOf(c);
    if (g.strokes.empty()) continue;
    w += g.width;
    ++n;
  }
  return n > 1 ? w + kGap * static_cast<float>(n - 1) : w;
}

// The origin and height also refer to centre lines, so the ink reaches half a weight further on
// each side. DrawCardFace allows for this by moving the origin in and reducing the height.
void DrawStrokeText(Bitmap& bitmap, std::string_view text, Vec2 origin, float height, float maxWidth, float weight,
                    const Paint& paint) {
  const float natural = StrokeTextWidth(text) * height;
  // Covers empty text, text without known characters and a zero height, and keeps the division
  // below from meeting a zero width.
  if (natural <= 0) return;
  // Only x is squeezed: "10" at height 40 is 40 wide, so a maxWidth of 30 gives 0.75. The stroke
  // thickness stays as asked, since it is applied later in pixels.
  const float sx = maxWidth > 0 && natural > maxWidth ? maxWidth / natural : 1.0f;
  // Segments of every letter, in pixels.
  std::vector<std::pair<Vec2, Vec2>> segments;
  float x = origin.x;
  for (char c : text) {
    const Glyph& g = GlyphOf(c);
    if (g.strokes.empty()) continue;
    for (const Polyline& line : g.strokes) {
      // Written as i + 1 because size() - 1 would wrap round on an empty polyline.
      for (size_t i = 0; i + 1 < line.size(); ++i) {
        auto at = [&](Vec2 p) { return Vec2{x + p.x * height * sx, origin.y + p.y * height}; };
        segments.emplace_back(at(line[i]), at(line[i + 1]));
      }
    }
    x += (g.width + kGap) * height * sx;
  }
  const float half = weight / 2;
  // A full weight of margin on each side: half for the stroke itself, half for its smoothed edge.
  const Box area{origin.x - weight, origin.y - weight, natural * sx + 2 * weight, height + 2 * weight};
  Fill(bitmap, area, [&](Vec2 p) {
    float d = 1e9f;
    // The nearest segment decides, which merges all strokes into one shape. Crossings and joints
    // are thus painted once, even with a translucent paint.
    for (const auto& [a, b] : segments) d = std::min(d, sdf::Capsule(p, a, b, half));
    return d;
  }, paint);
}

}  // namespace art
