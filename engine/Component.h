#pragma once
// Components live on scene objects. Behaviour is the base of everything with a lifecycle:
// Awake, OnEnable, Start, Update, LateUpdate, OnDisable, OnDestroy, the application events,
// and the routines it owns.

#include <memory>
#include <string>

#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {

class SceneObject;
class Engine;
struct CloneMap;

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  // A copy belongs to no object until it is added to one.
  Component(const Component&) : std::enable_shared_from_this<Component>() {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  SceneObject* gameObject() const { return m_Object; }
  SceneObject& object() const { return *m_Object; }

  // Object copies (Instantiate) copy components through Clone; nullptr means "not copied".
  virtual std::shared_ptr<Component> Clone() const { return nullptr; }
  // After a copy, references that pointed inside the original tree are pointed into the copy.
  virtual void RemapReferences(const CloneMap&) {}
  // Whether a pointer over this object's rectangle stops here (images, buttons, fields).
  virtual bool BlocksPointer() const { return false; }

  // A Behaviour (set by its constructors), so that the per-frame walk needs no dynamic_cast.
  bool isBehaviour() const { return m_IsBehaviour; }

 protected:
  bool m_IsBehaviour = false;

 private:
  friend class SceneObject;
  SceneObject* m_Object = nullptr;
};

// Gives a component type a copying Clone: class Foo : public Cloneable<Foo, Behaviour> {...}.
template <class Derived, class Base>
class Cloneable : public Base {
 public:
  using Base::Base;
  std::shared_ptr<Component> Clone() const override {
    return std::make_shared<Derived>(static_cast<const Derived&>(*this));
  }
};

class Behaviour : public Component {
 public:
  Behaviour() { m_IsBehaviour = true; }
  Behaviour(const Behaviour& o) : Component(o), m_Enabled(o.m_Enabled) { m_IsBehaviour = true; }

  bool enabled() const { return m_Enabled; }
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Runs the routine at once up to its first wait, then once per frame after Update while this
  // behaviour is active and enabled. It ends with this behaviour (and so with its scene).
  RoutineId StartRoutine(Routine routine, std::string name = {});
  void StopRoutine(const std::string& name);  // every routine of this behaviour with that name
  void StopRoutine(RoutineId id);
  void StopAllRoutines();
  bool IsRoutineRunning(const std::string& name) const;

 private:
  friend class SceneObject;
  friend class Engine;
  bool m_Enabled = true;
  // Lifecycle bookkeeping, driven by the engine.
  bool m_Awoken = false;
  bool m_Started = false;
  bool m_EnableCalled = false;  // OnEnable ran without a matching OnDisable
};

}  // namespace engine
