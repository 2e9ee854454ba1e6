// The pieces every screen shares: the felt background, buttons, frames and small helpers.

#include <cmath>
#include <future>

#include "art/Art.h"
#include "art/Avatars.h"
#include "art/Draw.h"
#include "art/Felt.h"
#include "engine/Math.h"

namespace art {

namespace {

constexpr float kPi = 3.14159265f;

}  // namespace

// Deep green felt: a lit centre falling off to dark edges, a fine fibre grain and a faint
// diamond weave.
Bitmap DrawFelt(int w, int h) {
  Bitmap bmp(w, h);
  const Vec2 light{w * 0.5f, h * 0.38f};
  const float reach = std::sqrt(static_cast<float>(w * w + h * h)) * 0.62f;
  const Paint base = Paint::Radial({0, 0}, 1,
                                   {{0.0f, Color::Hex(0x1d7d4b)},
                                    {0.45f, Color::Hex(0x12603a)},
                                    {0.8f, Color::Hex(0x0a3f25)},
                                    {1.0f, Color::Hex(0x05271a)}});
  // The gradient changes slowly: a table by distance keeps two million pixels quick to draw.
  constexpr int kSteps = 1024;
  std::vector<Color> ramp(kSteps + 1);
  for (int i = 0; i <= kSteps; ++i) ramp[i] = base.At(static_cast<float>(i) / kSteps, 0);

  const float cell = w / 9.0f;
  auto frac = [](float v) { return v - std::floor(v); };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float t = sdf::Length({x + 0.5f - light.x, y + 0.5f - light.y}) / reach;
      const Color c = ramp[static_cast<int>(std::min(t, 1.0f) * kSteps)];
      // Grain: fine noise plus a coarser, softer one so the felt does not look like static.
      float grain = PixelNoise(x, y, 7) * 0.018f + PixelNoise(x / 3, y / 3, 11) * 0.012f;
      // Weave: thin light lines along both diagonals.
      const float u = frac((x + y) / cell), v = frac((x - y) / cell);
      const float line = std::min(std::min(u, 1 - u), std::min(v, 1 - v)) * cell;
      if (line < 1.5f) grain += 0.012f * (1.5f - line) / 1.5f;
      bmp.Set(x, y, {c.r + grain, c.g + grain * 1.2f, c.b + grain, 1});
    }
  }
  return bmp;
}

namespace {

Bitmap DrawGlow(int size) {
  Bitmap bmp(size, size);
  const float r = size / 2.0f;
  Shade(bmp, bmp.bounds(), [&](Color& c, int x, int y) {
    const float d = sdf::Length({x + 0.5f - r, y + 0.5f - r}) / r;
    const float a = d >= 1 ? 0 : std::pow(1 - d * d, 2.2f);
    c = {1, 1, 1, a};
  });
  return bmp;
}

// A gold button: a body with a lit top edge, a dark rim and (unless pressed) a shadow under it.
Bitmap DrawButton(bool pressed) {
  constexpr int w = 240, h = 128;
  Bitmap bmp(w, h);
  const float radius = 42;
  const Box body{8, pressed ? 10.0f : 4.0f, w - 16.0f, 108};
  if (!pressed) DropShadow(bmp, body.Offset(0, 7), radius, 8, Color{0, 0, 0, 0.45f});
  else DropShadow(bmp, body.Offset(0, 2), radius, 4, Color{0, 0, 0, 0.35f});

  const float k = pressed ? 0.82f : 1.0f;
  auto shade = [k](unsigned hex) {
    const Color c = Color::Hex(hex);
    return Color{c.r * k, c.g * k, c.b * k, 1};
  };
  FillRoundedRect(bmp, body, radius, Color::Hex(0x6b3d08));
  const Box face = body.Inflated(-3);
  FillRoundedRect(bmp, face, radius - 3,
                  Paint::Vertical(face.y, face.bottom(),
                                  {{0.0f, shade(0xffe9a0)},
                                   {0.45f, shade(0xf4bf3a)},
                                   {0.55f, shade(0xe9a823)},
                                   {1.0f, shade(0xc67c12)}}));
  // Gloss on the upper half, weaker when pressed.
  const Box gloss{face.x + 10, face.y + 5, face.w - 20, face.h * 0.42f};
  FillRoundedRect(bmp, gloss, gloss.h / 2,
                  Paint::Vertical(gloss.y, gloss.bottom(), Color{1, 1, 1, pressed ? 0.25f : 0.5f},
                                  Color{1, 1, 1, 0.0f}));
  StrokeRoundedRect(bmp, face, radius - 3, 2, Color{1, 0.97f, 0.8f, pressed ? 0.3f : 0.55f});
  return bmp;
}

// A dark frame with a gold rim, opaque: what is behind a dialog must not show through it.
Bitmap DrawPanel() {
  constexpr int size = 160;
  Bitmap bmp(size, size);
  const Box box{2, 2, size - 4.0f, size - 4.0f};
  const float radius = 34;
  FillRoundedRect(bmp, box, radius,
                  Paint::Vertical(box.y, box.bottom(), Color::Hex(0x164a31), Color::Hex(0x0a2418)));
  StrokeRoundedRect(bmp, box, radius,
                    4, Paint::Vertical(box.y, box.bottom(),
                                       {{0, Color::Hex(0xfbe7a1)}, {0.5f, Color::Hex(0xd9a441)},
                                        {1, Color::Hex(0xa87420)}}));
  StrokeRoundedRect(bmp, box.Inflated(-9), radius - 9, 1.5f, Color::Hex(0xf3d27a, 0.35f));
  return bmp;
}

Bitmap DrawShadow() {
  constexpr int size = 128;
  Bitmap bmp(size, size);
  FillRoundedRect(bmp, bmp.bounds().Inflated(-30), 24, Color{0, 0, 0, 0.6f}, 44);
  return bmp;
}

Bitmap DrawRounded(bool outline) {
  constexpr int size = 64;
  Bitmap bmp(size, size);
  const Box box = bmp.bounds().Inflated(-1);
  if (outline) StrokeRoundedRect(bmp, box, 24, 3, Color::White());
  else FillRoundedRect(bmp, box, 24, Color::White());
  return bmp;
}

// Twelve dots round a ring, fading behind the leading one; turned in 30 degree steps it spins.
Bitmap DrawSpinner() {
  constexpr int size = 128;
  Bitmap bmp(size, size);
  const Vec2 c{size / 2.0f, size / 2.0f};
  for (int i = 0; i < 12; ++i) {
    const float a = i * 2 * kPi / 12;
    const Vec2 p = c + Vec2{std::sin(a), -std::cos(a)} * 46;
    const float alpha = 1.0f - 0.075f * static_cast<float>((12 - i) % 12);
    FillCircle(bmp, p, 8.5f - 0.25f * static_cast<float>((12 - i) % 12), Color{1, 1, 1, alpha});
  }
  return bmp;
}

Bitmap DrawDot() {
  Bitmap bmp(32, 32);
  FillCircle(bmp, {16, 16}, 14, Color::White());
  return bmp;
}

}  // namespace

