// The backgrounds of the landscape canvas: the same felt as the portrait one, drawn to fill
// 1920 x 1080 rather than stretched from the portrait picture; and the card table lying across.

#include "art/Art.h"
#include "art/Felt.h"
#include "cards/TableArtNames.h"

namespace art {

std::vector<engine::SpriteData> DrawWide() {
  std::vector<engine::SpriteData> out;
  out.push_back(DrawFelt(static_cast<int>(engine::kWideCanvasWidth), static_cast<int>(engine::kWideCanvasHeight))
                    .ToSprite(names::kWideBackground));
  return out;
}

std::vector<engine::SpriteData> DrawWideTable() {
  // The rail the wide table's seats stand round (scenes/TableLayout.h), wider than tall.
  const Box rail{220, 180, 1480, 680};
  std::vector<engine::SpriteData> out;
  out.push_back(DrawTableFelt(static_cast<int>(engine::kWideCanvasWidth), static_cast<int>(engine::kWideCanvasHeight), rail)
                    .ToSprite(cards::names::kWideFelt));
  return out;
}

}  // namespace art
