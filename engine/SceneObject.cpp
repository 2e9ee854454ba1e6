/*
 * Implements the object tree: ownership, lifecycle hooks, lookups and the rectangle transform. A
 * parent or scene owns its objects through shared pointers, while the links upward are raw, and
 * SiblingList picks the owning list for every move. Activation changes run through
 * PropagateActivation, which does nothing until the scene is live; per-behaviour flags keep enable
 * and disable calls paired. Positions are not cached: each query derives them from the anchors and
 * the chain of parents.
 */
#include "engine/SceneObject.h"

#include <algorithm>
#include <cassert>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

// Gives nullptr for an object outside the copied tree, which makes the Ref overload keep pointing
// at the original.
SceneObject* CloneMap::Map(const SceneObject* o) const {
  for (const auto& [from, to] : objects) {
    if (from == o) return to;
  }
  return nullptr;
}

Component* CloneMap::Map(const Component* c) const {
  for (const auto& [from, to] : components) {
    if (from == c) return to;
  }
  return nullptr;
}

SceneObject::SceneObject(std::string name, Scene* scene) : m_Name(std::move(name)), m_Scene(scene) {}

std::shared_ptr<SceneObject> SceneObject::Make(std::string name, Scene* scene) {
  // The constructor is private, so std::make_shared cannot call it. Shared ownership is required
  // because moving and destroying use shared_from_this.
  return std::shared_ptr<SceneObject>(new SceneObject(std::move(name), scene));
}

SceneObject::~SceneObject() = default;

Engine& SceneObject::engine() const {
  assert(m_Scene);
  return m_Scene->engine();
}

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->m_Parent) {
    if (!o->m_Active) return false;
  }
  return true;
}

void SceneObject::SetActive(bool active) {
  if (m_Active == active) return;
  const bool was = activeInHierarchy();
  m_Active = active;
  const bool now = activeInHierarchy();
  // Hooks run only if the effective state flipped. Under an inactive parent the flag changes
  // silently, and takes effect when the parent is activated.
  if (was != now) PropagateActivation(now);
}

void SceneObject::PropagateActivation(bool nowActive) {
  if (!m_Scene || !m_Scene->isLive()) return;
  // Hold the subtree alive while its hooks run: a hook may destroy or move objects.
  auto self = shared_from_this();
  // The loop runs over a copy, since a hook that adds or removes components would invalidate
  // iterators into the member list.
  auto components = m_Components;
  for (const auto& c : components) {
    auto* b = dynamic_cast<Behaviour*>(c.get());
    // An earlier hook in this loop may have detached this component.
    if (!b || b->gameObject() != this) continue;
    if (nowActive) {
      if (!m_Active || !activeInHierarchy()) break;  // a hook deactivated us
      if (!b->m_Awoken) {
        // Set before the call, so a nested activation walk started from inside Awake does not wake
        // the behaviour twice.
        b->m_Awoken = true;
        b->Awake();
      }
      if (b->m_Enabled && !b->m_EnableCalled && activeInHierarchy()) {
        b->m_EnableCalled = true;
        b->OnEnable();
      }
    } else if (b->m_EnableCalled) {
      // Only a behaviour whose OnEnable was called gets OnDisable, so one that was disabled all
      // along hears nothing.
      b->m_EnableCalled = false;
      b->OnDisable();
    }
  }
  // Children follow the object's own components, so a parent wakes before its descendants. The
  // list is read only now, so it includes children added by the hooks above.
  auto children = m_Children;
  for (const auto& child : children) {
    // A child that is itself inactive stays inactive whatever its parent does, so its subtree has
    // no change to report.
    if (child->m_Parent != this || !child->m_Active) continue;
    child->PropagateActivation(nowActive);
  }
}

void SceneObject::Attach(std::shared_ptr<Component> c) {
  c->m_Object = this;
  m_Components.push_back(c);
  // In a scene still being built, or on an inactive object, the hooks are left to a later
  // PropagateActivation.
  if (m_Scene && m_Scene->isLive() && activeInHierarchy()) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
      b->m_Awoken = true;
      b->Awake();
      // Checked afresh because Awake may have disabled or removed the behaviour, or deactivated
      // the object.
      if (b->m_Enabled && !b->m_EnableCalled && b->gameObject() == this && activeInHierarchy()) {
        b->m_EnableCalled = true;
        b->OnEnable();
      }
    }
  }
}

