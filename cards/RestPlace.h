#pragma once
// Where an object that flies or slides about rests, kept in its parent's terms: when the screen
// is laid out again (a window turned wide) the parent moves and the resting place with it.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "engine/components/Layout.h"

struct RestPlace {
  engine::Vec3 local{0, 0, 0};

  void Take(const engine::SceneObject& o) { local = o.localPosition(); }
  void Return(engine::SceneObject& o) const { o.SetLocalPosition(local); }
  // On the canvas, as the parent stands now.
  engine::Vec3 World(const engine::SceneObject& o) const {
    const engine::SceneObject* parent = o.parent();
    if (!parent) return local;
    const engine::Vec2 at = parent->localToWorld().Apply(local.xy());
    return {at.x, at.y, parent->position().z + local.z};
  }
  // A canvas point in the same terms.
  static engine::Vec3 LocalOf(const engine::SceneObject& o, engine::Vec3 world) {
    const engine::SceneObject* parent = o.parent();
    if (!parent) return world;
    const engine::Vec2 at = parent->worldToLocal().Apply(world.xy());
    return {at.x, at.y, world.z - parent->position().z};
  }
};

// On an object that slides away and back (a bet pile): its resting place, taken when it wakes
// and given anew whenever a layout places the object.
class RestingPlace : public engine::Cloneable<RestingPlace, engine::Behaviour>, public engine::LaidOut {
 public:
  RestPlace rest;

  void Awake() override { rest.Take(object()); }
  void OnLaidOut() override { rest.Take(object()); }
};
