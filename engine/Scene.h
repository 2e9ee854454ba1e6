#pragma once
// A loaded scene: a name and its root objects in sibling order. Scenes are made by the
// SceneManager from registered builders; the engine also keeps one persistent scene for objects
// that survive scene changes.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SceneObject.h"

namespace engine {

class Engine;

class Scene {
 public:
  Scene(std::string name, Engine& engine) : m_Name(std::move(name)), m_Engine(&engine) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return m_Name; }
  Engine& engine() const { return *m_Engine; }
  // A new root object, last in order.
  SceneObject& CreateRoot(std::string name);
  const std::vector<std::shared_ptr<SceneObject>>& roots() const { return m_Roots; }
  // An object by its path of names from a root ("Canvas/LoginPanel/OkButton").
  SceneObject* Find(std::string_view path) const;
  // While a builder runs the scene is not live: components wake only once it has finished.
  bool isLive() const { return m_Live; }

 private:
  friend class SceneObject;
  friend class SceneManager;
  friend class Engine;
  friend SceneObject& Instantiate(const SceneObject& original, SceneObject* parent);
  void DestroyAll();

  std::string m_Name;
  Engine* m_Engine;
  bool m_Live = false;
  std::vector<std::shared_ptr<SceneObject>> m_Roots;
};

}  // namespace engine