std::vector<engine::SpriteData> DrawUi() {
  // The felt is most of the work: it is drawn beside the small pieces.
  auto felt = std::async(std::launch::async, DrawFelt, static_cast<int>(engine::kCanvasWidth),
                         static_cast<int>(engine::kCanvasHeight));
  std::vector<engine::SpriteData> out;
  out.push_back(DrawGlow(256).ToSprite(names::kGlow));
  // Borders: left, bottom, right, top; they hold the rounded corners and the shadow.
  out.push_back(DrawButton(false).ToSprite(names::kButton, 52, 62, 52, 50));
  out.push_back(DrawButton(true).ToSprite(names::kButtonPressed, 52, 62, 52, 50));
  out.push_back(DrawPanel().ToSprite(names::kPanel, 48, 48, 48, 48));
  out.push_back(DrawShadow().ToSprite(names::kShadow, 60, 60, 60, 60));
  out.push_back(DrawRounded(false).ToSprite(names::kRounded, 28, 28, 28, 28));
  out.push_back(DrawRounded(true).ToSprite(names::kRoundedOutline, 28, 28, 28, 28));
  out.push_back(DrawSpinner().ToSprite(names::kSpinner));
  out.push_back(DrawDot().ToSprite(names::kDot));
  out.push_back(felt.get().ToSprite(names::kBackground));
  return out;
}

void RegisterAll(engine::SpriteLibrary& lib) {
  // Kept for the run, though their pixels go once they are textures: each group can draw them again.
  auto intro = std::async(std::launch::async, DrawIntro);
  lib.AddDrawn(DrawUi(), DrawUi);
  lib.AddDrawn(intro.get(), DrawIntro);
  lib.AddDrawn(DrawMoney(), DrawMoney);
  lib.AddDrawn(DrawLobby(), DrawLobby);
  lib.AddDrawn(DrawShop(), DrawShop);
  // The table's art is two thirds of all the pixels and only the table scene shows it: drawn
  // when that scene is built, freed when it has gone.
  lib.AddGroup({"table/", "card/", "card4/", "chip/"}, DrawTablePieces);
  lib.AddOnDemand(CardFaceShapes(), DrawCardFaceSprite);
  // The landscape canvas's own backgrounds: drawn when a wide layout first shows one.
  lib.AddGroup({"wide/"}, DrawWide);
  lib.AddGroup({"widetable/"}, DrawWideTable);
  RegisterAvatars(lib);
}

}  // namespace art
