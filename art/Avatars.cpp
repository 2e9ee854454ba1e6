/*
 * Paints the avatar busts as stacked flat shapes, each given as a distance function, and hands the
 * finished pictures to the sprite library. For every row of kLooks, PaintAvatar lays badge, back
 * hair, body, head, front hair and face onto one Canvas, and Sprite turns that canvas into a
 * bright and a darkened picture. The order of the layers matters, since each one covers what lies
 * beneath it. The painters share no state but the canvas passed to them, so a run depends only on
 * the constants here.
 */
#include "art/Avatars.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "avatar/AvatarSpriteNames.h"

namespace art {

namespace {

constexpr float kCentre = kAvatarSize / 2.0f;
// 126 of the 128 available pixels, so the smoothed rim fades out before the picture's edge cuts
// it.
constexpr float kBadgeRadius = kCentre - 2;
// It lies below the last row, so only the top of the ellipse shows: with a vertical radius of 98
// the shoulders begin at y = 184.
constexpr float kShoulderY = 282;  // centre of the shoulders' ellipse

struct Rgb {
  float r, g, b;
  static constexpr Rgb Hex(unsigned rgb) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f};
  }
  Rgb Scaled(float k) const { return {std::min(1.0f, r * k), std::min(1.0f, g * k), std::min(1.0f, b * k)}; }
};

// Signed distances in pixels (negative inside), image coordinates with y down.
float Length(float x, float y) { return std::sqrt(x * x + y * y); }
float Circle(float x, float y, float cx, float cy, float r) { return Length(x - cx, y - cy) - r; }
// Close enough to the true distance near the edge, which is all anti-aliasing needs.
float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
  // Measures in units of the radii, then scales by the smaller one so the result never exceeds the
  // true distance outside. With radii 112 and 98, a point 56 pixels right of the edge gives (1.5 -
  // 1) * 98 = 49.
  return (Length((x - cx) / rx, (y - cy) / ry) - 1) * std::min(rx, ry);
}
float Capsule(float x, float y, float ax, float ay, float bx, float by, float r) {
  const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  // The nearest point on the segment, as a fraction of its length; the clamp gives the round ends.
  // The two ends must differ, because the squared length is the divisor.
  const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return Length(px - dx * t, py - dy * t) - r;
}
float RoundBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
  // hw and hh are the outer half sizes, rounding included: the box is shrunk by r here and r is
  // taken off the distance below. The neck's 21 x 25 with r = 9 is measured from a 12 x 16 core,
  // so r must not exceed the smaller half size.
  const float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
  return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}
float Below(float y, float line) { return line - y; }  // inside where y > line
float Above(float y, float line) { return y - line; }  // inside where y < line

// A picture being painted: premultiplied colour, everything clipped to the round badge.
class Canvas {
 public:
  Canvas() : m_Px(static_cast<size_t>(kAvatarSize) * kAvatarSize) {}

