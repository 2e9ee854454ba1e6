/*
 * Checks the number that tells whether a scene would look different from the last time it was
 * drawn. Screen builds a small object tree and keeps pointers to the parts that the tests change.
 * A test takes the signature, changes one thing and takes it again: a visible change must move it,
 * while an idle frame or a change under a hidden object must not. A new property that affects
 * drawing needs a row in the table of changes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/FrameSignature.h"
#include "engine/Engine.h"
#include "engine/components/Graphic.h"
#include "engine/components/Layout.h"

using namespace engine;

namespace {

// A small screen: a panel with an image, a label and a fading group under a mask.
struct Screen {
  // Owns the scene that the pointers below lead into, so they are good only as long as this Screen
  // lives.
  Engine engine;
  SceneObject* panel = nullptr;
  SceneObject* label = nullptr;
  Image* image = nullptr;
  Text* text = nullptr;
  CanvasGroup* group = nullptr;
  Mask* mask = nullptr;

  Screen() {
    // The lambda keeps this, so a Screen must stay where it was built and not be copied or moved.
    engine.scenes().Register("S", [this](Scene& s) {
      SceneObject& canvas = s.CreateRoot("Canvas");
      canvas.Stretch();
      panel = &canvas.AddChild("Panel");
      image = &panel->AddComponent<Image>();
      mask = &panel->AddComponent<Mask>();
      SceneObject& fade = panel->AddChild("Fade");
      group = &fade.AddComponent<CanvasGroup>();
      label = &fade.AddChild("Label");
      text = &label->AddComponent<Text>();
      text->text = "Сайн байна уу";
      panel->AddChild("Other");
    });
    // Runs the builder at once; the pointers are null until then.
    engine.scenes().LoadSceneNow("S");
  }
  std::uint64_t Signature() { return app::FrameSignature(engine.scenes()); }
};

TEST(FrameSignature, StaysWhileNothingChangesAndMovesWithEveryLook) {
  // A 2 by 2 sprite with four fully transparent pixels. It counts as a change even though the
  // image then shows nothing of its own.
  const auto sprite = std::make_shared<const SpriteData>(SpriteData{"dot", 2, 2, {0, 0, 0, 0}, {}});
  // Each row is a name for the failure message and one small change. Some are slight on purpose,
  // such as an alpha of 0.9 or a move by one unit, to show that small differences count too.
  const std::pair<const char*, std::function<void(Screen&)>> changes[] = {
      {"text", [](Screen& s) { s.text->text = "Сайн байна уу!"; }},
      {"text colour", [](Screen& s) { s.text->color = Color::Hex(0x00ff00); }},
      {"font size", [](Screen& s) { s.text->fontSize += 1; }},
      {"image colour", [](Screen& s) { s.image->color.a = 0.5f; }},
      {"sprite", [&](Screen& s) { s.image->sprite = Sprite(sprite); }},
      {"fill", [](Screen& s) { s.image->SetFillAmount(0.25f); }},
      {"image off", [](Screen& s) { s.image->SetEnabled(false); }},
      {"group fade", [](Screen& s) { s.group->alpha = 0.9f; }},
      {"mask graphic", [](Screen& s) { s.mask->showMaskGraphic = false; }},
      {"position", [](Screen& s) { s.label->SetAnchoredPosition({0, 1}); }},
      {"size", [](Screen& s) { s.panel->SetSizeDelta({101, 100}); }},
      {"rotation", [](Screen& s) { s.label->SetLocalRotation(5); }},
      {"scale", [](Screen& s) { s.panel->SetLocalScale({1.1f, 1.1f, 1}); }},
      {"hidden", [](Screen& s) { s.label->SetActive(false); }},
      {"sibling order", [](Screen& s) { s.panel->children().back()->SetSiblingIndex(0); }},
      {"new object", [](Screen& s) { s.panel->AddChild("New"); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    // A new screen for each change, so that it is measured from the same start and not on top of
    // the changes before it.
    Screen screen;
    const std::uint64_t before = screen.Signature();
    screen.engine.Step(1.0 / 60);  // frames that change nothing keep it
    EXPECT_EQ(screen.Signature(), before);
    change(screen);
    EXPECT_NE(screen.Signature(), before);
  }
}

TEST(FrameSignature, IgnoresWhatIsNotDrawn) {
  Screen screen;
  // Hidden before the first signature is taken, because hiding is itself a visible change.
  screen.label->SetActive(false);
  const std::uint64_t before = screen.Signature();
  screen.text->text = "under a hidden object";
  screen.label->SetAnchoredPosition({40, 40});
  EXPECT_EQ(screen.Signature(), before);
}

}  // namespace
