#include "scenes/Menu.h"

#include "art/Art.h"
#include "engine/components/Layout.h"

namespace scenes::menu {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

engine::Image& AddSliced(SceneObject& parent, std::string name, const char* sprite, Vec2 center, Vec2 size,
                         Color color) {
  engine::Image& image = AddImage(parent, std::move(name), sprite, center, size, color);
  image.type = engine::Image::Type::Sliced;
  return image;
}

engine::Text& Label(SceneObject& parent, std::string name, std::string text, Vec2 center, Vec2 size,
                    const TextStyle& style) {
  engine::Text& t = AddText(parent, std::move(name), std::move(text), center, size, style);
  t.bestFit = true;
  t.minFontSize = style.fontSize / 2;
  return t;
}

SceneObject& GoldButton(SceneObject& parent, std::string name, std::string text, Vec2 center, Vec2 size,
                        int fontSize) {
  SceneObject& o = AddSliced(parent, std::move(name), art::names::kButton, center, size).object();
  Label(o, "Text", std::move(text), {0, 6}, {size.x - 60, size.y - 40}, {fontSize, true, kInk});
  return o;
}

SceneObject& PillButton(SceneObject& parent, std::string name, std::string text, Vec2 center, Vec2 size,
                        int fontSize) {
  SceneObject& o = AddSliced(parent, std::move(name), art::names::kRounded, center, size, kPill).object();
  AddSliced(o, "Rim", art::names::kRoundedOutline, {0, 0}, size, Color::Hex(0xf3d27a, 0.75f)).raycastTarget = false;
  Label(o, "Text", std::move(text), {0, 0}, {size.x - 40, size.y - 24}, {fontSize, true, kCream});
  return o;
}

SceneObject& Dialog(SceneObject& canvas, std::string name, std::string title, Vec2 center, Vec2 size) {
  SceneObject& panel = AddStretched(canvas, std::move(name));
  panel.AddComponent<engine::Image>().color = Color{0, 0, 0, 0.64f};
  panel.AddComponent<engine::CanvasGroup>();
  AddSliced(panel, "Shadow", art::names::kShadow, center + Vec2{0, -20}, {size.x + 80, size.y + 80}, Color::Black());
  SceneObject& window = AddSliced(panel, "Window", art::names::kPanel, center, size).object();
  Label(window, "Title", std::move(title), {0, size.y / 2 - 90}, {size.x - 120, 80}, {55, true, kGold});
  AddImage(window, "TitleRule", "", {0, size.y / 2 - 150}, {size.x - 160, 3}, Color::Hex(0xf3d27a, 0.45f));
  panel.SetActive(false);
  return window;
}

}  // namespace scenes::menu