  // Paints `colour` at `alpha` wherever dist(x, y) < 0, within the box [x0, x1) x [y0, y1).
  // Every distance below is a lower bound of the true one, so a tile whose centre lies farther
  // out than its half diagonal holds none of the shape and is skipped.
  template <class Dist>
  void Fill(Rgb colour, float alpha, int x0, int y0, int x1, int y1, Dist dist) {
    constexpr int kTile = 16;
    // Half the diagonal of a 16-pixel tile is about 11.3; the extra pixel leaves room for the half
    // pixel of smoothing outside an edge.
    const float reach = kTile * 0.7072f + 1;
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, kAvatarSize), y1 = std::min(y1, kAvatarSize);
    for (int ty = y0; ty < y1; ty += kTile) {
      for (int tx = x0; tx < x1; tx += kTile) {
        if (dist(tx + kTile / 2.0f, ty + kTile / 2.0f) > reach) continue;
        // The last tile may stick out of the box. A box 200 wide has its last tile at 192, which
        // stops at 200.
        const int xEnd = std::min(tx + kTile, x1), yEnd = std::min(ty + kTile, y1);
        // Most tiles lie wholly inside the badge and need no clipping.
        const bool clip = Circle(tx + kTile / 2.0f, ty + kTile / 2.0f, kCentre, kCentre, kBadgeRadius) > -reach;
        for (int y = ty; y < yEnd; ++y) {
          for (int x = tx; x < xEnd; ++x) Blend(x, y, colour, alpha, clip, dist);
        }
      }
    }
  }
  template <class Dist>
  void Fill(Rgb colour, Dist dist) {
    Fill(colour, 1.0f, 0, 0, kAvatarSize, kAvatarSize, dist);
  }

  // Straight-alpha 0xAARRGGBB, RGB scaled by `shade` (the darkened catalogue pictures).
  std::vector<std::uint32_t> Pixels(float shade) const {
    std::vector<std::uint32_t> out;
    out.reserve(m_Px.size());
    for (const Px& p : m_Px) {
      // Undoes the premultiplication, and leaves untouched pixels at zero instead of dividing by
      // zero. White at alpha 0.5 is stored as 0.5 and comes out as 1.0, or 0.35 with that shade;
      // alpha itself is never shaded.
      const float inv = p.a > 0 ? shade / p.a : 0;
      auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
      out.push_back(byte(p.a) << 24 | byte(p.r * inv) << 16 | byte(p.g * inv) << 8 | byte(p.b * inv));
    }
    return out;
  }

 private:
  template <class Dist>
  void Blend(int x, int y, Rgb colour, float alpha, bool clip, Dist& dist) {
    const float px = x + 0.5f, py = y + 0.5f;
    float cover = Coverage(dist(px, py));
    if (clip && cover > 0) cover *= Coverage(Circle(px, py, kCentre, kCentre, kBadgeRadius));
    if (cover <= 0) return;
    Px& d = m_Px[static_cast<size_t>(y) * kAvatarSize + x];
    // Source-over on premultiplied values, so no division is needed while painting. White at 0.12
    // over an opaque pixel gives 0.12 + 0.88 of the old channel, and alpha stays 1.
    const float a = alpha * cover;
    d.r = colour.r * a + d.r * (1 - a);
    d.g = colour.g * a + d.g * (1 - a);
    d.b = colour.b * a + d.b * (1 - a);
    d.a = a + d.a * (1 - a);
  }
  // A one-pixel ramp across the edge: d = -0.5 gives full cover, 0 gives half, 0.5 gives none.
  static float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }
  struct Px {
    float r = 0, g = 0, b = 0, a = 0;
  };
  std::vector<Px> m_Px;
};

// One style drives two painters: Long, Bun and Bob have a part behind the head, and every style
// has a part in front.
enum class Hair { Short, Spiky, Receding, Long, Bun, Bob };
enum class Extra { None, Glasses, Beard, Moustache, Earrings };

// Colours are 0xRRGGBB. kLooks fills the fields by position, so their order here must match its
// rows.
struct Look {
  unsigned background, skin, hair, clothes;
  Hair hair_style;
  Extra extra;
  bool female;
};

// Ten people, each told apart by hair, clothes and background at a glance.
constexpr Look kLooks[avatar::kAvatarCount] = {
    {0x3FA7A0, 0xF2C9A0, 0x3B2417, 0x27406B, Hair::Short, Extra::None, false},
    {0xE8894A, 0xD9A06B, 0x1C1C1C, 0x2E7D4F, Hair::Spiky, Extra::None, false},
    {0x7E5BA8, 0x8D5A3B, 0x161616, 0xE0B13A, Hair::Short, Extra::Beard, false},
    {0x5AA0D8, 0xF5D0B0, 0xE3B84F, 0xC23B3B, Hair::Spiky, Extra::Glasses, false},
    {0x8FA84A, 0xC68B5E, 0xA3A3A3, 0x5A3E2B, Hair::Receding, Extra::Moustache, false},
    {0xE88BA8, 0xF6D2B8, 0x6B3A1E, 0x2A9D8F, Hair::Long, Extra::None, true},
    {0xF2C14E, 0xDDA577, 0x15151A, 0xB0306A, Hair::Long, Extra::Earrings, true},
    {0x6CC3A0, 0x7A4A2E, 0x2B1A12, 0xE76F51, Hair::Bun, Extra::Earrings, true},
    {0x9A8FD8, 0xF4CDB0, 0xB5472A, 0x264653, Hair::Bob, Extra::Glasses, true},
    {0xE76F6F, 0xC99067, 0xEAC56B, 0x6A4C93, Hair::Long, Extra::None, true},
};

