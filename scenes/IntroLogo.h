#pragma once
// The pieces the start and title screens share: the emblem with the game's name, and the version
// line in the lower right corner. Their places are in IntroLayout.h.

#include <string>

#include "engine/Math.h"

namespace engine {
class SceneObject;
}

namespace scenes {

// "Logo" on `canvas` at `center`: Emblem, Banner/{TitleShadow,Title}, Subtitle and the divider.
engine::SceneObject& BuildLogo(engine::SceneObject& canvas, engine::Vec2 center);

// "VersionText" in the canvas's lower right corner.
void BuildVersionText(engine::SceneObject& canvas, const std::string& version);

}  // namespace scenes
