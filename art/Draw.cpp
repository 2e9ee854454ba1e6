/*
 * Implements the gradients, the distance functions and the common shapes. A shape helper chooses a
 * box that holds the shape with its soft edge, wraps a distance function in a lambda and passes
 * both to Fill, which asks the paint for the colour of each covered pixel. Paint reduces a
 * position to one number along the gradient, and Sample looks that up in the stops, which must be
 * in rising order of t.
 */
#include "art/Draw.h"

namespace art {

// ---- paints

Paint Paint::Vertical(float top, float bottom, Color topColor, Color bottomColor) {
  return Vertical(top, bottom, {{0, topColor}, {1, bottomColor}});
}

Paint Paint::Vertical(float top, float bottom, std::vector<GradientStop> stops) {
  return Linear({0, top}, {0, bottom}, std::move(stops));
}

Paint Paint::Linear(Vec2 from, Vec2 to, std::vector<GradientStop> stops) {
  Paint p;
  p.m_Kind = Kind::Linear;
  p.m_From = from;
  const Vec2 d = to - from;
  const float len2 = d.x * d.x + d.y * d.y;
  // Dividing by the squared length makes the dot product in At run from 0 at `from` to 1 at `to`.
  // Example: from y 10 to y 30 the direction is 20 / 400 = 0.05, so y 20 gives 0.5. Equal ends
  // give t 0 everywhere.
  p.m_Dir = len2 > 0 ? d * (1.0f / len2) : Vec2{};
  p.m_Stops = std::move(stops);
  return p;
}

Paint Paint::Radial(Vec2 center, float radius, std::vector<GradientStop> stops) {
  Paint p;
  p.m_Kind = Kind::Radial;
  p.m_From = center;
  // At divides by the radius, so zero or less is replaced.
  p.m_Radius = radius > 0 ? radius : 1;
  p.m_Stops = std::move(stops);
  return p;
}

Color Paint::At(float x, float y) const {
  switch (m_Kind) {
    case Kind::Solid:
      return m_Stops.front().color;
    case Kind::Linear:
      return Sample((x - m_From.x) * m_Dir.x + (y - m_From.y) * m_Dir.y);
    case Kind::Radial:
      return Sample(sdf::Length({x - m_From.x, y - m_From.y}) / m_Radius);
  }
  return m_Stops.front().color;
}

Color Paint::Sample(float t) const {
  if (m_Stops.empty()) return Color::Clear();
  // Positions before the first stop or past the last keep that stop's colour.
  if (t <= m_Stops.front().t) return m_Stops.front().color;
  for (size_t i = 1; i < m_Stops.size(); ++i) {
    const GradientStop& a = m_Stops[i - 1];
    const GradientStop& b = m_Stops[i];
    // Earlier stops have been passed, so t lies between a and b. Two stops at the same t make a
    // hard edge: t itself takes the first colour, anything above it blends on from the second.
    if (t <= b.t) return b.t > a.t ? Mix(a.color, b.color, (t - a.t) / (b.t - a.t)) : b.color;
  }
  return m_Stops.back().color;
}

// ---- distances

namespace sdf {

float Circle(Vec2 p, Vec2 center, float radius) { return Length(p - center) - radius; }

float Ellipse(Vec2 p, Vec2 center, Vec2 radii) {
  // The implicit function divided by its gradient length: exact on the edge, close near it.
  const Vec2 q{(p.x - center.x) / radii.x, (p.y - center.y) / radii.y};
  const float f = q.x * q.x + q.y * q.y - 1;
  const Vec2 g{2 * q.x / radii.x, 2 * q.y / radii.y};
  const float gl = Length(g);
  const float deepest = -std::min(radii.x, radii.y);
  // At the centre the gradient vanishes and cannot be divided by.
  if (gl < 1e-6f) return deepest;
  return std::max(f / gl, deepest);  // deep inside the estimate overshoots
}

float RoundedBox(Vec2 p, Box box, float radius) {
  const Vec2 c = box.center();
  // Limits the corners to half the shorter side: a 100 x 40 box with radius 30 uses 20 and becomes
  // a pill.
  const float r = std::min({radius, box.w / 2, box.h / 2});
  const Vec2 q{std::abs(p.x - c.x) - (box.w / 2 - r), std::abs(p.y - c.y) - (box.h / 2 - r)};
  const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float Capsule(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
  const Vec2 pa = p - a, ba = b - a;
  const float len2 = ba.x * ba.x + ba.y * ba.y;
  // A segment of zero length counts as its start point, so it draws a round dot.
  const float h = len2 > 0 ? std::clamp((pa.x * ba.x + pa.y * ba.y) / len2, 0.0f, 1.0f) : 0.0f;
  return Length(pa - ba * h) - halfWidth;
}

float Polygon(Vec2 p, std::span<const Vec2> v) {
  // No area to fill; the huge distance makes Fill skip every tile.
  if (v.size() < 3) return 1e9f;
  float d2 = 1e30f;
  bool inside = false;
  // j trails i by one and starts at the last corner, which closes the outline.
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const Vec2 e = v[j] - v[i];
    const Vec2 w = p - v[i];
    const float len2 = e.x * e.x + e.y * e.y;
    const float h = len2 > 0 ? std::clamp((w.x * e.x + w.y * e.y) / len2, 0.0f, 1.0f) : 0.0f;
    const Vec2 b = w - e * h;
    d2 = std::min(d2, b.x * b.x + b.y * b.y);
    // Even-odd crossing test for the sign.
    if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x) {
      // Counts the edges to the right of p; an odd count means inside. The first half of the test
      // rules out level edges, so the division is never by zero.
      inside = !inside;
    }
  }
  const float d = std::sqrt(d2);
  return inside ? -d : d;
}

Vec2 Unrotate(Vec2 p, Vec2 center, float degrees) {
  // The point turns against the shape's rotation. For 90 degrees, a point right of the centre maps
  // to one above it, so the shape's top appears on the right.
  const float r = -degrees * 3.14159265f / 180.0f;
  const float cs = std::cos(r), sn = std::sin(r);
  const Vec2 d = p - center;
  return {center.x + d.x * cs - d.y * sn, center.y + d.x * sn + d.y * cs};
}

}  // namespace sdf

