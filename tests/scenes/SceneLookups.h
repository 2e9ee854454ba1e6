#pragma once
// Looking at the loaded scenes by object path, as the scene tests read what a player sees.

#include <algorithm>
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

// The canvas rectangle the object covers, turned and scaled as drawn.
inline engine::Rect WorldRect(const engine::SceneObject& o) {
  const auto c = o.WorldCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (engine::Vec2 p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace scenetest
