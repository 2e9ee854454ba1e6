/*
 * Stores the pixels, blends single ones with straight alpha and hands the finished buffer over as
 * a sprite.
 */
#include "art/Bitmap.h"

#include <algorithm>
#include <cmath>

namespace art {

// Sizes below 1 become 1, so there is always a pixel to index.
Bitmap::Bitmap(int width, int height, Color fill)
    : m_Width(std::max(width, 1)),
      m_Height(std::max(height, 1)),
      m_Pixels(static_cast<size_t>(m_Width) * m_Height, PackArgb(fill)) {}

void Bitmap::Blend(int x, int y, Color c, float coverage) {
  if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
  const float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
  if (sa <= 0) return;
  std::uint32_t& px = m_Pixels[Index(x, y)];
  if (sa >= 1) {
    px = PackArgb({c.r, c.g, c.b, 1});
    return;
  }
  const Color d = UnpackArgb(px);
  // Example: alpha 0.5 over an opaque pixel gives da 0.5 and oa 1. The division by oa is defined
  // because sa is above 0 here.
  const float da = d.a * (1 - sa);
  const float oa = sa + da;
  // Straight alpha: the colours are weighted by their share of the result's opacity.
  px = PackArgb({(c.r * sa + d.r * da) / oa, (c.g * sa + d.g * da) / oa, (c.b * sa + d.b * da) / oa, oa});
}

// Moves the pixels out, so the bitmap must not be drawn on or read afterwards.
engine::SpriteData Bitmap::ToSprite(std::string name, int left, int bottom, int right, int top) && {
  engine::SpriteData data;
  data.name = std::move(name);
  data.width = m_Width;
  data.height = m_Height;
  data.pixels = std::move(m_Pixels);
  data.border[0] = left;
  data.border[1] = bottom;
  data.border[2] = right;
  data.border[3] = top;
  return data;
}

}  // namespace art
