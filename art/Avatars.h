#pragma once
// The avatar pictures: ten flat-style busts (avatars 0-4 men, 5-9 women, matching the
// catalogue's voice table), a darkened form of each, and a faceless default picture, all
// 256 x 256 RGBA drawn from code. Registered under the names of avatar/AvatarSpriteNames.h.

#include "engine/Sprite.h"

namespace art {

inline constexpr int kAvatarSize = 256;

// Draws and registers the 21 avatar sprites (a few milliseconds).
void RegisterAvatars(engine::SpriteLibrary& library);

}  // namespace art
