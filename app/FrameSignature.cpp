/*
 * Folds the state of the loaded scenes into one 64-bit number by a depth-first walk.
 * FrameSignature passes a single Digest by reference through the recursion, and a value mixed in
 * meets the state left by those before it, so the order of scenes, siblings and components counts
 * as well as their contents. Addresses are mixed in too, which makes the result meaningful only
 * within one run.
 */
#include "app/FrameSignature.h"

#include <bit>
#include <cstring>
#include <string_view>

#include "engine/components/Graphic.h"
#include "engine/components/Layout.h"

namespace app {

namespace {

class Digest {
 public:
  void Add(std::uint64_t v) {
    // One multiply-xorshift round per word: order-sensitive and cheap.
    m_State = (m_State ^ v) * 0x9E3779B97F4A7C15ull;
    // The multiplication carries a difference only towards higher bits; this shift brings the high
    // bits back down before the next word.
    m_State ^= m_State >> 29;
  }
  void Add(const void* p) { Add(reinterpret_cast<std::uintptr_t>(p)); }
  void Add(float v) { Add(std::uint64_t{std::bit_cast<std::uint32_t>(v)}); }
  void Add(bool v) { Add(std::uint64_t{v}); }
  void Add(int v) { Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }
  void Add(engine::Vec2 v) { Add(v.x), Add(v.y); }
  void Add(engine::Vec3 v) { Add(v.x), Add(v.y), Add(v.z); }
  void Add(const engine::Color& c) { Add(c.r), Add(c.g), Add(c.b), Add(c.a); }
  void Add(const engine::Rect& r) { Add(r.x), Add(r.y), Add(r.width), Add(r.height); }
  void Add(std::string_view s) {
    // The length comes first so that neighbouring strings cannot run together, and so that zero
    // padding in the last word stays distinct from real zero bytes.
    Add(std::uint64_t{s.size()});
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < s.size(); i += 8) {
      const std::size_t n = std::min<std::size_t>(8, s.size() - i);
      // Cleared each round because the last chunk may be short: 10 bytes give chunks of 8 and 2,
      // and the other 6 must be zero, not left over.
      word = 0;
      std::memcpy(&word, s.data() + i, n);
      Add(word);
    }
  }
  std::uint64_t value() const { return m_State; }

 private:
  std::uint64_t m_State = 0x243F6A8885A308D3ull;
};

void AddImage(Digest& d, const engine::Image& image) {
  d.Add(image.color);
  const engine::SpriteData* sprite = image.sprite.data();
  // The address stands for the picture, as it does in the renderer's SpriteTexture cache; pixel
  // values are not mixed in.
  d.Add(sprite);
  if (sprite) d.Add(sprite->width), d.Add(sprite->height);
  d.Add(static_cast<int>(image.type));
  d.Add(static_cast<int>(image.fillMethod));
  d.Add(image.fillAmount);
  d.Add(image.fillOrigin);
  d.Add(image.fillClockwise);
  d.Add(image.preserveAspect);
}

void AddText(Digest& d, const engine::Text& text) {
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
    d.Add(behaviour->enabled());
    if (!behaviour->enabled()) continue;
    if (const auto* image = dynamic_cast<const engine::Image*>(component.get())) {
      AddImage(d, *image);
    } else if (const auto* text = dynamic_cast<const engine::Text*>(component.get())) {
      AddText(d, *text);
    } else if (const auto* group = dynamic_cast<const engine::CanvasGroup*>(component.get())) {
      d.Add(group->alpha);
    } else if (const auto* mask = dynamic_cast<const engine::Mask*>(component.get())) {
      d.Add(mask->showMaskGraphic);
    }
  }
  // The count tells how many of the following objects belong to this one, so the same objects
  // nested differently give a different sequence.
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
