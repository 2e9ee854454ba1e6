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

namespace {

const Color kFieldBack = Color::Hex(0x061d12, 0.92f);
const Color kFieldRim = Color::Hex(0xf3d27a, 0.35f);
const Color kFieldRimFocused = Color::Hex(0xffe39a, 1.0f);
const Color kHint = Color::Hex(0xdcefe3, 0.38f);

// Brightens a field's rim while it has the keyboard, so the player sees where typing goes.
class FieldFocus : public engine::Cloneable<FieldFocus, engine::Behaviour> {
 public:
  engine::Ref<engine::InputField> field;
  engine::Ref<engine::Image> rim;

  void LateUpdate() override {
    engine::InputField* f = field.get();
    engine::Image* r = rim.get();
    if (f && r) r->color = f->isFocused() ? kFieldRimFocused : kFieldRim;
  }
  void RemapReferences(const engine::CloneMap& map) override {
    field = map.Map(field);
    rim = map.Map(rim);
  }
};

}  // namespace

engine::InputField& Field(SceneObject& parent, std::string name, const std::string& caption, const std::string& hint,
                          Vec2 center, float width, engine::InputField::ContentType type) {
  constexpr float kHeight = 100;
  Label(parent, name + "Caption", caption, center + Vec2{0, 78}, {width - 20, 46},
        {34, false, kSoft, engine::TextAnchor::MiddleLeft});
  SceneObject& o = AddSliced(parent, std::move(name), art::names::kRounded, center, {width, kHeight}, kFieldBack)
                       .object();
  engine::Image& rim = AddSliced(o, "Rim", art::names::kRoundedOutline, {0, 0}, {width, kHeight}, kFieldRim);
  rim.raycastTarget = false;
  engine::Text& text =
      AddText(o, "Text", "", {0, 0}, {width - 64, kHeight - 20}, {44, false, kCream, engine::TextAnchor::MiddleLeft});
  text.wrap = false;
  engine::Text& placeholder = AddText(o, "Placeholder", hint, {0, 0}, {width - 64, kHeight - 20},
                                      {38, false, kHint, engine::TextAnchor::MiddleLeft});
  placeholder.wrap = false;

  engine::InputField& field = o.AddComponent<engine::InputField>();
  field.contentType = type;
  field.characterLimit = 32;
  field.textComponent = &text;
  field.placeholder = &placeholder;
  FieldFocus& focus = o.AddComponent<FieldFocus>();
  focus.field = &field;
  focus.rim = &rim;
  return field;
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
