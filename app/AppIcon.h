#pragma once
// The application's icon, drawn with the game's own art: a spade ace and a chip on a felt tile.
// The window uses it at run time; the build draws the menu icons from it (packaging/).

#include "app/Renderer.h"
#include "art/Bitmap.h"

namespace app {

// A square icon of `size` pixels; the drawing scales, so every size is drawn sharp.
art::Bitmap DrawAppIcon(int size);

// The bitmap as an SDL surface (a copy), for SDL_SetWindowIcon and for SavePng.
SurfacePtr ToSurface(const art::Bitmap& bitmap);

}  // namespace app
