// The backgrounds of the landscape canvas: the same felt as the portrait one, drawn to fill
// 1920 x 1080 rather than stretched from the portrait picture.

#include "art/Art.h"
#include "art/Felt.h"

namespace art {

std::vector<engine::SpriteData> DrawWide() {
  std::vector<engine::SpriteData> out;
  out.push_back(DrawFelt(static_cast<int>(engine::kWideCanvasWidth), static_cast<int>(engine::kWideCanvasHeight))
                    .ToSprite(names::kWideBackground));
  return out;
}

}  // namespace art
