#pragma once
// Scenes by name: registered builders, loading at the end of the frame (or a frame later in the
// background form), the persistent scene, and lookups across the loaded scenes.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Scene.h"

namespace engine {

class Engine;

// Returned by LoadSceneAsync; isDone once the scene is in place.
struct SceneLoadOperation {
  std::string sceneName;
  bool isDone = false;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  explicit SceneManager(Engine& engine);
  ~SceneManager();

  void Register(std::string name, Builder builder);
  bool IsRegistered(const std::string& name) const;

  // Takes effect at the end of the current frame; the old scene's objects and routines end.
  void LoadScene(const std::string& name);
  // Takes effect at the end of the next frame.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
  // Replaces the active scene at once (start-up and tests).
  void LoadSceneNow(const std::string& name);

  // Empty before the first scene is loaded.
  const std::string& ActiveSceneName() const;
  Scene* activeScene() const { return m_Active.get(); }
  Scene& persistentScene() const { return *m_Persistent; }
  // The scenes in drawing order: the active scene, then the persistent one on top.
  std::vector<Scene*> loadedScenes() const;

  // Moves the object's root into the persistent scene, so it survives scene changes.
  void DontDestroyOnLoad(SceneObject& object);

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Scene* s : loadedScenes()) {
      for (const auto& root : s->roots()) {
        if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
      }
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Scene* s : loadedScenes()) {
      for (const auto& root : s->roots()) {
        for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
      }
    }
    return out;
  }
  // An object by path in the active scene, then in the persistent one.
  SceneObject* FindObject(std::string_view path) const;

 private:
  friend class Engine;
  void ApplyPendingLoad(std::uint64_t frame);
  void Load(const std::string& name);
  void DestroyAll();

  Engine& m_Engine;
  std::map<std::string, Builder> m_Builders;
  std::unique_ptr<Scene> m_Active;
  std::unique_ptr<Scene> m_Persistent;
  struct Pending {
    std::string name;
    std::uint64_t notBeforeFrame = 0;
    std::shared_ptr<SceneLoadOperation> operation;
  };
  std::vector<Pending> m_Pending;
};

}  // namespace engine
