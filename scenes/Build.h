#pragma once
// Small helpers that keep the scene builders readable: the root canvas, and images and texts
// placed by their centre relative to the parent's centre (canvas pixels, y up).

#include <string>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/components/Graphic.h"
#include "engine/components/Layout.h"

namespace scenes {

// The root "Canvas", stretched over the whole canvas.
engine::SceneObject& MakeCanvas(engine::Scene& scene);

engine::SceneObject& AddObject(engine::SceneObject& parent, std::string name, engine::Vec2 center, engine::Vec2 size);
// A child stretched over its parent.
engine::SceneObject& AddStretched(engine::SceneObject& parent, std::string name);

// An image of the named sprite (none when the name is empty: a colour rectangle).
engine::Image& AddImage(engine::SceneObject& parent, std::string name, const std::string& sprite, engine::Vec2 center,
                        engine::Vec2 size, engine::Color color = engine::Color::White());

struct TextStyle {
  int fontSize = 40;
  bool bold = false;
  engine::Color color = engine::Color::White();
  engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
};
engine::Text& AddText(engine::SceneObject& parent, std::string name, std::string text, engine::Vec2 center,
                      engine::Vec2 size, const TextStyle& style);

// A clipped view that scrolls up and down (wheel, drag, arrow keys) and takes the pointer between
// rows. Its content, `scroll.content`, is named `contentName`, spans the view's width and hangs
// from its top; whatever fills it sets its height.
engine::ScrollView& AddVerticalScroll(engine::SceneObject& parent, std::string name, engine::Vec2 center,
                                      engine::Vec2 size, std::string contentName);

}  // namespace scenes