// ---- common shapes

void FillRect(Bitmap& bitmap, Box box, const Paint& paint) {
  // The largest of the four side distances. The box needs no growing, since Fill rounds it out to
  // whole pixels and the crisp edge reaches only half a pixel.
  Fill(bitmap, box, [&](Vec2 p) {
    return std::max(std::max(box.x - p.x, p.x - box.right()), std::max(box.y - p.y, p.y - box.bottom()));
  }, paint);
}

void FillRoundedRect(Bitmap& bitmap, Box box, float radius, const Paint& paint, float softness) {
  // The fade ends softness / 2 outside the edge, so the grown box does not cut it off.
  Fill(bitmap, box.Inflated(softness + 1), [&](Vec2 p) { return sdf::RoundedBox(p, box, radius); }, paint,
       softness);
}

void StrokeRoundedRect(Bitmap& bitmap, Box box, float radius, float width, const Paint& paint) {
  // The band lies inwards from the edge, so one extra pixel is enough for any width.
  Fill(bitmap, box.Inflated(1), [&](Vec2 p) { return sdf::InnerBand(sdf::RoundedBox(p, box, radius), width); },
       paint);
}

void FillCircle(Bitmap& bitmap, Vec2 center, float radius, const Paint& paint, float softness) {
  const float r = radius + softness + 1;
  Fill(bitmap, {center.x - r, center.y - r, 2 * r, 2 * r}, [&](Vec2 p) { return sdf::Circle(p, center, radius); },
       paint, softness);
}

void StrokeCircle(Bitmap& bitmap, Vec2 center, float radius, float width, const Paint& paint) {
  const float r = radius + 1;
  Fill(bitmap, {center.x - r, center.y - r, 2 * r, 2 * r},
       [&](Vec2 p) { return sdf::InnerBand(sdf::Circle(p, center, radius), width); }, paint);
}

void FillEllipse(Bitmap& bitmap, Vec2 center, Vec2 radii, const Paint& paint, float softness) {
  const float m = softness + 1;
  Fill(bitmap, {center.x - radii.x - m, center.y - radii.y - m, 2 * (radii.x + m), 2 * (radii.y + m)},
       [&](Vec2 p) { return sdf::Ellipse(p, center, radii); }, paint, softness);
}

void FillPolygon(Bitmap& bitmap, std::span<const Vec2> points, const Paint& paint) {
  // The bounds below start from the first point, so there must be one.
  if (points.empty()) return;
  float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
  for (Vec2 p : points) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  Fill(bitmap, Box{x0, y0, x1 - x0, y1 - y0}.Inflated(1), [&](Vec2 p) { return sdf::Polygon(p, points); }, paint);
}

void DrawLine(Bitmap& bitmap, Vec2 a, Vec2 b, float width, const Paint& paint) {
  const float h = width / 2;
  // The round ends reach half the width past a and b, which this box includes.
  const Box area{std::min(a.x, b.x) - h, std::min(a.y, b.y) - h, std::abs(b.x - a.x) + width,
                 std::abs(b.y - a.y) + width};
  Fill(bitmap, area.Inflated(1), [&](Vec2 p) { return sdf::Capsule(p, a, b, h); }, paint);
}

void DropShadow(Bitmap& bitmap, Box box, float radius, float blur, Color color) {
  // The blur straddles the edge: with 20, the shadow fades from 10 pixels inside to 10 outside.
  FillRoundedRect(bitmap, box, radius, color, blur);
}

}  // namespace art