void PaintBadge(Canvas& c, Rgb colour) {
  c.Fill(colour, [](float x, float y) { return Circle(x, y, kCentre, kCentre, kBadgeRadius); });
  // A soft light from the upper left.
  c.Fill(Rgb{1, 1, 1}, 0.12f, 0, 0, 200, 160, [](float x, float y) { return Ellipse(x, y, 92, 70, 95, 70); });
}

void PaintBody(Canvas& c, Rgb clothes, Rgb skin, bool female) {
  c.Fill(clothes, [](float x, float y) { return Ellipse(x, y, kCentre, kShoulderY, 112, 98); });
  // Darkens the clothes below y = 248. At 0.6 opacity the 0.8 tone works out as 0.88 of the full
  // brightness, and starting the box at 230 only saves tiles.
  c.Fill(clothes.Scaled(0.8f), 0.6f, 0, 230, kAvatarSize, kAvatarSize,
         [](float x, float y) { return std::max(Ellipse(x, y, kCentre, kShoulderY, 112, 98), Below(y, 248)); });
  // The neck spans y 157 to 207: its foot lies over the clothes and its top is hidden later by the
  // head, whose chin is at 177.
  c.Fill(skin.Scaled(0.86f), [](float x, float y) { return RoundBox(x, y, kCentre, 182, 21, 25, 9); });
  if (female) {
    c.Fill(skin.Scaled(0.92f), [](float x, float y) { return Ellipse(x, y, kCentre, 199, 30, 15); });
  } else {
    const Rgb collar{0.96f, 0.96f, 0.96f};
    c.Fill(collar, [](float x, float y) { return Capsule(x, y, 104, 194, 124, 218, 7); });
    c.Fill(collar, [](float x, float y) { return Capsule(x, y, 152, 194, 132, 218, 7); });
  }
}

// Must run before the body and head, which cover the middle of these shapes and leave the hair
// showing around them.
void PaintBackHair(Canvas& c, Hair style, Rgb hair) {
  switch (style) {
    case Hair::Long:
      c.Fill(hair, [](float x, float y) { return RoundBox(x, y, kCentre, 150, 68, 84, 54); });
      break;
    case Hair::Bob:
      c.Fill(hair, [](float x, float y) { return RoundBox(x, y, kCentre, 124, 66, 58, 42); });
      break;
    case Hair::Bun:
      c.Fill(hair, [](float x, float y) { return Circle(x, y, kCentre, 48, 26); });
      break;
    default:
      break;
  }
}

void PaintHead(Canvas& c, Rgb skin) {
  // Ears go first, so the face covers their inner half: each spans 22 pixels, and the left one
  // sticks out from x = 66 to the face's edge at 76.
  c.Fill(skin.Scaled(0.9f), [](float x, float y) { return Circle(x, y, 77, 124, 11); });
  c.Fill(skin.Scaled(0.9f), [](float x, float y) { return Circle(x, y, 179, 124, 11); });
  c.Fill(skin, [](float x, float y) { return Ellipse(x, y, kCentre, 116, 52, 61); });
}

