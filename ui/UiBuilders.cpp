/*
 * Assembles the alert, banner and toast as object trees, using small helpers that place children
 * and give them images or text. In each builder the component goes on a holder that stays active,
 * the visible parts below it start inactive, and pointers to those parts are then stored in the
 * component's fields. Order matters: children added later draw over earlier ones, and button looks
 * copy colours that must already be final. Sprites are looked up through the current engine, so
 * one has to exist before a builder runs.
 */
#include "ui/UiBuilders.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/Engine.h"
#include "engine/components/Graphic.h"
#include "engine/components/Modal.h"
#include "engine/components/PanelKeys.h"
#include "engine/components/Selectable.h"

namespace ui {

namespace {

using engine::Color;
using engine::Vec2;

const Color kBackdrop{0, 0, 0, 0.6f};
const Color kPanel = Color::Hex(0x1F2937);
// The 0.94 opacity applies even with coloured art, since AddImage drops the tint but keeps alpha.
const Color kBanner = Color::Hex(0x111827, 0.94f);
const Color kAccent = Color::Hex(0xF2B33D);
const Color kLightText = Color::Hex(0xF5F7FA);
const Color kToast = Color::Hex(0x2B3038);

// A child hanging from the centre-relative anchor `anchor` of its parent.
engine::SceneObject& Place(engine::SceneObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size) {
  engine::SceneObject& o = parent.AddChild(std::move(name));
  // Both anchors are the same point, so the size delta is the object's full size and doesn't vary
  // with the parent's.
  o.SetAnchors(anchor, anchor);
  o.SetAnchoredPosition(position);
  o.SetSizeDelta(size);
  return o;
}

engine::SceneObject& Stretched(engine::SceneObject& parent, std::string name) {
  engine::SceneObject& o = parent.AddChild(std::move(name));
  o.Stretch();
  return o;
}

// An image of the named art, or of plain `colour` when the library has none. Neutral art is
// tinted with `colour`; coloured art is shown as drawn (keeping `colour`'s opacity).
engine::Image& AddImage(engine::SceneObject& o, const std::string& spriteName, Color colour) {
  engine::Image& image = o.AddComponent<engine::Image>();
  image.color = colour;
  if (engine::Sprite sprite = engine::Engine::Current().sprites().Get(spriteName)) {
    image.sprite = sprite;
    const engine::SpriteData& data = *sprite.data();
    // One non-zero border is enough to slice; art without borders is stretched whole.
    const bool sliced = data.border[0] || data.border[1] || data.border[2] || data.border[3];
    image.type = sliced ? engine::Image::Type::Sliced : engine::Image::Type::Simple;
    if (!data.tintable) image.color = Color{1, 1, 1, colour.a};
  }
  return image;
}

Color Scaled(Color c, float k, float alpha) { return {c.r * k, c.g * k, c.b * k, alpha}; }

// The OK button's looks: a lit rim while hovered, sunk (or darker) while pressed, grey when off.
void AddButtonLooks(engine::Button& button, engine::Image& body, engine::Text& label) {
  engine::SpriteLibrary& sprites = engine::Engine::Current().sprites();
  // Read after AddImage has settled the tint: the accent colour for neutral art, white for
  // coloured art, so the derived shades suit either.
  const Color base = body.color;
  const Color grey{0.55f, 0.55f, 0.55f, 0.8f};
  engine::ButtonLook look{&body, base, base, Scaled(base, 0.8f, base.a), grey};
  // With pressed art the sprite swap shows the press, so the colour stays at base. Without it the
  // body is darkened to 80%, for example a red of 0.95 becomes 0.76.
  if (body.sprite && sprites.Has("ui/button_pressed")) {
    look.pressed = base;
    look.normalSprite = body.sprite;
    look.pressedSprite = sprites.Get("ui/button_pressed");
  }
  button.looks.push_back(look);
  if (sprites.Has("ui/rounded_outline")) {
    const Vec2 size = body.object().sizeDelta();
    // Slightly smaller than the body and raised by 6: a 400 x 130 button gets a 384 x 110 rim.
    engine::SceneObject& rim = Place(body.object(), "Hover", {0.5f, 0.5f}, {0, 6}, {size.x - 16, size.y - 20});
    // Starts at zero alpha, which survives for coloured art too, so the rim is invisible until a
    // look raises its opacity.
    engine::Image& glow = AddImage(rim, "ui/rounded_outline", Color{1, 0.96f, 0.86f, 0});
    // The rim lies over the button and must not take the pointer from it.
    glow.raycastTarget = false;
    button.looks.push_back({&glow, glow.color, Color{1, 0.96f, 0.86f, 0.95f}, Color{1, 0.96f, 0.86f, 0.5f}, glow.color});
  }
  button.looks.push_back({&label, label.color, label.color, label.color, Color{label.color.r, label.color.g, label.color.b, 0.5f}});
  // Applied once all looks are in the list, so the body, rim and label start in a matching state.
  button.ApplyLook();
}

engine::Text& AddText(engine::SceneObject& o, int fontSize, Color colour) {
  engine::Text& text = o.AddComponent<engine::Text>();
  text.fontSize = fontSize;
  text.color = colour;
  text.alignment = engine::TextAnchor::MiddleCenter;
  text.bestFit = true;
  // Best fit may shrink long text to half the asked size, so 46 can go down to 23.
  text.minFontSize = fontSize / 2;
  text.lineSpacing = 1.1f;
  return text;
}

}  // namespace

AlertPanel& BuildAlertPanel(engine::SceneObject& canvas) {
  engine::SceneObject& holder = Stretched(canvas, "Alert");
  AlertPanel& alert = holder.AddComponent<AlertPanel>();

  // The backdrop covers the whole canvas and takes the pointer: the alert is modal.
  engine::SceneObject& panel = Stretched(holder, "AlertPanel");
  panel.SetActive(false);
  panel.AddComponent<engine::Image>().color = kBackdrop;
  panel.AddComponent<engine::Modal>();

  // Checked first because AddImage would otherwise fall back to a plain opaque black 1000 x 720
  // block around the window. Being added before the window keeps the shadow behind it.
  if (engine::Engine::Current().sprites().Has("ui/shadow")) {
    AddImage(Place(panel, "Shadow", {0.5f, 0.5f}, {0, 24}, {1000, 720}), "ui/shadow", Color::Black());
  }
  engine::SceneObject& window = Place(panel, "Window", {0.5f, 0.5f}, {0, 40}, {920, 640});
  AddImage(window, "ui/panel", kPanel);

  engine::SceneObject& textObject = Stretched(window, "AlertText");
  // The 200 at the bottom keeps the message clear of the OK button; in the 920 x 640 window the
  // text gets 800 x 380.
  textObject.SetOffsetMin({60, 200});
  textObject.SetOffsetMax({-60, -60});
  engine::Text& text = AddText(textObject, 46, kLightText);

  engine::SceneObject& ok = Place(window, "OkButton", {0.5f, 0.0f}, {0, 110}, {400, 130});
  engine::Image& body = AddImage(ok, "ui/button", kAccent);
  engine::Button& button = ok.AddComponent<engine::Button>();
  engine::Text& label = AddText(Stretched(ok, "Text"), 52, kPanel);
  label.fontStyle = engine::FontStyle::Bold;
  label.SetText("OK");
  // Comes after the body and label have their colours, because the looks store copies of them.
  AddButtonLooks(button, body, label);
  // Modal: Enter and Escape both close it, and no key reaches the screen behind.
  engine::PanelKeys& keys = panel.AddComponent<engine::PanelKeys>();
  keys.defaultButton = &button;
  keys.cancelButton = &button;

  alert.m_AlertPanel = &panel;
  alert.m_AlertText = &text;
  // The handler holds a Ref and not a raw pointer, so a click does nothing once the Ref no longer
  // yields the alert.
  button.onClick.AddListener([ref = engine::Ref<AlertPanel>(&alert)] {
    if (AlertPanel* a = ref.get()) a->OnClick_AlertImageOk();
  });
  return alert;
}

AlertAutoHide& BuildAlertAutoHide(engine::SceneObject& canvas) {
  engine::SceneObject& holder = Stretched(canvas, "AutoAlert");
  AlertAutoHide& alert = holder.AddComponent<AlertAutoHide>();

  engine::SceneObject& panel = Place(holder, "AlertPannel", {0.5f, 0.5f}, {0, 420}, {940, 240});
  panel.SetActive(false);
  AddImage(panel, "ui/panel", kBanner);
  // The button sits on the banner itself, so its whole area can be pressed; no looks are added for
  // it.
  engine::Button& button = panel.AddComponent<engine::Button>();

  engine::SceneObject& textObject = Stretched(panel, "AlertText");
  textObject.SetOffsetMin({40, 30});
  textObject.SetOffsetMax({-40, -30});
  engine::Text& text = AddText(textObject, 44, kLightText);

  alert.m_AlertPannel = &panel;
  alert.m_AlertText = &text;
  button.onClick.AddListener([ref = engine::Ref<AlertAutoHide>(&alert)] {
    if (AlertAutoHide* a = ref.get()) a->OnClick_Hide();
  });
  return alert;
}

SimpleToast& BuildSimpleToast(engine::SceneObject& canvas) {
  engine::SceneObject& holder = Stretched(canvas, "Toast");
  SimpleToast& toast = holder.AddComponent<SimpleToast>();

  // A notice, not a control: the pointer passes through it.
  engine::SceneObject& background = Place(holder, "Background", {0.5f, 0.0f}, {0, 260}, {820, 120});
  engine::Image& image = AddImage(background, "ui/rounded", kToast);
  image.raycastTarget = false;

  // A sibling of the background, not its child, so hiding one doesn't hide the other. It shares
  // the same centre, leaving margins of 30 at the sides and 10 above and below.
  engine::SceneObject& textObject = Place(holder, "Text", {0.5f, 0.0f}, {0, 260}, {760, 100});
  engine::Text& text = AddText(textObject, 40, kLightText);

  // Hidden from the start, as the toast keeps them until it is shown.
  for (engine::Graphic* g : {static_cast<engine::Graphic*>(&image), static_cast<engine::Graphic*>(&text)}) {
    // Only alpha is cleared; the red, green and blue set above remain for when the toast is shown.
    g->color.a = 0;
    g->gameObject()->SetActive(false);
    // Both graphics are registered, as the toast has to handle the background and the text
    // separately.
    toast.m_Objects.emplace_back(g);
  }
  toast.m_Text = &text;
  return toast;
}

}  // namespace ui
