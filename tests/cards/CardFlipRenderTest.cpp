#include <gtest/gtest.h>

#include <string>

#include <cstdlib>

#include "app/Fonts.h"
#include "app/Renderer.h"
#include "art/Art.h"
#include "cards/CardFlip.h"
#include "cards/TableArtNames.h"
#include "engine/Engine.h"
#include "engine/components/Layout.h"

namespace {

using engine::Vec2;

// The peel drawn by the front-end: a blue back and a red face on a black canvas. Half peeled,
// the picture differs from the flat card only where the flap lies, between the fold line and
// the follow point; the resting place keeps the back under the lifted strip.
struct CardFlipRenderTest : ::testing::Test {
  engine::Engine engine;
  CardFlip* flip = nullptr;

  static engine::Sprite Solid(engine::SpriteLibrary& lib, const char* name, std::uint32_t argb) {
    return lib.Add(engine::SpriteData{name, 4, 4, std::vector<std::uint32_t>(16, argb), {}});
  }
  engine::Image& Page(engine::SceneObject& parent, const char* name) {
    engine::SceneObject& o = parent.AddChild(name);
    o.SetSize({200, 280});
    o.SetPosition({540, 960, 0});
    return o.AddComponent<engine::Image>();
  }
  void SetUp() override {
    engine.scenes().Register("T", [&](engine::Scene& s) {
      engine::SceneObject& panel = s.CreateRoot("PeelPanel");
      panel.SetSize({200, 280});
      panel.SetPosition({540, 960, 0});
      flip = &panel.AddComponent<CardFlip>();
      flip->BookPanel = &panel;
      flip->bookPages = {Solid(engine.sprites(), "back", 0xff0000ffu), Solid(engine.sprites(), "face", 0xffff0000u)};
      flip->RightNext = &Page(panel, "RightNext");  // shows the back under the pages
      engine::Image& mask = Page(panel, "ClippingPlane");
      mask.object().AddComponent<engine::Mask>().showMaskGraphic = false;
      flip->ClippingPlane = &mask;
      flip->Left = &Page(panel, "Left");
      flip->Right = &Page(panel, "Right");
      flip->Shadow = &Page(panel, "Shadow");
      flip->enableShadowEffect = false;
    });
    engine.scenes().LoadSceneNow("T");
    flip->SetActive(true);
    flip->Shadow->object().SetActive(false);
  }
  app::SurfacePtr Render() {
    std::string error;
    auto files = app::FindFonts(error);
    EXPECT_TRUE(files) << error;
    app::FontCache fonts(*files);
    return app::RenderOffscreen(engine.scenes(), fonts);
  }
  static std::uint32_t At(const app::SurfacePtr& s, int x, int y) {  // canvas coordinates, y up
    const int row = static_cast<int>(engine::kCanvasHeight) - 1 - y;
    return static_cast<const std::uint32_t*>(s->pixels)[row * (s->pitch / 4) + x] & 0xffffffu;
  }
};

TEST_F(CardFlipRenderTest, HalfPeeledCardDiffersFromTheFlatOneOnlyWhereTheFlapLies) {
  app::SurfacePtr flat = Render();
  ASSERT_TRUE(flat);
  ASSERT_EQ(At(flat, 540, 900), 0x0000ffu);

  flip->m_Pointer = {630, 830};
  flip->OnMouseDragRightPage();
  flip->UpdateBookRTLToPoint({99.5f, 0});  // follow point at the card's middle: fold at y 890
  app::SurfacePtr peeled = Render();
  ASSERT_TRUE(peeled);

  EXPECT_EQ(At(peeled, 540, 1050), 0x0000ffu);  // upper half: the back, as it lay
  EXPECT_EQ(At(peeled, 540, 930), 0xff0000u);   // the flap between the fold and the follow point
  EXPECT_EQ(At(peeled, 540, 850), 0x0000ffu);   // under the lifted strip: the resting back
  int changedOutside = 0, changedInside = 0;
  for (int y = 700; y < 1200; y += 2) {
    for (int x = 400; x < 700; x += 2) {
      if (At(flat, x, y) == At(peeled, x, y)) continue;
      const bool folded = x >= 438 && x <= 642 && y >= 888 && y <= 962;
      (folded ? changedInside : changedOutside) += 1;
    }
  }
  EXPECT_GT(changedInside, 1000);
  EXPECT_EQ(changedOutside, 0);
}

// TAMBLOR_PEEL_SHOTS=DIR writes a peel with the real art in three steps there, for looking at it.
TEST(CardFlipPictures, WritesARealPeelWhenAsked) {
  const char* dir = std::getenv("TAMBLOR_PEEL_SHOTS");
  if (!dir) GTEST_SKIP() << "set TAMBLOR_PEEL_SHOTS=DIR to write the pictures";
  engine::Engine engine;
  art::RegisterAll(engine.sprites());
  CardFlip* flip = nullptr;
  engine.scenes().Register("T", [&](engine::Scene& s) {
    engine::SceneObject& felt = s.CreateRoot("Felt");
    felt.Stretch();
    felt.AddComponent<engine::Image>().sprite = engine.sprites().Get(cards::names::kFelt);
    engine::SceneObject& panel = s.CreateRoot("PeelPanel");
    panel.SetSize({360, 504});
    panel.SetPosition({540, 900, 0});
    flip = &panel.AddComponent<CardFlip>();
    flip->BookPanel = &panel;
    flip->bookPages = {engine.sprites().Get(cards::names::kCardBack),
                       engine.sprites().Get(cards::CardFaceSpriteName(cards::CardSet::Large, 3, 13))};
    auto page = [&](const char* name) -> engine::Image& {
      engine::SceneObject& o = panel.AddChild(name);
      o.SetSize({360, 504});
      o.SetPosition({540, 900, 0});
      return o.AddComponent<engine::Image>();
    };
    flip->RightNext = &page("RightNext");
    engine::Image& mask = page("ClippingPlane");
    mask.object().AddComponent<engine::Mask>().showMaskGraphic = false;
    flip->ClippingPlane = &mask;
    flip->Left = &page("Left");
    flip->Right = &page("Right");
    flip->Shadow = &page("Shadow");
    flip->Shadow->sprite = engine.sprites().Get(cards::names::kPeelShadow);
  });
  engine.scenes().LoadSceneNow("T");
  flip->SetActive(true);
  std::string error;
  auto files = app::FindFonts(error);
  ASSERT_TRUE(files) << error;
  app::FontCache fonts(*files);
  flip->m_Pointer = {700, 660};
  flip->OnMouseDragRightPage();
  int n = 0;
  for (float y : {-252.0f + 80, -252.0f + 260, 200.0f}) {
    flip->UpdateBookRTLToPoint({flip->ebr.x, y});
    auto shot = app::RenderOffscreen(engine.scenes(), fonts);
    ASSERT_TRUE(shot);
    ASSERT_TRUE(app::SavePng(shot.get(), std::string(dir) + "/peel" + std::to_string(++n) + ".png", error)) << error;
  }
}

}  // namespace
