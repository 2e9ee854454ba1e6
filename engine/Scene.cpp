/*
 * Keeps a scene's root objects, resolves slash-separated paths from them and tears the whole scene
 * down.
 */
#include "engine/Scene.h"

namespace engine {

Scene::~Scene() = default;

SceneObject& Scene::CreateRoot(std::string name) {
  auto object = SceneObject::Make(std::move(name), this);
  m_Roots.push_back(object);
  return *object;
}

SceneObject* Scene::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (const auto& root : m_Roots) {
    if (root->name() != first) continue;
    if (slash == std::string_view::npos) return root.get();
    // Roots may share a name, so a miss below one moves on to the next.
    if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void Scene::DestroyAll() {
  // Iterates a copy because DestroyNow erases each root from m_Roots.
  for (const auto& root : std::vector(m_Roots)) root->DestroyNow();
  m_Roots.clear();
  m_Live = false;
}

}  // namespace engine
