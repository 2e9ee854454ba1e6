#pragma once
// One shared instance of a class, in three forms:
//   UtilSingleton<T>        a plain object made on first use, kept until DestroySingleton;
//   UtilObjectSingleton<T>  a component on a scene object that survives scene changes, found or
//                           made on first use and grouped under the "Singleton Folder" object;
//   UtilHalfSingleton<T>    a component the current scene already holds; gone with its scene.
// Use as a base: class LoginSession : public UtilSingleton<LoginSession> { ... };

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace WebSockClient {

template <class T>
std::string TypeName() {
  int status = 0;
  char* raw = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
  std::string name = status == 0 && raw ? raw : typeid(T).name();
  std::free(raw);
  return name;
}

template <class T>
class UtilSingleton {
 public:
  virtual ~UtilSingleton() = default;

  static T& Instance() {
    if (!m_sInstance) {
      m_sInstance = std::make_unique<T>();
      m_sInstance->InitInstance();
    }
    return *m_sInstance;
  }
  static void DestroySingleton() { m_sInstance.reset(); }
  virtual void InitInstance() {}

 private:
  static inline std::unique_ptr<T> m_sInstance;
};

class UtilSingletonFolder;

template <class T>
class UtilObjectSingleton : public engine::Behaviour {
 public:
  static T* Instance();
  static void DestroySingleton() {
    if (T* instance = m_sInstance.get()) {
      engine::Log::Debug("Destory singleton object : " + instance->object().name());
      engine::Destroy(instance->object());
    }
    m_sInstance.reset();
  }
  virtual void InitInstance() {}

 private:
  // A handle: the instance counts as gone once its object is destroyed.
  static inline engine::Ref<T> m_sInstance;
};

// Groups the persistent singletons under one parent object.
class UtilSingletonFolder : public UtilObjectSingleton<UtilSingletonFolder> {
 public:
  void InitInstance() override { object().SetName("Singleton Folder"); }
};

template <class T>
T* UtilObjectSingleton<T>::Instance() {
  if (T* existing = m_sInstance.get()) return existing;
  if (T* found = engine::FindObjectOfType<T>()) {
    m_sInstance = found;
    return found;
  }
  engine::SceneObject& object = engine::CreateObject("Singleton Object");
  T* component = &object.AddComponent<T>();
  if (!component) {
    engine::Log::Debug("Create failed - Singleton Component");
    return nullptr;
  }
  m_sInstance = component;
  if constexpr (!std::is_same_v<T, UtilSingletonFolder>) {
    if (UtilSingletonFolder* folder = UtilSingletonFolder::Instance()) object.SetParent(&folder->object(), false);
  }
  engine::DontDestroyOnLoad(object);
  component->InitInstance();
  return component;
}

template <class T>
class UtilHalfSingleton : public engine::Behaviour {
 public:
  // Looked up again on every access while the scene has none.
  static T* Instance() {
    if (T* existing = m_sInstance.get()) return existing;
    T* found = engine::FindObjectOfType<T>();
    if (!found) {
      engine::Log::Error("An instance of " + TypeName<T>() + " is needed in the scene, but there is none.");
      return nullptr;
    }
    m_sInstance = found;
    return found;
  }

 private:
  static inline engine::Ref<T> m_sInstance;
};

}  // namespace WebSockClient
