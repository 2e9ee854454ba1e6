// Icons of the money buttons on the channel screen and the room list: the bank, the gift, the
// charge and the deposit check. Light line art on a transparent ground, 128 px, tinted by the
// screens where they need a colour.

#include <cmath>

#include "art/Art.h"
#include "art/Draw.h"

namespace art {

namespace {

constexpr int kSize = 128;
const Color kLine = Color::Hex(0xfff6dc);
const Color kGoldFill = Color::Hex(0xf3d27a);

// A classical bank front: pediment, four columns, steps.
Bitmap DrawBankIcon() {
  Bitmap bmp(kSize, kSize);
  const Vec2 roof[] = {{14, 46}, {64, 14}, {114, 46}};
  FillPolygon(bmp, roof, kGoldFill);
  FillRect(bmp, {18, 46, 92, 8}, kGoldFill);
  for (int i = 0; i < 4; ++i) FillRoundedRect(bmp, {24.0f + i * 22.0f, 58, 12, 40}, 3, kLine);
  FillRect(bmp, {16, 100, 96, 8}, kGoldFill);
  FillRect(bmp, {10, 110, 108, 8}, kGoldFill);
  return bmp;
}

// A wrapped box with a ribbon and a bow.
Bitmap DrawGiftIcon() {
  Bitmap bmp(kSize, kSize);
  FillRoundedRect(bmp, {18, 58, 92, 58}, 6, kLine);
  FillRoundedRect(bmp, {12, 40, 104, 22}, 6, kGoldFill);
  FillRect(bmp, {57, 40, 14, 76}, Color::Hex(0xc8323c));
  FillEllipse(bmp, {48, 30}, {16, 10}, Color::Hex(0xc8323c));
  FillEllipse(bmp, {80, 30}, {16, 10}, Color::Hex(0xc8323c));
  FillCircle(bmp, {64, 34}, 8, Color::Hex(0xe04a52));
  return bmp;
}

// A gold coin with a plus.
Bitmap DrawChargeIcon() {
  Bitmap bmp(kSize, kSize);
  FillCircle(bmp, {64, 64}, 52, kGoldFill);
  StrokeCircle(bmp, {64, 64}, 42, 5, Color::Hex(0xb8902c));
  FillRoundedRect(bmp, {58, 38, 12, 52}, 3, Color::Hex(0x5a3a0c));
  FillRoundedRect(bmp, {38, 58, 52, 12}, 3, Color::Hex(0x5a3a0c));
  return bmp;
}

// A calendar page with a tick: a transfer to be checked.
Bitmap DrawCheckIcon() {
  Bitmap bmp(kSize, kSize);
  FillRoundedRect(bmp, {16, 22, 96, 92}, 10, kLine);
  FillRoundedRect(bmp, {16, 22, 96, 24}, 10, kGoldFill);
  FillRect(bmp, {16, 36, 96, 10}, kGoldFill);
  FillRoundedRect(bmp, {34, 12, 10, 22}, 4, Color::Hex(0x5a3a0c));
  FillRoundedRect(bmp, {84, 12, 10, 22}, 4, Color::Hex(0x5a3a0c));
  DrawLine(bmp, {40, 80}, {58, 98}, 9, Color::Hex(0x1d7d4b));
  DrawLine(bmp, {58, 98}, {92, 60}, 9, Color::Hex(0x1d7d4b));
  return bmp;
}

}  // namespace

std::vector<engine::SpriteData> DrawMoney() {
  std::vector<engine::SpriteData> out;
  out.push_back(DrawBankIcon().ToSprite(names::kBankIcon));
  out.push_back(DrawGiftIcon().ToSprite(names::kGiftIcon));
  out.push_back(DrawChargeIcon().ToSprite(names::kChargeIcon));
  out.push_back(DrawCheckIcon().ToSprite(names::kCheckIcon));
  return out;
}

}  // namespace art