void PaintFrontHair(Canvas& c, Hair style, Rgb hair) {
  // An ellipse a little wider than the face, starting 5 pixels above it and cut flat at `line`. A
  // larger `line` brings the hairline lower: 76 for Receding, 97 for Bob.
  auto cap = [](float line) {
    return [line](float x, float y) { return std::max(Ellipse(x, y, kCentre, 102, 57, 52), Above(y, line)); };
  };
  switch (style) {
    case Hair::Short:
      c.Fill(hair, cap(90));
      c.Fill(hair, [](float x, float y) { return Capsule(x, y, 100, 80, 168, 94, 9); });
      break;
    case Hair::Spiky:
      c.Fill(hair, cap(88));
      for (int i = 0; i < 5; ++i) {
        // Five spikes 20 pixels apart, their tips alternating between y = 50 and 56; the capsule's
        // radius lifts the visible peaks to 41 and 47.
        const float cx = 88 + 20.0f * i, tip = 50 + (i % 2) * 6.0f;
        c.Fill(hair, [cx, tip](float x, float y) { return Capsule(x, y, cx, 74, cx + 6, tip, 9); });
      }
      break;
    case Hair::Receding:
      c.Fill(hair, cap(76));
      c.Fill(hair, [](float x, float y) { return Capsule(x, y, 78, 92, 82, 120, 7); });
      c.Fill(hair, [](float x, float y) { return Capsule(x, y, 178, 92, 174, 120, 7); });
      break;
    case Hair::Long:
    case Hair::Bun:
      c.Fill(hair, cap(86));
      c.Fill(hair, [](float x, float y) { return Capsule(x, y, 92, 96, 150, 78, 12); });
      break;
    case Hair::Bob:
      c.Fill(hair, cap(97));
      break;
  }
}

void PaintFace(Canvas& c, const Look& look, Rgb skin, Rgb hair) {
  const Rgb eye = Rgb::Hex(0x2B2B35), white{1, 1, 1};
  // Offsets multiplied by `side` are mirrored about the centre line; the eyes land at x = 107 and
  // 149.
  for (float side : {-1.0f, 1.0f}) {
    const float ex = kCentre + side * 21;
    c.Fill(eye, [ex](float x, float y) { return Ellipse(x, y, ex, 126, 6, 7.5f); });
    // The highlight's offset is not mirrored, so both eyes catch the light from the same side.
    c.Fill(white, [ex](float x, float y) { return Circle(x, y, ex + 2, 123, 2); });
    // The top of a ring around the eye, cut to 22 pixels wide and kept above y = 109.
    c.Fill(hair.Scaled(0.9f), [ex](float x, float y) {  // a gentle arch
      return std::max({std::fabs(Circle(x, y, ex, 124, 19)) - 2.4f, Above(y, 109), std::fabs(x - ex) - 11});
    });
    if (look.female) {  // lashes
      c.Fill(eye, [ex, side](float x, float y) { return Capsule(x, y, ex + side * 6, 120, ex + side * 10, 116, 1.4f); });
    }
    c.Fill(Rgb::Hex(0xF08080), 0.28f, 0, 0, kAvatarSize, kAvatarSize,
           [ex, side](float x, float y) { return Circle(x, y, ex + side * 8, 148, 9); });
  }
  c.Fill(skin.Scaled(0.82f), [](float x, float y) { return Capsule(x, y, 129, 130, 126, 142, 2.5f); });

  // Painted before the mouth, which would otherwise vanish under it; the shape reaches 13 pixels
  // below the chin.
  if (look.extra == Extra::Beard) {
    c.Fill(hair, [](float x, float y) { return std::max(Ellipse(x, y, kCentre, 140, 53, 50), Below(y, 140)); });
  }
  if (look.extra == Extra::Moustache) {
    c.Fill(hair, [](float x, float y) { return Capsule(x, y, 114, 152, 127, 148, 4.5f); });
    c.Fill(hair, [](float x, float y) { return Capsule(x, y, 142, 152, 129, 148, 4.5f); });
  }
  // A smile: the lower part of a ring.
  const Rgb mouth = look.female ? Rgb::Hex(0xC0505A) : Rgb::Hex(0x7A3B2E);
  const float thickness = look.female ? 3.2f : 2.6f;
  const Rgb beardMouth = look.extra == Extra::Beard ? Rgb::Hex(0xF2E0D0) : mouth;
  c.Fill(beardMouth, [thickness](float x, float y) {
    return std::max(std::fabs(Circle(x, y, kCentre, 140, 17)) - thickness, Below(y, 149));
  });

  // Comes after the eyes so the frames lie on top. The rings have radius 14, so their facing sides
  // are at x = 121 and 135, exactly where the bridge ends.
  if (look.extra == Extra::Glasses) {
    const Rgb frame = Rgb::Hex(0x222222);
    for (float side : {-1.0f, 1.0f}) {
      const float ex = kCentre + side * 21;
      c.Fill(frame, [ex](float x, float y) { return std::fabs(Circle(x, y, ex, 126, 14)) - 2.2f; });
    }
    c.Fill(frame, [](float x, float y) { return Capsule(x, y, 121, 124, 135, 124, 2); });
  }
  if (look.extra == Extra::Earrings) {
    c.Fill(Rgb::Hex(0xF4C542), [](float x, float y) { return Circle(x, y, 77, 142, 5); });
    c.Fill(Rgb::Hex(0xF4C542), [](float x, float y) { return Circle(x, y, 179, 142, 5); });
  }
}

