#pragma once
// The felt every menu screen lies on, at any size: the portrait and the landscape canvas share it.

#include "art/Bitmap.h"

namespace art {

Bitmap DrawFelt(int width, int height);

// The card table seen from above, its rail round `rail` (pixels, y down); without one the rail
// fills a standing picture, as on the portrait canvas.
Bitmap DrawTableFelt(int width, int height, Box rail);
Bitmap DrawTableFelt(int width, int height);

}  // namespace art
