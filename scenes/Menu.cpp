/*
 * Builds the menu widgets as scene objects under a given parent and ties their parts together. The
 * two button kits are drawn before they have a Button, so their hover, pressed and disabled looks
 * wait in a PendingLooks component until ApplyLooks, or that component's own Awake or Start, finds
 * a Button to give them to. Dialog makes a hidden panel with a child named `Window` and returns
 * that window, so DialogKeys climbs to the window's parent to reach the panel. AnyDialogShown
 * recognises a dialog by the same shape.
 */
#include "scenes/Menu.h"

#include "art/Art.h"
#include "engine/Engine.h"
#include "engine/components/Layout.h"
#include "engine/components/Modal.h"
#include "engine/components/PanelKeys.h"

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
  // The floor follows the requested size: a label asked for at 48 may shrink to 24 and no further.
  t.minFontSize = style.fontSize / 2;
  return t;
}

namespace {

Color Faded(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

// The look a kit's button takes when `Wire` (or anything else) gives it its Button: kept on a
// holder until then, since the kits draw the button before it is wired.
class PendingLooks : public engine::Cloneable<PendingLooks, engine::Behaviour> {
 public:
  // Emptied on hand-over, so Apply can run from Awake, Start and ApplyLooks without giving the
  // Button the same look twice.
  std::vector<engine::ButtonLook> looks;
  void Awake() override { Apply(); }
  void Start() override { Apply(); }
  void Apply() {
    if (looks.empty()) return;
    // With no Button yet the looks stay queued, and a later call tries again.
    if (auto* button = object().GetComponent<engine::Button>()) {
      for (engine::ButtonLook& look : looks) button->looks.push_back(std::move(look));
      looks.clear();
      // Refreshes the button once, after the whole queue has been added.
      button->ApplyLook();
    }
  }
  // A clone made while looks are still queued must colour its own graphics, not those of the
  // object it was copied from.
  void RemapReferences(const engine::CloneMap& map) override {
    for (engine::ButtonLook& look : looks) look.target = map.Map(look.target);
  }
};

// One holder collects all the looks of a button, in the order they were added.
void AddLook(SceneObject& button, engine::ButtonLook look) {
  auto* pending = button.GetComponent<PendingLooks>();
  if (!pending) pending = &button.AddComponent<PendingLooks>();
  pending->looks.push_back(std::move(look));
}

}  // namespace

// Does nothing on an object without queued looks, so Wire can call it for buttons that don't come
// from these kits.
void ApplyLooks(SceneObject& button) {
  if (auto* pending = button.GetComponent<PendingLooks>()) pending->Apply();
}

SceneObject& GoldButton(SceneObject& parent, std::string name, std::string text, Vec2 center, Vec2 size,
                        int fontSize) {
  engine::Image& body = AddSliced(parent, std::move(name), art::names::kButton, center, size);
  SceneObject& o = body.object();
  // The art keeps its shadow inside the rectangle: the lit rim follows the gold face only.
  engine::Image& glow = AddSliced(o, "Hover", art::names::kRoundedOutline, {0, 6}, {size.x - 16, size.y - 20},
                                  Faded(kCream, 0));
  // The rim lies over the body, so it must let the pointer through to it.
  glow.raycastTarget = false;
  engine::Text& label = Label(o, "Text", std::move(text), {0, 6}, {size.x - 60, size.y - 40}, {fontSize, true, kInk});
  engine::SpriteLibrary& sprites = engine::Engine::Current().sprites();
  const Color white = Color::White(), grey{0.55f, 0.55f, 0.55f, 0.85f};
  // The colours run normal, hovered, pressed, disabled. The body stays white while pressed because
  // the second sprite shows that state.
  AddLook(o, {&body, white, white, white, grey, sprites.Get(art::names::kButton), sprites.Get(art::names::kButtonPressed)});
  AddLook(o, {&glow, Faded(kCream, 0), Faded(kCream, 0.95f), Faded(kCream, 0.5f), Faded(kCream, 0)});
  AddLook(o, {&label, kInk, kInk, Faded(kInk, 0.85f), Faded(kInk, 0.5f)});
  return o;
}

SceneObject& PillButton(SceneObject& parent, std::string name, std::string text, Vec2 center, Vec2 size,
                        int fontSize) {
  engine::Image& body = AddSliced(parent, std::move(name), art::names::kRounded, center, size, kPill);
  SceneObject& o = body.object();
  const Color rimGold = Color::Hex(0xf3d27a, 0.75f);
  engine::Image& rim = AddSliced(o, "Rim", art::names::kRoundedOutline, {0, 0}, size, rimGold);
  rim.raycastTarget = false;
  engine::Text& label = Label(o, "Text", std::move(text), {0, 0}, {size.x - 40, size.y - 24}, {fontSize, true, kCream});
  // The first colour of each look repeats the one the part was drawn with, so handing the looks
  // over leaves an idle pill unchanged.
  AddLook(o, {&body, kPill, Color::Hex(0x1b6244, 0.95f), Color::Hex(0x072417, 0.96f), Color::Hex(0x2c3a33, 0.75f)});
  AddLook(o, {&rim, rimGold, Color::Hex(0xfff0b8), Color::Hex(0xf3d27a, 0.5f), Color::Hex(0xf3d27a, 0.25f)});
  AddLook(o, {&label, kCream, Color::White(), Faded(kCream, 0.8f), Faded(kCream, 0.45f)});
  return o;
}

ButtonPairObjects ButtonPair(SceneObject& window, std::string okName, std::string okText, std::string cancelName,
                             std::string cancelText, float y, Vec2 face, int fontSize) {
  // With a face of 364 x 118, x is 206, which leaves 48 between the two faces. The gold rectangle
  // grows to 380 x 138, and GoldButton takes the 16 and 20 off again for its rim, drawn 6 higher;
  // the pill's y + 6 matches that.
  const float x = face.x / 2 + 24;
  SceneObject& ok = GoldButton(window, std::move(okName), std::move(okText), {-x, y}, {face.x + 16, face.y + 20}, fontSize);
  SceneObject& cancel = PillButton(window, std::move(cancelName), std::move(cancelText), {x, y + 6}, face, fontSize);
  return {ok, cancel};
}

// Reads the Button components at the time of the call, so an unwired object would store null. A
// null argument leaves that key as it was, and a second call reuses the same PanelKeys.
void DialogKeys(SceneObject& window, SceneObject* ok, SceneObject* cancel) {
  SceneObject& panel = *window.parent();
  auto* keys = panel.GetComponent<engine::PanelKeys>();
  if (!keys) keys = &panel.AddComponent<engine::PanelKeys>();
  if (ok) keys->defaultButton = ok->GetComponent<engine::Button>();
  if (cancel) keys->cancelButton = cancel->GetComponent<engine::Button>();
}

SceneObject& Dialog(SceneObject& canvas, std::string name, std::string title, Vec2 center, Vec2 size) {
  SceneObject& panel = AddStretched(canvas, std::move(name));
  panel.AddComponent<engine::Image>().color = Color{0, 0, 0, 0.64f};
  // Also part of what AnyDialogShown looks for, together with the child named `Window`.
  panel.AddComponent<engine::CanvasGroup>();
  panel.AddComponent<engine::Modal>();
  AddSliced(panel, "Shadow", art::names::kShadow, center + Vec2{0, -20}, {size.x + 80, size.y + 80}, Color::Black());
  SceneObject& window = AddSliced(panel, "Window", art::names::kPanel, center, size).object();
  // Measured from the top edge: in a window 1500 high the title sits at 660 and the rule at 600.
  Label(window, "Title", std::move(title), {0, size.y / 2 - 90}, {size.x - 120, 80}, {55, true, kGold});
  AddImage(window, "TitleRule", "", {0, size.y / 2 - 150}, {size.x - 160, 3}, Color::Hex(0xf3d27a, 0.45f));
  panel.SetActive(false);
  return window;
}

// Looks at the direct children of the canvas only. `except` is compared with the panel, which is
// the parent of the window that Dialog returns.
bool AnyDialogShown(const SceneObject& canvas, const SceneObject* except) {
  for (const auto& child : canvas.children()) {
    if (child.get() == except || !child->activeSelf()) continue;
    if (child->GetComponent<engine::CanvasGroup>() && child->Find("Window")) return true;
  }
  return false;
}

namespace {

const Color kFieldBack = Color::Hex(0x061d12, 0.92f);
const Color kFieldRim = Color::Hex(0xf3d27a, 0.35f);
const Color kFieldRimFocused = Color::Hex(0xffe39a, 1.0f);
const Color kHint = Color::Hex(0xdcefe3, 0.42f);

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
  // Without this a cloned field would light the rim of the field it was copied from.
  void RemapReferences(const engine::CloneMap& map) override {
    field = map.Map(field);
    rim = map.Map(rim);
  }
};

}  // namespace

