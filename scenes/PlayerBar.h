#pragma once
// The bar across the top of the screens after login: the player info panel "TopBar/UserInfo"
// (avatar, nickname, wallet, bank, cash), whose script reads the player record every frame.

#include "engine/SceneObject.h"

class UserInfoSet;

namespace scenes {

UserInfoSet& BuildPlayerBar(engine::SceneObject& canvas);

}  // namespace scenes
