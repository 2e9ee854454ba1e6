// The room list's pieces: the oval table a room page shows its seats around, the seat
// silhouette of the covers, and the plus of the create page. White pieces are tinted.

#include <cmath>

#include "art/Art.h"
#include "art/Draw.h"

namespace art {

namespace {

// Seen from above: a padded dark rim, a thin gold line and the lit felt inside.
Bitmap DrawLobbyTable() {
  constexpr int w = 640, h = 820;
  Bitmap bmp(w, h);
  const Vec2 c{w / 2.0f, h / 2.0f};
  const Box all = bmp.bounds();
  Fill(bmp, all, [&](Vec2 p) { return sdf::Ellipse(p, c, {w / 2.0f - 6, h / 2.0f - 6}); },
       Paint::Radial(c, h / 2.0f, {{0.0f, Color::Hex(0x5a3a1c)}, {0.85f, Color::Hex(0x3b2410)}, {1.0f, Color::Hex(0x22150a)}}));
  Fill(bmp, all, [&](Vec2 p) { return sdf::InnerBand(sdf::Ellipse(p, c, {w / 2.0f - 44, h / 2.0f - 44}), 4); },
       Color::Hex(0xf3d27a, 0.8f));
  Fill(bmp, all, [&](Vec2 p) { return sdf::Ellipse(p, c, {w / 2.0f - 52, h / 2.0f - 52}); },
       Paint::Radial({c.x, c.y - 60}, h / 2.0f,
                     {{0.0f, Color::Hex(0x23925a)}, {0.6f, Color::Hex(0x15703f)}, {1.0f, Color::Hex(0x0c4a29)}}));
  return bmp;
}

// Head and shoulders.
Bitmap DrawSilhouette() {
  constexpr int size = 128;
  Bitmap bmp(size, size);
  Fill(bmp, bmp.bounds(), [&](Vec2 p) {
    const float head = sdf::Circle(p, {64, 44}, 26);
    const float body = sdf::Intersect(sdf::Ellipse(p, {64, 122}, {50, 48}), p.y - 118);
    return sdf::Union(head, body);
  }, Color::White());
  return bmp;
}

Bitmap DrawPlus() {
  constexpr int size = 256;
  Bitmap bmp(size, size);
  const Vec2 c{size / 2.0f, size / 2.0f};
  Fill(bmp, bmp.bounds(), [&](Vec2 p) {
    const float ring = sdf::InnerBand(sdf::Circle(p, c, 120), 10);
    const float bars = sdf::Union(sdf::Capsule(p, {c.x - 62, c.y}, {c.x + 62, c.y}, 12),
                                  sdf::Capsule(p, {c.x, c.y - 62}, {c.x, c.y + 62}, 12));
    return sdf::Union(ring, bars);
  }, Color::White());
  return bmp;
}

}  // namespace

std::vector<engine::SpriteData> DrawLobby() {
  std::vector<engine::SpriteData> out;
  out.push_back(DrawLobbyTable().ToSprite(names::kLobbyTable));
  out.push_back(DrawSilhouette().ToSprite(names::kLobbySilhouette));
  out.push_back(DrawPlus().ToSprite(names::kLobbyPlus));
  return out;
}

}  // namespace art