engine::InputField& TextField(SceneObject& window, std::string name, const std::string& caption,
                              const std::string& hint, float y, engine::InputField::ContentType type) {
  constexpr float kWidth = 800, kHeight = 100;
  // The caption spans y + 55 to y + 101, just above the field, whose top edge is at y + 50.
  Label(window, name + "Caption", caption, {0, y + 78}, {kWidth - 20, 46},
        {34, false, kSoft, engine::TextAnchor::MiddleLeft});
  // `name` is moved away here, so the caption's name has to be built before this.
  SceneObject& o = AddSliced(window, std::move(name), art::names::kRounded, {0, y}, {kWidth, kHeight}, kFieldBack)
                       .object();
  engine::Image& rim = AddSliced(o, "Rim", art::names::kRoundedOutline, {0, 0}, {kWidth, kHeight}, kFieldRim);
  rim.raycastTarget = false;
  // The text area clips the line, which scrolls inside it to keep the caret in view.
  SceneObject& area = AddObject(o, "TextArea", {0, 0}, {kWidth - 64, kHeight - 16});
  area.AddComponent<engine::Mask>();
  engine::Image& band = AddImage(area, "Selection", "", {0, 0}, {0, 0}, Color::Hex(0x3d7fd9, 0.55f));
  engine::Text& text = AddText(area, "Text", "", {0, 0}, {kWidth - 64, kHeight - 16},
                               {44, false, kCream, engine::TextAnchor::MiddleLeft});
  // Kept on one line, since the text area scrolls sideways instead of growing.
  text.wrap = false;
  engine::Text& placeholder = AddText(area, "Placeholder", hint, {0, 0}, {kWidth - 64, kHeight - 16},
                                      {34, false, kHint, engine::TextAnchor::MiddleLeft});
  placeholder.wrap = false;
  placeholder.bestFit = true;
  placeholder.minFontSize = 24;
  engine::Image& caret = AddImage(area, "Caret", "", {0, 0}, {3, 50}, kGold);
  // Both lie inside the field and must not catch the pointer meant for it.
  band.raycastTarget = caret.raycastTarget = false;
  caret.object().SetActive(false);
  band.object().SetActive(false);

  engine::InputField& field = o.AddComponent<engine::InputField>();
  field.contentType = type;
  // A default the caller may replace through the returned field, as AmountField does with 18.
  field.characterLimit = 32;
  field.textComponent = &text;
  field.placeholder = &placeholder;
  field.caret = &caret;
  field.selection = &band;
  FieldFocus& focus = o.AddComponent<FieldFocus>();
  focus.field = &field;
  focus.rim = &rim;
  return field;
}

}  // namespace scenes::menu
