#pragma once
// A small stroke font for the few characters drawn into pictures: card ranks (2-10, J, Q, K, A),
// the dealer and blind marks (D, S, B) and the jackpot digits. Strokes are capsules along
// polylines, so the letters are as crisp and anti-aliased as every other shape.

#include <string_view>

#include "art/Draw.h"

namespace art {

// Width of the text at a height of 1 (the natural advance).
float StrokeTextWidth(std::string_view text);

// Draws `text` with its top-left at `origin`, `height` pixels tall, squeezed sideways when it
// would be wider than maxWidth (0: no limit). `weight` is the stroke width in pixels.
// Unknown characters are skipped.
void DrawStrokeText(Bitmap& bitmap, std::string_view text, Vec2 origin, float height, float maxWidth, float weight,
                    const Paint& paint);

}  // namespace art
