#pragma once
// The felt every menu screen lies on, at any size: the portrait and the landscape canvas share it.

#include "art/Bitmap.h"

namespace art {

Bitmap DrawFelt(int width, int height);

}  // namespace art