Canvas PaintAvatar(const Look& look) {
  Canvas c;
  const Rgb skin = Rgb::Hex(look.skin), hair = Rgb::Hex(look.hair);
  PaintBadge(c, Rgb::Hex(look.background));
  PaintBackHair(c, look.hair_style, hair);
  PaintBody(c, Rgb::Hex(look.clothes), skin, look.female);
  PaintHead(c, skin);
  PaintFrontHair(c, look.hair_style, hair);
  PaintFace(c, look, skin, hair);
  return c;
}

// Nobody in particular: a pale silhouette on grey.
Canvas PaintDefault() {
  // Reuses the shoulder and face ellipses of the real busts, so the outline matches. With no neck,
  // a 7-pixel strip of badge separates head and shoulders.
  Canvas c;
  const Rgb figure = Rgb::Hex(0xD5D9DE);
  PaintBadge(c, Rgb::Hex(0x8A929C));
  c.Fill(figure, [](float x, float y) { return Ellipse(x, y, kCentre, kShoulderY, 112, 98); });
  c.Fill(figure, [](float x, float y) { return Ellipse(x, y, kCentre, 116, 52, 61); });
  return c;
}

engine::SpriteData Sprite(std::string name, const Canvas& canvas, float shade) {
  engine::SpriteData data;
  data.name = std::move(name);
  data.width = kAvatarSize;
  data.height = kAvatarSize;
  data.pixels = canvas.Pixels(shade);
  return data;
}

// The darkened pictures keep a third of the brightness: clearly the same face, clearly "off".
constexpr float kDarkShade = 0.35f;

// Each look is painted once and exported twice, the shade being applied only on export; the
// default picture gets no darkened form.
std::vector<engine::SpriteData> DrawAvatars() {
  std::vector<engine::SpriteData> out;
  for (int i = 0; i < avatar::kAvatarCount; ++i) {
    const Canvas picture = PaintAvatar(kLooks[i]);
    out.push_back(Sprite(avatar::AvatarSpriteName(i), picture, 1.0f));
    out.push_back(Sprite(avatar::AvatarDarkSpriteName(i), picture, kDarkShade));
  }
  out.push_back(Sprite(avatar::kDefaultAvatarSpriteName, PaintDefault(), 1.0f));
  return out;
}

}  // namespace

// Passes both the finished pictures and the function that draws them, which takes no arguments and
// gives the same set at each call.
void RegisterAvatars(engine::SpriteLibrary& library) { library.AddDrawn(DrawAvatars(), DrawAvatars); }

}  // namespace art
