#pragma once
// Looking at the loaded scenes by object path, as the scene tests read what a player sees.

#include <string>

#include "engine/Engine.h"
#include "engine/components/Graphic.h"

namespace scenetest {

inline engine::SceneObject* Find(engine::Engine& e, const std::string& path) { return e.scenes().FindObject(path); }

// The object is there and shown (itself and every parent active).
inline bool Shown(engine::Engine& e, const std::string& path) {
  engine::SceneObject* o = Find(e, path);
  return o && o->activeInHierarchy();
}

// Its text, or "(none)" when there is no object or no text there.
inline std::string TextOf(engine::Engine& e, const std::string& path) {
  engine::SceneObject* o = Find(e, path);
  return o && o->GetComponent<engine::Text>() ? o->GetComponent<engine::Text>()->text : "(none)";
}

}  // namespace scenetest
