#pragma once
// The names under which the art registers the avatar catalogue's pictures, so the catalogue
// finds them in the sprite library: "avatar/3", its darkened form "avatar/3_dark", and
// "avatar/default" for a player without an avatar.

#include <string>

namespace avatar {

inline constexpr int kAvatarCount = 10;

inline std::string AvatarSpriteName(int idx) { return "avatar/" + std::to_string(idx); }
inline std::string AvatarDarkSpriteName(int idx) { return "avatar/" + std::to_string(idx) + "_dark"; }
inline const char* const kDefaultAvatarSpriteName = "avatar/default";

}  // namespace avatar