void SceneObject::RemoveComponent(Component& component) {
  auto it = std::find_if(m_Components.begin(), m_Components.end(),
                         [&](const auto& c) { return c.get() == &component; });
  if (it == m_Components.end()) return;
  // Keeps the component alive through its own hooks and the erase. The hooks may also change the
  // list, so the erase below searches by value instead of reusing `it`.
  auto keep = *it;
  if (auto* b = dynamic_cast<Behaviour*>(keep.get())) {
    if (b->m_EnableCalled) {
      b->m_EnableCalled = false;
      b->OnDisable();
    }
    if (b->m_Awoken) b->OnDestroy();
    if (m_Scene) m_Scene->engine().routines().StopAll(*b);
  }
  std::erase(m_Components, keep);
  keep->m_Object = nullptr;
}

void SceneObject::DestroyNow() {
  auto self = shared_from_this();
  // Children go first, so their OnDestroy still finds the parent's components in place. Copies are
  // walked because each child erases itself from m_Children.
  for (const auto& child : std::vector(m_Children)) child->DestroyNow();
  for (const auto& c : std::vector(m_Components)) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
      if (b->m_EnableCalled) {
        b->m_EnableCalled = false;
        b->OnDisable();
      }
      if (b->m_Awoken) {
        b->m_Awoken = false;
        b->OnDestroy();
      }
      if (m_Scene) m_Scene->engine().routines().StopAll(*b);
    }
  }
  // Must be looked up while m_Parent is still set; afterwards a child would be sought among the
  // scene's roots.
  auto& siblings = SiblingList();
  std::erase(siblings, self);
  m_Parent = nullptr;
  m_Components.clear();
  m_Children.clear();
}

SceneObject* SceneObject::GetChild(size_t index) const {
  return index < m_Children.size() ? m_Children[index].get() : nullptr;
}

SceneObject& SceneObject::AddChild(std::string name) {
  auto child = Make(std::move(name), m_Scene);
  child->m_Parent = this;
  m_Children.push_back(child);
  return *child;
}

std::vector<std::shared_ptr<SceneObject>>& SceneObject::SiblingList() {
  if (m_Parent) return m_Parent->m_Children;
  assert(m_Scene);
  return m_Scene->m_Roots;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
  m_Scene = scene;
  for (auto& c : m_Children) c->SetSceneRecursive(scene);
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* o = this; o; o = o->m_Parent) {
    if (o == &ancestor) return true;
  }
  return false;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPlace) {
  if (parent == m_Parent && parent) {
    SetAsLastSibling();
    return;
  }
  // IsChildOf is true for the object itself, so this rejects self-parenting too. A cycle would
  // make every walk up the parents endless.
  if (parent && parent->IsChildOf(*this)) {
    Log::Error("SetParent: " + m_Name + " cannot become a child of its own descendant");
    return;
  }
  // These values depend on the present parent chain, so they are taken before the object is
  // unhooked.
  const bool wasActive = activeInHierarchy();
  const Affine2 world = localToWorld();
  const float worldZ = position().z;
  const Vec3 local = localPosition();

  auto self = shared_from_this();
  // SiblingList reads m_Parent and m_Scene, so the erase comes before either changes and the
  // push_back after both.
  std::erase(SiblingList(), self);
  Scene* scene = parent ? parent->m_Scene : m_Scene;
  m_Parent = parent;
  if (scene != m_Scene) SetSceneRecursive(scene);
  SiblingList().push_back(self);

  if (keepWorldPlace) {
    const Affine2 parentWorld = parent ? parent->localToWorld() : Affine2{};
    // Solves parentWorld * inParent = world. With an unrotated parent at x 100 scaled by 2, an
    // object at canvas x 300 gets local x (300 - 100) / 2 = 100.
    const Affine2 inParent = parentWorld.Inverse() * world;
    const Vec2 s = inParent.ScaleFactors();
    m_Rect.localScale = {s.x, s.y, m_Rect.localScale.z};
    m_Rect.localRotation = inParent.RotationDegrees();
    const float parentZ = parent ? parent->position().z : 0;
    SetLocalPosition({inParent.tx, inParent.ty, worldZ - parentZ});
  } else {
    SetLocalPosition(local);  // the anchor reference moved with the parent
  }
  const bool nowActive = activeInHierarchy();
  if (wasActive != nowActive) PropagateActivation(nowActive);
}

