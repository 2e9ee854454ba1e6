#pragma once
// The game's recurring shapes: the four suits as distance functions, and whole pieces drawn
// from them (chips, card blanks) that several screens share.

#include "art/Draw.h"

namespace art {

enum class Suit { Clubs, Diamonds, Hearts, Spades };

namespace sdf {
// A suit symbol centred on `center`, `size` pixels tall (about as wide).
float SuitShape(Vec2 p, Suit suit, Vec2 center, float size);
}  // namespace sdf

bool IsRedSuit(Suit suit);
void FillSuit(Bitmap& bitmap, Suit suit, Vec2 center, float size, const Paint& paint);

// A casino chip seen from above: rim with light edge spots, a dashed inner ring and a centre disc.
struct ChipStyle {
  Color body = Color::Hex(0xc62828);
  Color spots = Color::Hex(0xf5f1e6);
  Color inlay = Color::Hex(0xe9e3d3);
};
void DrawChip(Bitmap& bitmap, Vec2 center, float radius, const ChipStyle& style);

// A white playing-card blank with a thin border, turned by `degrees` about its centre.
void DrawCardBlank(Bitmap& bitmap, Box box, float degrees);

}  // namespace art
