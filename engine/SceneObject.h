#pragma once
// A scene object: a name, an active flag, a parent and ordered children, components, and a
// rectangle transform on the portrait canvas (pixels, y up).
//
// Transform model: the object's rectangle hangs from anchors in its parent's rectangle.
// anchorMin/anchorMax pick a reference region of the parent (fractions of its size); the
// object's size is that region plus sizeDelta; anchoredPosition places its pivot relative to
// the anchor reference point. Local position is the pivot in the parent's space (origin at the
// parent's pivot). Scene roots hang from the canvas, whose origin is its lower-left corner, so a
// root's local position is its canvas position.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Scene;
class Engine;

struct RectTransform {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  Vec2 pivot{0.5f, 0.5f};
  float z = 0;
  Vec3 localScale{1, 1, 1};
  float localRotation = 0;  // degrees, counter-clockwise about the screen axis
};

// Maps objects and components of an original tree to their copies (see Instantiate).
struct CloneMap {
  std::vector<std::pair<const SceneObject*, SceneObject*>> objects;
  std::vector<std::pair<const Component*, Component*>> components;
  SceneObject* Map(const SceneObject* o) const;
  Component* Map(const Component* c) const;
  template <class T>
  Ref<T> Map(const Ref<T>& r) const {
    if (!r) return r;
    if constexpr (std::is_base_of_v<SceneObject, T>) {
      if (auto* o = Map(static_cast<const SceneObject*>(r.get()))) return Ref<T>(static_cast<T*>(o));
    } else {
      if (auto* c = Map(static_cast<const Component*>(r.get()))) return Ref<T>(static_cast<T*>(c));
    }
    return r;
  }
};

class SceneObject : public std::enable_shared_from_this<SceneObject> {
 public:
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  // --- identity and hierarchy
  const std::string& name() const { return m_Name; }
  void SetName(std::string name) { m_Name = std::move(name); }
  Scene* scene() const { return m_Scene; }
  Engine& engine() const;

  bool activeSelf() const { return m_Active; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  SceneObject* parent() const { return m_Parent; }
  const std::vector<std::shared_ptr<SceneObject>>& children() const { return m_Children; }
  size_t childCount() const { return m_Children.size(); }
  SceneObject* GetChild(size_t index) const;
  // Makes a new child at the end of the children.
  SceneObject& AddChild(std::string name);
  // Moves this object under `parent` (nullptr: a root of its scene), last among the siblings.
  // keepWorldPlace keeps its canvas position, rotation and scale; otherwise its local values stay.
  void SetParent(SceneObject* parent, bool keepWorldPlace = true);
  size_t GetSiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const SceneObject& ancestor) const;  // true for itself too

  // Descendant by a path of names joined by "/" ("Panel/OkButton"); nullptr when absent.
  SceneObject* Find(std::string_view path) const;
  // The names from the scene root down to this object, joined by "/".
  std::string Path() const;

  // --- components
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : m_Components) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_Components) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }
  // Depth-first from this object, skipping inactive objects unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    Visit(includeInactive, [&](const SceneObject& o) {
      if (!found) found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    Visit(includeInactive, [&](const SceneObject& o) {
      for (T* t : o.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->m_Parent) {
      if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return m_Components; }
  // Removes and destroys one component now.
  void RemoveComponent(Component& component);

  // Calls fn on this object and its descendants in drawing order while fn returns true.
  void Visit(bool includeInactive, const std::function<bool(const SceneObject&)>& fn) const;

  // --- rectangle transform
  const RectTransform& rectTransform() const { return m_Rect; }
  Vec2 anchorMin() const { return m_Rect.anchorMin; }
  Vec2 anchorMax() const { return m_Rect.anchorMax; }
  void SetAnchors(Vec2 min, Vec2 max) { m_Rect.anchorMin = min; m_Rect.anchorMax = max; }
  Vec2 pivot() const { return m_Rect.pivot; }
  void SetPivot(Vec2 pivot) { m_Rect.pivot = pivot; }
  Vec2 anchoredPosition() const { return m_Rect.anchoredPosition; }
  void SetAnchoredPosition(Vec2 p) { m_Rect.anchoredPosition = p; }
  Vec2 sizeDelta() const { return m_Rect.sizeDelta; }
  void SetSizeDelta(Vec2 s) { m_Rect.sizeDelta = s; }
  // Edges relative to the anchors: lower-left and upper-right corners.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  // Fills the parent: anchors at its corners, both offsets zero.
  void Stretch();

  // The rectangle in local space: origin at the pivot.
  Rect rect() const;
  Vec2 size() const;                // width and height
  void SetSize(Vec2 size);          // keeps the anchors, changes sizeDelta
  Vec3 localPosition() const;
  void SetLocalPosition(Vec3 p);
  Vec3 localScale() const { return m_Rect.localScale; }
  void SetLocalScale(Vec3 s) { m_Rect.localScale = s; }
  float localRotation() const { return m_Rect.localRotation; }
  void SetLocalRotation(float degrees) { m_Rect.localRotation = degrees; }

  // Canvas ("world") space.
  Vec3 position() const;
  void SetPosition(Vec3 world);
  float rotation() const;           // degrees
  Vec2 lossyScale() const;
  Affine2 localToWorld() const;
  Affine2 worldToLocal() const { return localToWorld().Inverse(); }
  // Corners of the rectangle on the canvas: lower-left, upper-left, upper-right, lower-right.
  std::array<Vec2, 4> WorldCorners() const;
  bool ContainsWorldPoint(Vec2 p) const;

 private:
  friend class Scene;
  friend class Engine;
  friend class SceneManager;
  SceneObject(std::string name, Scene* scene);
  static std::shared_ptr<SceneObject> Make(std::string name, Scene* scene);
  static std::shared_ptr<SceneObject> CloneTree(const SceneObject& original, Scene* scene, CloneMap& map,
                                                SceneObject* parent);
  friend SceneObject& Instantiate(const SceneObject& original, SceneObject* parent);

  void Attach(std::shared_ptr<Component> c);
  Rect ParentRect() const;
  Affine2 LocalMatrix() const;
  void SetSceneRecursive(Scene* scene);
  std::vector<std::shared_ptr<SceneObject>>& SiblingList();
  // Lifecycle walk when the active state in the hierarchy changes.
  void PropagateActivation(bool nowActive);
  void DestroyNow();  // OnDisable / OnDestroy on the subtree, then detach

  std::string m_Name;
  Scene* m_Scene = nullptr;
  SceneObject* m_Parent = nullptr;
  bool m_Active = true;
  bool m_DestroyPending = false;
  RectTransform m_Rect;
  std::vector<std::shared_ptr<SceneObject>> m_Children;
  std::vector<std::shared_ptr<Component>> m_Components;
};

}  // namespace engine
