/*
 * Walks every loaded scene depth first and mixes what affects the picture into one Digest.
 * FrameSignature feeds the scenes and their roots, AddObject feeds placement and components and
 * then recurses into the children, and the AddLook overloads add the appearance of images and
 * texts. The digest depends on order, so swapping two siblings changes it. Addresses are mixed in,
 * so values compare only within one run of the program.
 */
#include "app/FrameSignature.h"

#include "engine/components/Graphic.h"
#include "engine/components/Layout.h"

namespace app {

void AddLook(Digest& d, const engine::Image& image) {
  d.Add(image.color);
  const engine::SpriteData* sprite = image.sprite.data();
  // Mixed in even when null, so gaining or losing a sprite shows. The pixels are not read:
  // changing them in place at the same size leaves the digest as it was.
  d.Add(sprite);
  if (sprite) d.Add(sprite->width), d.Add(sprite->height);
  d.Add(static_cast<int>(image.type));
  d.Add(static_cast<int>(image.fillMethod));
  d.Add(image.fillAmount);
  d.Add(image.fillOrigin);
  d.Add(image.fillClockwise);
  d.Add(image.preserveAspect);
}

void AddLook(Digest& d, const engine::Text& text) {
  d.Add(text.color);
  d.Add(std::string_view(text.text));
  d.Add(text.fontSize);
  d.Add(static_cast<int>(text.fontStyle));
  d.Add(static_cast<int>(text.alignment));
  d.Add(text.wrap);
  d.Add(text.bestFit);
  d.Add(text.minFontSize);
  d.Add(text.lineSpacing);
}

namespace {

void AddObject(Digest& d, const engine::SceneObject& object) {
  d.Add(&object);
  d.Add(object.activeSelf());
  if (!object.activeSelf()) return;  // nothing below it is drawn
  d.Add(object.localPosition());
  d.Add(object.localRotation());
  d.Add(object.localScale());
  d.Add(object.rect());
  for (const auto& component : object.components()) {
    const auto* behaviour = dynamic_cast<const engine::Behaviour*>(component.get());
    if (!behaviour) continue;  // plain components draw nothing
    d.Add(component.get());
    // Added before the early exit, so switching a component off changes the digest although its
    // look is then skipped.
    d.Add(behaviour->enabled());
    if (!behaviour->enabled()) continue;
    if (const auto* image = dynamic_cast<const engine::Image*>(component.get())) {
      AddLook(d, *image);
    } else if (const auto* text = dynamic_cast<const engine::Text*>(component.get())) {
      AddLook(d, *text);
    } else if (const auto* group = dynamic_cast<const engine::CanvasGroup*>(component.get())) {
      d.Add(group->alpha);
    } else if (const auto* mask = dynamic_cast<const engine::Mask*>(component.get())) {
      d.Add(mask->showMaskGraphic);
    }
  }
  // The count marks where a subtree ends. Without it, B as the last child of A and B as the
  // sibling after A would feed the same sequence of objects.
  d.Add(std::uint64_t{object.children().size()});
  for (const auto& child : object.children()) AddObject(d, *child);
}

}  // namespace

std::uint64_t FrameSignature(const engine::SceneManager& scenes) {
  Digest d;
  for (const engine::Scene* scene : scenes.loadedScenes()) {
    d.Add(scene);
    d.Add(std::uint64_t{scene->roots().size()});
    for (const auto& root : scene->roots()) AddObject(d, *root);
  }
  return d.value();
}

}  // namespace app