size_t SceneObject::GetSiblingIndex() const {
  auto& list = const_cast<SceneObject*>(this)->SiblingList();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return i;
  }
  return 0;
}

void SceneObject::SetSiblingIndex(size_t index) {
  auto& list = SiblingList();
  auto self = shared_from_this();
  std::erase(list, self);
  // Clamped after the removal, so the index counts the other siblings only. Moving A in [A, B, C]
  // to 3 clamps to 2 and gives [B, C, A]; SetAsLastSibling relies on this.
  index = std::min(index, list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), self);
}

void SceneObject::SetAsLastSibling() { SetSiblingIndex(SiblingList().size()); }

// Empty segments are skipped, so an empty path returns this object. The first child with a
// matching name is taken without backtracking: a second "Panel" is not tried when the first lacks
// the next name. Inactive objects are found too.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const SceneObject* next = nullptr;
    for (const auto& c : at->m_Children) {
      if (c->m_Name == part) {
        next = c.get();
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<SceneObject*>(at);
}

std::string SceneObject::Path() const {
  std::string path = m_Name;
  for (const SceneObject* o = m_Parent; o; o = o->m_Parent) path = o->m_Name + "/" + path;
  return path;
}

void SceneObject::Visit(bool includeInactive, const std::function<bool(const SceneObject&)>& fn) const {
  if (!includeInactive && !m_Active) return;
  // Explicit stack: deep trees must not recurse without bound.
  std::vector<const SceneObject*> stack{this};
  while (!stack.empty()) {
    const SceneObject* o = stack.back();
    stack.pop_back();
    if (!fn(*o)) return;
    // Pushed in reverse so the first child is popped first. With children A (holding A1) and B,
    // the order is this, A, A1, B.
    for (auto it = o->m_Children.rbegin(); it != o->m_Children.rend(); ++it) {
      if (includeInactive || (*it)->m_Active) stack.push_back(it->get());
    }
  }
}

// --- rectangle transform

Rect SceneObject::ParentRect() const {
  if (m_Parent) return m_Parent->rect();
  if (!m_Scene) return {0, 0, kCanvasWidth, kCanvasHeight};
  const Vec2 canvas = engine().canvasSize();
  return {0, 0, canvas.x, canvas.y};
}

Vec2 SceneObject::size() const {
  const Rect p = ParentRect();
  const Vec2 parentSize{p.width, p.height};
  return parentSize * (m_Rect.anchorMax - m_Rect.anchorMin) + m_Rect.sizeDelta;
}

void SceneObject::SetSize(Vec2 s) {
  const Rect p = ParentRect();
  const Vec2 parentSize{p.width, p.height};
  m_Rect.sizeDelta = s - parentSize * (m_Rect.anchorMax - m_Rect.anchorMin);
}

Rect SceneObject::rect() const {
  const Vec2 s = size();
  return {-m_Rect.pivot.x * s.x, -m_Rect.pivot.y * s.y, s.x, s.y};
}

// Uses sizeDelta, not the full size, because the offsets are measured from the anchors. An
// anchored x of 10 with sizeDelta 100 and pivot 0.5 gives edges at -40 and 60.
Vec2 SceneObject::offsetMin() const { return m_Rect.anchoredPosition - m_Rect.sizeDelta * m_Rect.pivot; }

Vec2 SceneObject::offsetMax() const {
  return m_Rect.anchoredPosition + m_Rect.sizeDelta * (Vec2{1, 1} - m_Rect.pivot);
}

void SceneObject::SetOffsetMin(Vec2 v) {
  // The opposite edge is read first, as it derives from the fields overwritten below. Moving the
  // lower edge from -40 to -20 with the upper at 60 and pivot 0.5 gives sizeDelta 80 and anchored
  // position 20.
  const Vec2 max = offsetMax();
  m_Rect.sizeDelta = max - v;
  m_Rect.anchoredPosition = v + m_Rect.sizeDelta * m_Rect.pivot;
}

void SceneObject::SetOffsetMax(Vec2 v) {
  const Vec2 min = offsetMin();
  m_Rect.sizeDelta = v - min;
  m_Rect.anchoredPosition = min + m_Rect.sizeDelta * m_Rect.pivot;
}

void SceneObject::Stretch() {
  m_Rect.anchorMin = {0, 0};
  m_Rect.anchorMax = {1, 1};
  m_Rect.sizeDelta = {0, 0};
  m_Rect.anchoredPosition = {0, 0};
}

namespace {
// The point of the parent's local space that anchoredPosition is measured from.
Vec2 AnchorReference(const Rect& parent, const RectTransform& r) {
  const Vec2 parentSize{parent.width, parent.height};
  // Picks the point between the anchors at the pivot's fraction: anchors 0 and 1 with pivot 0.5
  // give the parent's middle. Adding the parent's lower-left corner then makes it relative to the
  // parent's pivot.
  const Vec2 anchor = r.anchorMin + (r.anchorMax - r.anchorMin) * r.pivot;
  return Vec2{parent.x, parent.y} + parentSize * anchor;
}
}  // namespace

Vec3 SceneObject::localPosition() const {
  const Vec2 p = AnchorReference(ParentRect(), m_Rect) + m_Rect.anchoredPosition;
  return {p, m_Rect.z};
}

void SceneObject::SetLocalPosition(Vec3 p) {
  m_Rect.anchoredPosition = p.xy() - AnchorReference(ParentRect(), m_Rect);
  m_Rect.z = p.z;
}

Affine2 SceneObject::LocalMatrix() const {
  const Vec3 p = localPosition();
  // The rightmost factor applies first: scale, rotate, then move. The rectangle's origin is its
  // pivot, so scaling and turning happen about the pivot.
  return Affine2::Translate(p.xy()) * Affine2::RotateDegrees(m_Rect.localRotation) *
         Affine2::Scale({m_Rect.localScale.x, m_Rect.localScale.y});
}

Affine2 SceneObject::localToWorld() const {
  Affine2 m = LocalMatrix();
  // Each parent multiplies from the left, so its transform applies after those of the objects
  // below it.
  for (const SceneObject* o = m_Parent; o; o = o->m_Parent) m = o->LocalMatrix() * m;
  return m;
}

Vec3 SceneObject::position() const {
  const Affine2 m = localToWorld();
  float z = m_Rect.z;
  // Depth is a plain sum up the chain, untouched by any parent's scale or rotation.
  for (const SceneObject* o = m_Parent; o; o = o->m_Parent) z += o->m_Rect.z;
  return {m.tx, m.ty, z};
}

void SceneObject::SetPosition(Vec3 world) {
  const Affine2 parentWorld = m_Parent ? m_Parent->localToWorld() : Affine2{};
  const Vec2 local = parentWorld.Inverse().Apply(world.xy());
  const float parentZ = m_Parent ? m_Parent->position().z : 0;
  SetLocalPosition({local, world.z - parentZ});
}

float SceneObject::rotation() const { return localToWorld().RotationDegrees(); }

Vec2 SceneObject::lossyScale() const { return localToWorld().ScaleFactors(); }

std::array<Vec2, 4> SceneObject::WorldCorners() const {
  const Rect r = rect();
  const Affine2 m = localToWorld();
  return {m.Apply({r.x, r.y}), m.Apply({r.x, r.yMax()}), m.Apply({r.xMax(), r.yMax()}),
          m.Apply({r.xMax(), r.y})};
}

bool SceneObject::ContainsWorldPoint(Vec2 p) const {
  const Affine2 inv = worldToLocal();
  // A zero scale collapses the rectangle and leaves no usable inverse, so no point counts as
  // inside.
  if (localToWorld().Determinant() == 0) return false;
  // Testing in local space lets the upright rectangle check work for rotated and scaled objects.
  return rect().Contains(inv.Apply(p));
}

}  // namespace engine
