#pragma once
// A small drawing toolkit on bitmaps. Shapes are signed distance functions (pixels, negative
// inside), so every edge is anti-aliased the same way and shapes combine with min/max; paints
// are solid colours or gradients. Coordinates are bitmap pixels, y down; pixel centres are at
// +0.5.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "art/Bitmap.h"

namespace art {

struct GradientStop {
  float t;  // 0..1 along the gradient
  Color color;
};

// What fills a shape: a colour, or a gradient along a line or out from a centre.
class Paint {
 public:
  Paint(Color c) : m_Stops{{0, c}} {}  // NOLINT: a colour is a paint
  static Paint Vertical(float top, float bottom, Color topColor, Color bottomColor);
  static Paint Vertical(float top, float bottom, std::vector<GradientStop> stops);
  static Paint Linear(Vec2 from, Vec2 to, std::vector<GradientStop> stops);
  static Paint Radial(Vec2 center, float radius, std::vector<GradientStop> stops);

  Color At(float x, float y) const;

 private:
  enum class Kind { Solid, Linear, Radial };
  Paint() = default;
  Color Sample(float t) const;
  Kind m_Kind = Kind::Solid;
  Vec2 m_From, m_Dir;  // linear: start and direction divided by its squared length
  float m_Radius = 1;
  std::vector<GradientStop> m_Stops;
};

// Signed distances (pixels; negative inside).
namespace sdf {
inline float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Circle(Vec2 p, Vec2 center, float radius);
// An approximation good near the edge, which is where it matters for anti-aliasing.
float Ellipse(Vec2 p, Vec2 center, Vec2 radii);
float RoundedBox(Vec2 p, Box box, float radius);
// A stroke of the given half width along a segment, with round ends.
float Capsule(Vec2 p, Vec2 a, Vec2 b, float halfWidth);
// Any simple polygon, points in order.
float Polygon(Vec2 p, std::span<const Vec2> points);
// A band of `width` just inside the shape's edge (a border).
inline float InnerBand(float d, float width) { return std::max(d, -(d + width)); }
inline float Union(float a, float b) { return std::min(a, b); }
inline float Intersect(float a, float b) { return std::max(a, b); }
inline float Subtract(float a, float b) { return std::max(a, -b); }
// The point `p` seen from a frame turned by `degrees` (clockwise on screen) about `center`:
// evaluating a shape there draws it turned.
Vec2 Unrotate(Vec2 p, Vec2 center, float degrees);
}  // namespace sdf

// Coverage of a pixel at distance d: a one-pixel ramp for crisp edges, wider for soft ones.
inline float Coverage(float d, float softness) {
  float t = std::clamp(0.5f - d / softness, 0.0f, 1.0f);
  if (softness > 1.5f) t = t * t * (3 - 2 * t);
  return t;
}

// Paints every pixel of `area` by the shape's coverage. `softness` widens the edge (shadows,
// glows); 1 is a crisp anti-aliased edge. The area is walked in tiles: one distance at a tile's
// centre tells whether the whole tile is outside or inside, which holds for true distances and
// for the close approximations here (a margin covers distances that grow up to 1.5 times as
// fast as a true one).
template <class Shape>
void Fill(Bitmap& bitmap, Box area, Shape&& shape, const Paint& paint, float softness = 1.0f) {
  constexpr int kTile = 8;
  const float margin = 1.5f * 4.95f + softness / 2;  // 4.95: centre to farthest pixel centre of a tile
  const int x0 = std::max(0, static_cast<int>(std::floor(area.x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(area.y)));
  const int x1 = std::min(bitmap.width(), static_cast<int>(std::ceil(area.right())));
  const int y1 = std::min(bitmap.height(), static_cast<int>(std::ceil(area.bottom())));
  for (int ty = y0; ty < y1; ty += kTile) {
    const int ty1 = std::min(ty + kTile, y1);
    for (int tx = x0; tx < x1; tx += kTile) {
      const int tx1 = std::min(tx + kTile, x1);
      const float dc = shape(Vec2{(tx + tx1) * 0.5f, (ty + ty1) * 0.5f});
      if (dc > margin) continue;
      const bool inside = dc < -margin;
      for (int y = ty; y < ty1; ++y) {
        for (int x = tx; x < tx1; ++x) {
          const Vec2 p{x + 0.5f, y + 0.5f};
          const float c = inside ? 1.0f : Coverage(shape(p), softness);
          if (c > 0) bitmap.Blend(x, y, paint.At(p.x, p.y), c);
        }
      }
    }
  }
}

// Changes pixels of `area` in place: fn(Color&, x, y).
template <class Fn>
void Shade(Bitmap& bitmap, Box area, Fn&& fn) {
  const int x0 = std::max(0, static_cast<int>(area.x));
  const int y0 = std::max(0, static_cast<int>(area.y));
  const int x1 = std::min(bitmap.width(), static_cast<int>(std::ceil(area.right())));
  const int y1 = std::min(bitmap.height(), static_cast<int>(std::ceil(area.bottom())));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      Color c = bitmap.Get(x, y);
      fn(c, x, y);
      bitmap.Set(x, y, c);
    }
  }
}

// Repeatable value noise in -1..1 per pixel, for textures such as felt.
inline float PixelNoise(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xffff) / 32767.5f - 1.0f;
}

// The common shapes.
void FillRect(Bitmap& bitmap, Box box, const Paint& paint);
void FillRoundedRect(Bitmap& bitmap, Box box, float radius, const Paint& paint, float softness = 1.0f);
// A border of `width` inside the rounded rectangle's edge.
void StrokeRoundedRect(Bitmap& bitmap, Box box, float radius, float width, const Paint& paint);
void FillCircle(Bitmap& bitmap, Vec2 center, float radius, const Paint& paint, float softness = 1.0f);
void StrokeCircle(Bitmap& bitmap, Vec2 center, float radius, float width, const Paint& paint);
void FillEllipse(Bitmap& bitmap, Vec2 center, Vec2 radii, const Paint& paint, float softness = 1.0f);
void FillPolygon(Bitmap& bitmap, std::span<const Vec2> points, const Paint& paint);
void DrawLine(Bitmap& bitmap, Vec2 a, Vec2 b, float width, const Paint& paint);
// A soft shadow of a rounded rectangle: `blur` pixels of fall-off around its edge.
void DropShadow(Bitmap& bitmap, Box box, float radius, float blur, Color color);

}  // namespace art
