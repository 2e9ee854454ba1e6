/*
 * Every helper creates a named child, places it, adds its components and returns a reference, so
 * the caller can adjust the result further. Images, texts and scroll views all start from
 * AddObject, which fixes the centre-based placement in one place.
 */
#include "scenes/Build.h"

#include "engine/Engine.h"

namespace scenes {

using engine::SceneObject;
using engine::Vec2;

SceneObject& MakeCanvas(engine::Scene& scene) {
  SceneObject& canvas = scene.CreateRoot("Canvas");
  canvas.Stretch();
  return canvas;
}

SceneObject& AddObject(SceneObject& parent, std::string name, Vec2 center, Vec2 size) {
  SceneObject& o = parent.AddChild(std::move(name));
  // Both anchors meet in the parent's centre, so the size delta is the object's full size and the
  // position is an offset from that centre.
  o.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  o.SetSizeDelta(size);
  o.SetAnchoredPosition(center);
  return o;
}

SceneObject& AddStretched(SceneObject& parent, std::string name) {
  SceneObject& o = parent.AddChild(std::move(name));
  o.Stretch();
  return o;
}

engine::Image& AddImage(SceneObject& parent, std::string name, const std::string& sprite, Vec2 center, Vec2 size,
                        engine::Color color) {
  SceneObject& o = AddObject(parent, std::move(name), center, size);
  auto& image = o.AddComponent<engine::Image>();
  if (!sprite.empty()) image.sprite = parent.engine().sprites().Get(sprite);
  image.color = color;
  return image;
}

engine::Text& AddText(SceneObject& parent, std::string name, std::string text, Vec2 center, Vec2 size,
                      const TextStyle& style) {
  SceneObject& o = AddObject(parent, std::move(name), center, size);
  auto& t = o.AddComponent<engine::Text>();
  t.text = std::move(text);
  t.fontSize = style.fontSize;
  t.fontStyle = style.bold ? engine::FontStyle::Bold : engine::FontStyle::Normal;
  t.color = style.color;
  t.alignment = style.alignment;
  return t;
}

engine::ScrollView& AddVerticalScroll(SceneObject& parent, std::string name, Vec2 center, Vec2 size,
                                      std::string contentName) {
  SceneObject& view = AddObject(parent, std::move(name), center, size);
  // Fully transparent, yet needed: it gives the mask its shape and the pointer something to hit
  // where no row lies.
  view.AddComponent<engine::Image>().color = engine::Color{0, 0, 0, 0};
  view.AddComponent<engine::Mask>().showMaskGraphic = false;
  engine::ScrollView& scroll = view.AddComponent<engine::ScrollView>();
  scroll.arrowKeys = true;
  SceneObject& content = view.AddChild(std::move(contentName));
  // Anchored along the whole top edge, so a width delta of 0 means the view's own width. With the
  // pivot at the top, added height grows downward: in a view 930 wide, a size delta of {0, 500}
  // makes content of 930 by 500 whose first row stays at the top.
  content.SetAnchors({0, 1}, {1, 1});
  content.SetPivot({0.5f, 1});
  content.SetSizeDelta({0, 0});
  content.SetAnchoredPosition({0, 0});
  scroll.content = &content;
  return scroll;
}

}  // namespace scenes
