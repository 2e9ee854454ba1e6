#pragma once
// An RGBA picture being drawn: straight (not premultiplied) alpha, 0xAARRGGBB, row-major from the
// top row, y down. It becomes an engine sprite once finished.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Sprite.h"

namespace art {

using engine::Color;
using engine::Vec2;

// An axis-aligned box in bitmap pixels: left, top, width, height (y down).
struct Box {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr float right() const { return x + w; }
  constexpr float bottom() const { return y + h; }
  constexpr Vec2 center() const { return {x + w / 2, y + h / 2}; }
  // The box grown by d on every side (shrunk for a negative d).
  constexpr Box Inflated(float d) const { return {x - d, y - d, w + 2 * d, h + 2 * d}; }
  constexpr Box Offset(float dx, float dy) const { return {x + dx, y + dy, w, h}; }
};

inline std::uint32_t PackChannel(float v) {
  return static_cast<std::uint32_t>((v < 0 ? 0 : v > 1 ? 1 : v) * 255.0f + 0.5f);
}
inline std::uint32_t PackArgb(Color c) {
  return PackChannel(c.a) << 24 | PackChannel(c.r) << 16 | PackChannel(c.g) << 8 | PackChannel(c.b);
}
inline Color UnpackArgb(std::uint32_t argb) {
  constexpr float k = 1.0f / 255.0f;
  return {((argb >> 16) & 0xff) * k, ((argb >> 8) & 0xff) * k, (argb & 0xff) * k, (argb >> 24) * k};
}
// Linear mix of two colours, t in 0..1.
inline Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

class Bitmap {
 public:
  Bitmap(int width, int height, Color fill = Color::Clear());

  int width() const { return m_Width; }
  int height() const { return m_Height; }
  Box bounds() const { return {0, 0, static_cast<float>(m_Width), static_cast<float>(m_Height)}; }
  const std::vector<std::uint32_t>& pixels() const { return m_Pixels; }

  Color Get(int x, int y) const { return UnpackArgb(m_Pixels[Index(x, y)]); }
  void Set(int x, int y, Color c) { m_Pixels[Index(x, y)] = PackArgb(c); }
  // Source-over of `c` at `coverage` (0..1) onto the pixel; outside the bitmap does nothing.
  void Blend(int x, int y, Color c, float coverage = 1.0f);

  // The finished sprite; borders are left, bottom, right, top in pixels (nine-slice).
  engine::SpriteData ToSprite(std::string name, int left = 0, int bottom = 0, int right = 0,
                              int top = 0) &&;

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(y) * m_Width + x; }
  int m_Width;
  int m_Height;
  std::vector<std::uint32_t> m_Pixels;
};

}  // namespace art
