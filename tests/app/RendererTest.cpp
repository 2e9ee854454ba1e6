#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <functional>

#include "app/Renderer.h"
#include "engine/Engine.h"
#include "engine/components/Layout.h"
#include "engine/components/Selectable.h"

using namespace engine;

namespace {


// A scene built by the test, drawn offscreen; pixels are read at canvas coordinates (y up).
class Offscreen : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so the fonts are not opened again for each test.
  static void SetUpTestSuite() {
    std::string error;
    auto files = app::FindFonts(error);
    ASSERT_TRUE(files) << error;
    s_Fonts = new app::FontCache(*files);
  }
  static void TearDownTestSuite() {
    delete s_Fonts;
    s_Fonts = nullptr;
  }

  // The canvas is stretched over the whole screen, so positions given to Place below it are canvas
  // positions. No Step runs between loading and drawing: the picture shows the scene just as build
  // left it.
  void Draw(std::function<void(SceneObject& canvas)> build) {
    engine.scenes().Register("T", [build](Scene& s) {
      SceneObject& canvas = s.CreateRoot("Canvas");
      canvas.Stretch();
      build(canvas);
    });
    engine.scenes().LoadSceneNow("T");
    m_Surface = app::RenderOffscreen(engine.scenes(), *s_Fonts);
    ASSERT_TRUE(m_Surface);
  }
  // 0xAARRGGBB of the canvas pixel whose lower-left corner is (x, y).
  std::uint32_t At(int x, int y) const {
    // Surface rows count from the top and canvas y from the bottom: y 0 is row 1919, and y 200 is
    // row 1719.
    const int row = static_cast<int>(kCanvasHeight) - 1 - y;
    // The pitch is in bytes and may be more than the width needs, so it is divided by the 4 bytes
    // of a pixel. Alpha is forced to full, which leaves just the colours to compare.
    return static_cast<const std::uint32_t*>(m_Surface->pixels)[row * (m_Surface->pitch / 4) + x] | 0xff000000u;
  }
  int Red(int x, int y) const { return (At(x, y) >> 16) & 0xff; }
  // An object by its lower-left corner and size, its pivot in the middle.
  static SceneObject& Place(SceneObject& parent, const char* name, Rect r) {
    SceneObject& o = parent.AddChild(name);
    // Both anchors sit in the parent's lower-left corner, so the size delta is the size itself and
    // r counts from that corner. The position is that of the pivot: {100, 200, 50, 40} gives (125,
    // 220).
    o.SetAnchors({0, 0}, {0, 0});
    o.SetSizeDelta({r.width, r.height});
    o.SetAnchoredPosition({r.x + r.width / 2, r.y + r.height / 2});
    return o;
  }
  static Image& RedImage(SceneObject& parent, const char* name, Rect r) {
    auto& image = Place(parent, name, r).AddComponent<Image>();
    image.color = Color::Hex(0xff0000);
    return image;
  }
  static SpriteData Solid(const char* name, int w, int h, std::uint32_t argb) {
    SpriteData d;
    d.name = name;
    d.width = w;
    d.height = h;
    d.pixels.assign(static_cast<size_t>(w) * h, argb);
    return d;
  }

  static app::FontCache* s_Fonts;
  // googletest builds a new fixture for each test, so scenes and sprites don't carry over from one
  // to the next.
  Engine engine;
  app::SurfacePtr m_Surface;
};
app::FontCache* Offscreen::s_Fonts = nullptr;

// Pixels of two surfaces of one size whose colours (alpha aside) differ by more than `tolerance`
// levels in some channel.
int DifferingPixels(const SDL_Surface& a, const SDL_Surface& b, int tolerance = 0) {
  int differing = 0;
  for (int y = 0; y < a.h; ++y) {
    const auto* pa = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(a.pixels) + y * a.pitch);
    const auto* pb = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(b.pixels) + y * b.pitch);
    for (int x = 0; x < a.w; ++x) {
      bool differs = false;
      for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((pa[x] >> shift) & 0xff) - static_cast<int>((pb[x] >> shift) & 0xff);
        differs = differs || std::abs(d) > tolerance;
      }
      differing += differs;
    }
  }
  return differing;
}

// A window's output: a surface of the window's size showing the canvas letterboxed in it, as the
// client's window does (SDL's logical size).
struct WindowOutput {
  WindowOutput(int w, int h, bool letterboxed) : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
    sdl = SDL_CreateSoftwareRenderer(surface.get());
    if (sdl && letterboxed) SDL_RenderSetLogicalSize(sdl, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight));
  }
  ~WindowOutput() {
    if (sdl) SDL_DestroyRenderer(sdl);
  }
  app::SurfacePtr surface;
  SDL_Renderer* sdl = nullptr;
};

TEST_F(Offscreen, ImageLandsAtItsCanvasPlaceWithYUp) {
  Draw([](SceneObject& c) { RedImage(c, "Red", {100, 200, 50, 40}); });
  EXPECT_EQ(m_Surface->w, 1080);
  EXPECT_EQ(m_Surface->h, 1920);
  // The rect covers x 100 to 149 and y 200 to 239. The first two points are opposite corners
  // inside it; the four after them lie just past the left, right, top and bottom edges.
  EXPECT_EQ(At(100, 200), 0xffff0000u);
  EXPECT_EQ(At(149, 239), 0xffff0000u);
  EXPECT_EQ(At(99, 200), 0xff000000u);
  EXPECT_EQ(At(150, 220), 0xff000000u);
  EXPECT_EQ(At(120, 240), 0xff000000u);
  EXPECT_EQ(At(120, 199), 0xff000000u);
}

TEST_F(Offscreen, InactiveObjectsAndDisabledImagesAreNotDrawn) {
  Draw([](SceneObject& c) {
    RedImage(c, "Off", {0, 0, 10, 10}).object().SetActive(false);
    RedImage(c, "Disabled", {20, 0, 10, 10}).SetEnabled(false);
    SceneObject& parent = Place(c, "Parent", {40, 0, 10, 10});
    // The child itself stays active and enabled; it must vanish because its parent is switched
    // off.
    RedImage(parent, "Child", {0, 0, 10, 10});
    parent.SetActive(false);
  });
  EXPECT_EQ(Red(5, 5), 0);
  EXPECT_EQ(Red(25, 5), 0);
  EXPECT_EQ(Red(45, 5), 0);
}

TEST_F(Offscreen, MaskClipsChildrenToItsBoundsInsideOuterMasks) {
  Draw([](SceneObject& c) {
    // The outer mask spans 0..300 and the inner 100..500 both ways, so what is left is 100..300.
    // The red image spans 0..700, so each dark point below is dark through clipping and not for
    // lack of an image.
    SceneObject& outer = Place(c, "Outer", {0, 0, 300, 300});
    outer.AddComponent<Mask>().showMaskGraphic = false;
    SceneObject& inner = Place(outer, "Inner", {100, 100, 400, 400});  // reaches past the outer mask
    inner.AddComponent<Mask>();
    RedImage(inner, "Big", {-100, -100, 700, 700});
    // The red image spans 450..550 around this mask. If a size of zero were taken as no clipping,
    // (500, 500) would be red.
    SceneObject& empty = Place(c, "Empty", {500, 500, 0, 0});
    empty.AddComponent<Mask>();
    RedImage(empty, "Hidden", {-50, -50, 100, 100});  // an empty mask shows nothing
  });
  EXPECT_EQ(Red(150, 150), 255);
  EXPECT_EQ(Red(299, 299), 255);
  EXPECT_EQ(Red(300, 150), 0) << "outer mask";
  EXPECT_EQ(Red(150, 300), 0) << "outer mask";
  EXPECT_EQ(Red(99, 150), 0) << "inner mask";
  EXPECT_EQ(Red(500, 500), 0) << "empty mask";
}

TEST_F(Offscreen, GroupAlphaMultipliesDownTheTree) {
  Draw([](SceneObject& c) {
    SceneObject& a = Place(c, "A", {0, 0, 100, 100});
    // Full red is 255. Under one group it becomes 255 * 0.5, about 128, and under both 255 * 0.25,
    // about 64. The checks allow 2 either way for rounding.
    a.AddComponent<CanvasGroup>().alpha = 0.5f;
    SceneObject& b = Place(a, "B", {0, 0, 100, 100});
    b.AddComponent<CanvasGroup>().alpha = 0.5f;
    RedImage(b, "Quarter", {0, 0, 50, 50});
    RedImage(a, "Half", {50, 0, 50, 50});
    // Here the alpha is in the image's own colour, with no group above it, and must fade just as
    // much as a group of 0.5.
    RedImage(c, "ColourAlpha", {200, 0, 50, 50}).color.a = 0.5f;
    SceneObject& off = Place(c, "Faded", {300, 0, 50, 50});
    off.AddComponent<CanvasGroup>().alpha = 0;
    RedImage(off, "Invisible", {0, 0, 50, 50});
  });
  EXPECT_NEAR(Red(10, 10), 64, 2);
  EXPECT_NEAR(Red(60, 10), 128, 2);
  EXPECT_NEAR(Red(210, 10), 128, 2);
  EXPECT_EQ(Red(310, 10), 0);
}

TEST_F(Offscreen, RotationTurnsAboutThePivotCounterClockwise) {
  const Sprite red = engine.sprites().Add(Solid("red", 8, 8, 0xffff0000u));
  Draw([&](SceneObject& c) {
    // Bars 200 wide and 20 high, turned a quarter about their middles: they stand upright. One
    // is a colour, one a sprite, one a nine-slice sprite: three ways of drawing.
    RedImage(c, "Colour", {100, 490, 200, 20}).object().SetLocalRotation(90);
    Image& plain = RedImage(c, "Sprite", {400, 490, 200, 20});
    plain.sprite = red;
    // White replaces the red from RedImage, so the red that is seen has to come from the sprite's
    // pixels.
    plain.color = Color::White();
    plain.object().SetLocalRotation(90);
    Image& sliced = RedImage(c, "Sliced", {700, 490, 200, 20});
    SpriteData framed = Solid("framed", 8, 8, 0xffff0000u);
    // A border on all four sides makes this a true nine-slice sprite, drawn in several parts that
    // must turn about one common point.
    framed.border[0] = framed.border[1] = framed.border[2] = framed.border[3] = 2;
    sliced.sprite = engine.sprites().Add(framed);
    sliced.color = Color::White();
    sliced.type = Image::Type::Sliced;
    sliced.object().SetLocalRotation(90);
  });
  // The middles of the bars, all at y 500. Upright, a bar spans y 400..600 and 10 to each side, so
  // the points 90 above and below are red. The points 90 to the side were red before the turn and
  // must now be black.
  for (int cx : {200, 500, 800}) {
    SCOPED_TRACE(cx);
    EXPECT_EQ(Red(cx, 590), 255);
    EXPECT_EQ(Red(cx, 410), 255);
    EXPECT_EQ(Red(cx + 90, 500), 0);
    EXPECT_EQ(Red(cx - 90, 500), 0);
  }
}

TEST_F(Offscreen, SlicedImageKeepsItsBordersAtTheirSize) {
  // A 30x30 sprite: a 10-pixel green frame around a blue middle.
  SpriteData d = Solid("frame", 30, 30, 0xff00ff00u);
  // The middle third is 10 to 19 both ways; the frame around it stays green.
  for (int y = 10; y < 20; ++y) {
    for (int x = 10; x < 20; ++x) d.pixels[y * 30 + x] = 0xff0000ffu;
  }
  d.border[0] = d.border[1] = d.border[2] = d.border[3] = 10;
  const Sprite sprite = engine.sprites().Add(d);
  Draw([&](SceneObject& c) {
    // The panel spans x 100..400 and y 100..300. With borders of 10 the blue middle is 110..390 by
    // 110..290.
    auto& image = Place(c, "Panel", {100, 100, 300, 200}).AddComponent<Image>();
    image.sprite = sprite;
    image.type = Image::Type::Sliced;
  });
  EXPECT_EQ(At(250, 200), 0xff0000ffu) << "middle stretched";
  EXPECT_EQ(At(103, 200), 0xff00ff00u) << "left border";
  EXPECT_EQ(At(250, 296), 0xff00ff00u) << "top border";
  // If the sprite were stretched as a whole, 30 to 300 wide, its left border would be 100 wide and
  // x 115 would still be green.
  EXPECT_EQ(At(115, 200), 0xff0000ffu) << "border stays 10 pixels wide";
}

// A dialog shrunk to fit the landscape canvas: its nine-slice pieces meet on whole pixels, with
// neither a gap nor a doubled line where one piece ends and the next begins.
TEST_F(Offscreen, ASlicedImageUnderAScaledParentHasNoSeams) {
  SpriteData d = Solid("half", 30, 30, 0x80ff0000u);  // one half-transparent red: any overlap shows
  d.border[0] = d.border[1] = d.border[2] = d.border[3] = 10;
  const Sprite sprite = engine.sprites().Add(d);
  Draw([&](SceneObject& c) {
    SceneObject& shrunk = Place(c, "Shrunk", {100.3f, 100.6f, 600, 400});
    shrunk.SetLocalScale({0.68f, 0.68f, 1});
    auto& image = Place(shrunk, "Panel", {0, 0, 600, 400}).AddComponent<Image>();
    image.sprite = sprite;
    image.type = Image::Type::Sliced;
  });
  // The panel covers about (196, 164) to (604, 436): along a row and a column through it every
  // pixel but the outermost is the same.
  const int inside = Red(400, 300);
  ASSERT_GT(inside, 100);
  for (int x = 200; x <= 600; ++x) EXPECT_EQ(Red(x, 300), inside) << "x " << x;
  for (int y = 168; y <= 432; ++y) EXPECT_EQ(Red(400, y), inside) << "y " << y;
}

TEST_F(Offscreen, FilledImagesShowTheirFillAmount) {
  Draw([](SceneObject& c) {
    Image& h = RedImage(c, "Horizontal", {0, 0, 100, 40});
    h.type = Image::Type::Filled;
    // 0.3 of 100 shows x 0 to 29, so 10 is red and 40 is not.
    h.fillAmount = 0.3f;
    Image& v = RedImage(c, "VerticalFromTop", {200, 0, 40, 100});
    v.type = Image::Type::Filled;
    v.fillMethod = Image::FillMethod::Vertical;
    // Origin 1 fills from the top: with half shown, y 50 to 99 is red and the lower half is empty.
    v.fillOrigin = 1;
    v.fillAmount = 0.5f;
    Image& r = RedImage(c, "Radial", {400, 0, 100, 100});
    r.type = Image::Type::Filled;
    r.fillMethod = Image::FillMethod::Radial360;
    r.fillOrigin = 2;  // from the top, clockwise: a quarter is the upper right
    r.fillAmount = 0.25f;
  });
  EXPECT_EQ(Red(10, 20), 255);
  EXPECT_EQ(Red(40, 20), 0);
  EXPECT_EQ(Red(220, 90), 255);
  EXPECT_EQ(Red(220, 10), 0);
  // The middle of the image is (450, 50), so the three points below lie in three different
  // quarters of it.
  EXPECT_EQ(Red(480, 80), 255) << "upper right quarter";
  EXPECT_EQ(Red(420, 80), 0) << "upper left";
  EXPECT_EQ(Red(480, 20), 0) << "lower right";
}

TEST_F(Offscreen, TextIsDrawnInsideItsRectByAlignment) {
  Draw([](SceneObject& c) {
    auto& t = Place(c, "Label", {100, 100, 600, 200}).AddComponent<Text>();
    t.text = "Сайн уу";  // Cyrillic must come out as glyphs
    t.fontSize = 60;
    t.color = Color::Hex(0xff0000);
    t.alignment = TextAnchor::UpperLeft;
  });
  int inkTop = 0, inkOutside = 0;
  // The scan goes 100 past the rect on each side, so that ink outside it is found.
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 800; ++x) {
      // Glyph edges are smoothed. Pixels less than half red don't count as ink, on either side of
      // the border.
      if (Red(x, y) < 128) continue;
      const bool inside = x >= 100 && x < 700 && y >= 100 && y < 300;
      inkOutside += !inside;
      // The rect reaches up to y 300, so this counts ink in its top 80 rows, room for one line at
      // size 60.
      inkTop += inside && y >= 220;  // upper alignment: the ink sits in the top of the rect
    }
  }
  // The lower limit keeps the test from passing on an empty picture, which would have no ink
  // outside either.
  EXPECT_GT(inkTop, 300);
  EXPECT_EQ(inkOutside, 0);
}

TEST_F(Offscreen, ALongTextScrollsInsideItsFieldAndIsClippedToIt) {
  // The field measures its text to know how far to scroll. The metrics use the same fonts as the
  // drawing, so that the measured and the drawn widths agree.
  engine.services().textMetrics = std::make_unique<app::FontMetrics>(*s_Fonts);
  // Draw is not used here: focus, typed text and a frame have to come between loading the scene
  // and drawing it.
  engine.scenes().Register("T", [](Scene& s) {
    SceneObject& canvas = s.CreateRoot("Canvas");
    canvas.Stretch();
    SceneObject& field = Place(canvas, "Field", {180, 880, 440, 140});
    // Placed inside the field, so on the canvas it spans x 200..600 and y 900..1000. Those are the
    // bounds that the ink count uses.
    SceneObject& area = Place(field, "TextArea", {20, 20, 400, 100});
    area.AddComponent<Mask>().showMaskGraphic = false;
    auto& text = area.AddChild("Text").AddComponent<Text>();
    text.fontSize = 60;
    text.color = Color::Hex(0xff0000);
    text.alignment = TextAnchor::MiddleLeft;
    // Without wrapping the text stays one long line, and the field has to scroll to show its end.
    text.wrap = false;
    auto& caret = area.AddChild("Caret").AddComponent<Image>();
    caret.color = Color::Hex(0xff0000);
    auto& input = field.AddComponent<InputField>();
    input.textComponent = &text;
    input.caret = &caret;
  });
  engine.scenes().LoadSceneNow("T");
  auto* input = engine.scenes().FindObject("Canvas/Field")->GetComponent<InputField>();
  // Focus comes first, since typed text goes to the field that has it.
  engine.input().SetFocus(input);
  engine.input().TextInput("Сайн байна уу, Tamblor! " + std::string(40, 'W'));  // far wider than the field
  // Gives the field a frame to take in the text, scroll and move the caret before the picture is
  // made.
  engine.Step(0.016);
  m_Surface = app::RenderOffscreen(engine.scenes(), *s_Fonts);
  ASSERT_TRUE(m_Surface);

  int inkInside = 0, inkOutside = 0, inkNearTheEnd = 0;
  // Covers the full canvas width and more than the field's height, so text that spills out on
  // either side is counted as outside.
  for (int y = 850; y < 1050; ++y) {
    for (int x = 0; x < 1080; ++x) {
      if (Red(x, y) < 128) continue;
      const bool inside = x >= 200 && x < 600 && y >= 900 && y < 1000;
      inside ? ++inkInside : ++inkOutside;
      // Ink in the last 40 columns of the area. Text scrolled too far, or a caret out of view,
      // would leave them nearly empty.
      inkNearTheEnd += inside && x >= 560;
    }
  }
  EXPECT_GT(inkInside, 2000);
  EXPECT_EQ(inkOutside, 0) << "the text runs past its field";
  EXPECT_GT(inkNearTheEnd, 100) << "scrolled so the end and the caret are in view";
  // The area is just 400 wide, so an offset above 1000 shows that most of the text has moved out
  // to the left.
  EXPECT_GT(input->scrollOffset(), 1000);
}

TEST_F(Offscreen, BestFitShrinksATextIntoItsRect) {
  Draw([](SceneObject& c) {
    auto& t = Place(c, "Fit", {0, 0, 200, 60}).AddComponent<Text>();
    t.text = "A rather long line that cannot fit at this size";
    t.fontSize = 80;
    t.bestFit = true;
    // With wrapping off, a smaller font is the one way left to fit the line into 200 by 60. It may
    // go down to size 8.
    t.wrap = false;
    t.minFontSize = 8;
    t.color = Color::Hex(0xff0000);
  });
  int ink = 0, outside = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 1080; ++x) {
      if (Red(x, y) < 128) continue;
      ++ink;
      outside += x >= 200 || y >= 60;
    }
  }
  // Some ink is required, as a text that is not drawn at all would also stay inside its rect.
  EXPECT_GT(ink, 100);
  EXPECT_EQ(outside, 0);
}

TEST_F(Offscreen, TextTexturesAreReusedAndIdleOnesDropped) {
  // Only the cache is looked at: a tiny target keeps hundreds of frames cheap.
  app::SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888));
  // The software renderer draws into target and does not own it, so target has to outlive it.
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target.get());
  ASSERT_NE(sdl, nullptr);
  {
    // The inner block ends the Renderer before SDL_DestroyRenderer runs. SDL destroys a renderer's
    // textures along with it, so cached textures must be given up first.
    app::Renderer renderer(sdl, *s_Fonts);
    engine.scenes().Register("T", [](Scene& scene) {
      auto& t = scene.CreateRoot("Label").AddComponent<Text>();
      t.text = "first";
    });
    engine.scenes().LoadSceneNow("T");
    Text* label = engine.scenes().FindObject("Label")->GetComponent<Text>();
    renderer.Render(engine.scenes());
    // The same text a second time: the count stays at 1 because the cached entry is found again.
    renderer.Render(engine.scenes());
    EXPECT_EQ(renderer.cachedTextCount(), 1u);
    label->text = "second";
    renderer.Render(engine.scenes());
    // The changed text gets an entry of its own, while the one for the old text is still waiting
    // in the cache.
    EXPECT_EQ(renderer.cachedTextCount(), 2u);
    // One frame more than the idle limit. The old text is not drawn in any of them and so expires,
    // while the new one is used in each and stays.
    for (std::uint64_t i = 0; i < app::Renderer::kTextIdleFrames + 1; ++i) renderer.Render(engine.scenes());
    EXPECT_EQ(renderer.cachedTextCount(), 1u) << "the idle text is dropped, the shown one kept";
  }
  SDL_DestroyRenderer(sdl);
}

// A window's renderer frees a sprite's pixels once they are a texture; a renderer made later (a
// screenshot, a lost renderer) has them drawn again and shows the same. Textures stay while their
// scene is up, even unused, and those the next scene does not draw go once it has settled.
TEST_F(Offscreen, ArtIsATextureOnlyWhileItsSceneIsUp) {
  int draws = 0;
  auto red = [&draws] {
    ++draws;
    return std::vector<SpriteData>{Solid("red", 8, 8, 0xffff0000u)};
  };
  engine.sprites().AddDrawn(red(), red);
  engine.scenes().Register("A", [](Scene& scene) {
    SceneObject& canvas = scene.CreateRoot("Canvas");
    canvas.Stretch();
    Image& image = Place(canvas, "Red", {100, 200, 50, 40}).AddComponent<Image>();
    image.sprite = scene.engine().sprites().Get("red");
  });
  engine.scenes().Register("B", [](Scene& scene) { scene.CreateRoot("Canvas"); });
  engine.scenes().LoadSceneNow("A");
  const Sprite sprite = engine.sprites().Get("red");

  app::SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target.get());
  ASSERT_NE(sdl, nullptr);
  {
    app::Renderer window(sdl, *s_Fonts);
    window.Render(engine.scenes());
    EXPECT_FALSE(sprite.HasPixels()) << "freed once uploaded";
    EXPECT_EQ(draws, 1);

    m_Surface = app::RenderOffscreen(engine.scenes(), *s_Fonts);
    ASSERT_TRUE(m_Surface);
    EXPECT_EQ(At(120, 220), 0xffff0000u) << "drawn again for the new renderer";
    EXPECT_EQ(draws, 2);
    EXPECT_FALSE(sprite.HasPixels()) << "drawn again only for it: freed again";

    engine.scenes().FindObject("Canvas/Red")->SetActive(false);
    for (std::uint64_t i = 0; i < app::Renderer::kTextIdleFrames + 1; ++i) window.Render(engine.scenes());
    EXPECT_EQ(window.cachedSpriteCount(), 1u) << "kept while its scene is up";

    engine.scenes().LoadSceneNow("B");
    for (std::uint64_t i = 0; i < app::Renderer::kSceneSettleFrames; ++i) window.Render(engine.scenes());
    EXPECT_EQ(window.cachedSpriteCount(), 1u) << "kept while the next scene settles";
    window.Render(engine.scenes());
    EXPECT_EQ(window.cachedSpriteCount(), 0u) << "the next scene did not draw it";
  }
  SDL_DestroyRenderer(sdl);
  EXPECT_EQ(draws, 2);
}

// Start-up art a scene does not show lets its pixels go once the scene has settled, and is drawn
// again when it shows; its group drawn again gives every picture its pixels back, and those already
// textures let them go again at the end of that frame. Of a group drawn for the scene, only the
// large pictures not shown go (a small one may show any moment and is kept ready).
TEST_F(Offscreen, ArtNotShownLetsItsPixelsGoOnceTheSceneSettles) {
  int draws = 0;
  auto pair = [&draws] {
    ++draws;
    return std::vector<SpriteData>{Solid("red", 8, 8, 0xffff0000u), Solid("blue", 8, 8, 0xff0000ffu)};
  };
  engine.sprites().AddDrawn(pair(), pair);
  engine.sprites().AddGroup({"scene/"}, [] {
    return std::vector<SpriteData>{Solid("scene/banner", 512, 512, 0xff00ff00u), Solid("scene/chip", 64, 64, 0xffffff00u)};
  });
  engine.scenes().Register("A", [](Scene& scene) {
    SceneObject& canvas = scene.CreateRoot("Canvas");
    canvas.Stretch();
    for (const char* name : {"scene/banner", "scene/chip"}) {
      SceneObject& hidden = Place(canvas, name, {600, 200, 50, 40});
      hidden.AddComponent<Image>().sprite = scene.engine().sprites().Get(name);
      hidden.SetActive(false);
    }
    Place(canvas, "Red", {100, 200, 50, 40}).AddComponent<Image>().sprite = scene.engine().sprites().Get("red");
    SceneObject& blue = Place(canvas, "Blue", {300, 200, 50, 40});
    blue.AddComponent<Image>().sprite = scene.engine().sprites().Get("blue");
    blue.SetActive(false);
  });
  engine.scenes().LoadSceneNow("A");
  const Sprite red = engine.sprites().Get("red"), blue = engine.sprites().Get("blue");
  const Sprite banner = engine.sprites().Get("scene/banner"), chip = engine.sprites().Get("scene/chip");
  WindowOutput shown(static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight), false);
  ASSERT_NE(shown.sdl, nullptr);
  app::Renderer window(shown.sdl, *s_Fonts);
  window.Render(engine.scenes());
  EXPECT_FALSE(red.HasPixels());
  EXPECT_TRUE(blue.HasPixels()) << "not shown yet: kept while the scene settles";
  for (std::uint64_t i = 0; i < app::Renderer::kSceneSettleFrames; ++i) window.Render(engine.scenes());
  EXPECT_FALSE(blue.HasPixels()) << "not shown once the scene settled";
  EXPECT_FALSE(banner.HasPixels());
  EXPECT_TRUE(chip.HasPixels());
  EXPECT_EQ(draws, 1);

  engine.scenes().FindObject("Canvas/Blue")->SetActive(true);
  window.Render(engine.scenes());
  SDL_RenderFlush(shown.sdl);
  EXPECT_EQ(draws, 2) << "drawn again to show";
  EXPECT_FALSE(blue.HasPixels());
  EXPECT_FALSE(red.HasPixels()) << "a texture already: the pixels drawn again with its group go again";
  m_Surface = std::move(shown.surface);
  EXPECT_EQ(At(320, 220), 0xff0000ffu);
  EXPECT_EQ(At(120, 220), 0xffff0000u);
}

// A window's renderer draws again only where something changed; the frame it shows must be the
// frame drawn whole. Each case changes one thing between two frames of a small screen (layers
// that overlap, a sprite, a text, a mask, a fading group) and compares every pixel.
TEST_F(Offscreen, AFrameDrawnWhereItChangedEqualsTheFrameDrawnWhole) {
  struct Case {
    const char* what;
    std::function<void(Engine&)> change;
  };
  auto find = [](Engine& e, const char* path) { return e.scenes().FindObject(path); };
  const Case cases[] = {
      {"move", [&](Engine& e) { find(e, "Canvas/Chip")->SetAnchoredPosition({300, 640}); }},
      {"move onto the text", [&](Engine& e) { find(e, "Canvas/Chip")->SetAnchoredPosition({240, 1010}); }},
      {"hide", [&](Engine& e) { find(e, "Canvas/Panel/Card")->SetActive(false); }},
      {"show a hidden one", [&](Engine& e) { find(e, "Canvas/Hidden")->SetActive(true); }},
      {"text change", [&](Engine& e) { find(e, "Canvas/Label")->GetComponent<Text>()->text = "Бооцоо 1,250K"; }},
      {"alpha change", [&](Engine& e) { find(e, "Canvas/Panel")->GetComponent<CanvasGroup>()->alpha = 0.3f; }},
      {"colour change", [&](Engine& e) { find(e, "Canvas/Chip")->GetComponent<Image>()->color = Color::Hex(0x20c040); }},
      {"an object removed", [&](Engine& e) { e.Destroy(*find(e, "Canvas/Chip")); }},
      {"drawn on top", [&](Engine& e) { find(e, "Canvas/Panel")->SetAsLastSibling(); }},
      {"inside a mask", [&](Engine& e) { find(e, "Canvas/Window/Row")->SetAnchoredPosition({40, 30}); }},
      {"the ring turns", [&](Engine& e) { find(e, "Canvas/Ring")->GetComponent<Image>()->fillAmount = 0.4f; }},
  };
  auto build = [](SceneObject& c) {
    Image& back = Place(c, "Back", {0, 0, 1080, 1920}).AddComponent<Image>();
    back.color = Color::Hex(0x1f5e3a);
    SceneObject& panel = Place(c, "Panel", {100, 500, 500, 400});
    panel.AddComponent<Image>().color = Color::Hex(0x202020, 0.8f);
    panel.AddComponent<CanvasGroup>();
    Image& card = Place(panel, "Card", {20, 20, 120, 168}).AddComponent<Image>();
    card.sprite = c.engine().sprites().Add(Solid("card", 12, 17, 0xfff4f0e8u));
    auto& label = Place(c, "Label", {150, 950, 400, 80}).AddComponent<Text>();
    label.text = "Бооцоо 400K";
    label.fontSize = 40;
    label.color = Color::Hex(0xffe9a0);
    SceneObject& window = Place(c, "Window", {600, 1200, 300, 200});
    window.AddComponent<Image>().color = Color::Hex(0x303050);
    window.AddComponent<Mask>();
    Place(window, "Row", {-40, 150, 380, 60}).AddComponent<Image>().color = Color::Hex(0xd04040);
    Image& ring = Place(c, "Ring", {700, 300, 160, 160}).AddComponent<Image>();
    ring.color = Color::Hex(0xffffff, 0.9f);
    ring.type = Image::Type::Filled;
    ring.fillMethod = Image::FillMethod::Radial360;
    ring.fillAmount = 0.7f;
    SceneObject& hidden = Place(c, "Hidden", {400, 1500, 200, 100});
    hidden.AddComponent<Image>().color = Color::Hex(0x4060ff);
    hidden.SetActive(false);
    Image& chip = Place(c, "Chip", {200, 600, 90, 90}).AddComponent<Image>();
    chip.color = Color::Hex(0xe0b030, 0.85f);
  };
  // At the canvas's size, and in a small window where the frame is drawn at the window's size (a
  // third of a canvas pixel each, so the rectangles drawn again fall between output pixels).
  struct Output {
    int w, h;
    bool letterboxed;
  };
  for (const Output out : {Output{static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight), false},
                           Output{400, 720, true}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (out.letterboxed ? " in a small window" : ""));
      Engine engine;
      engine.scenes().Register("T", [build](Scene& s) {
        SceneObject& canvas = s.CreateRoot("Canvas");
        canvas.Stretch();
        build(canvas);
      });
      engine.scenes().LoadSceneNow("T");
      WindowOutput shown(out.w, out.h, out.letterboxed);
      ASSERT_NE(shown.sdl, nullptr);
      long long redrawn = 0, frameArea = 0;
      {
        app::Renderer window(shown.sdl, *s_Fonts);
        window.Render(engine.scenes());
        ASSERT_EQ(window.lastDamage().size(), 1u);
        frameArea = static_cast<long long>(window.lastDamage()[0].w) * window.lastDamage()[0].h;
        c.change(engine);
        engine.Step(0.016);
        window.Render(engine.scenes());
        SDL_RenderFlush(shown.sdl);
        for (const SDL_Rect& r : window.lastDamage()) redrawn += static_cast<long long>(r.w) * r.h;
      }
      EXPECT_GT(redrawn, 0);
      EXPECT_LT(redrawn * 4, frameArea) << "drawn again where it changed, not whole";
      // The frame drawn whole: offscreen at the canvas's size, or by a new window renderer.
      app::SurfacePtr whole;
      if (!out.letterboxed) {
        whole = app::RenderOffscreen(engine.scenes(), *s_Fonts);
      } else {
        WindowOutput fresh(out.w, out.h, true);
        app::Renderer window(fresh.sdl, *s_Fonts);
        window.Render(engine.scenes());
        SDL_RenderFlush(fresh.sdl);
        whole = std::move(fresh.surface);
      }
      ASSERT_TRUE(whole);
      // SDL's software renderer samples a scaled copy cut by a clip a hair apart from the same copy
      // uncut (a few levels at glyph edges); a place not drawn again would be off by a whole colour.
      EXPECT_EQ(DifferingPixels(*shown.surface, *whole, out.letterboxed ? 24 : 0), 0);
    }
  }
}

// The kept frame is the canvas's shape: when the layout turns the canvas wide, the next frame is
// drawn whole at the new size and equals the frame drawn offscreen.
TEST_F(Offscreen, AKeptFrameFollowsTheCanvasWhenTheLayoutTurnsWide) {
  engine.scenes().Register("T", [](Scene& s) {
    SceneObject& canvas = s.CreateRoot("Canvas");
    canvas.Stretch();
    RedImage(canvas, "Corner", {0, 0, 200, 200});
  });
  engine.scenes().LoadSceneNow("T");
  const int w = static_cast<int>(kWideCanvasWidth), h = static_cast<int>(kWideCanvasHeight);
  app::SurfacePtr shown(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(shown.get());
  ASSERT_NE(sdl, nullptr);
  {
    app::Renderer window(sdl, *s_Fonts);
    window.Render(engine.scenes());
    ASSERT_TRUE(engine::SwitchLayout(engine, engine::LayoutKind::Wide));
    engine.Step(0.016);
    window.Render(engine.scenes());
    SDL_RenderFlush(sdl);
    ASSERT_EQ(window.lastDamage().size(), 1u);
    EXPECT_EQ(window.lastDamage()[0].w, w) << "a new shape is drawn whole";
    EXPECT_EQ(window.lastDamage()[0].h, h);
  }
  SDL_DestroyRenderer(sdl);
  const app::SurfacePtr whole = app::RenderOffscreen(engine.scenes(), *s_Fonts);
  ASSERT_TRUE(whole);
  ASSERT_EQ(whole->w, w);
  EXPECT_EQ(DifferingPixels(*shown, *whole), 0);
}

// A frame where only the turn ring changes draws the ring's rectangle and nothing else; a frame
// where nothing changed draws nothing.
TEST_F(Offscreen, OnlyWhatChangedIsDrawnAgain) {
  engine.scenes().Register("T", [](Scene& s) {
    SceneObject& canvas = s.CreateRoot("Canvas");
    canvas.Stretch();
    RedImage(canvas, "Felt", {0, 0, 1080, 1920});
    Image& ring = RedImage(canvas, "Ring", {700, 300, 160, 160});
    ring.type = Image::Type::Filled;
    ring.fillMethod = Image::FillMethod::Radial360;
    ring.fillAmount = 0.7f;
  });
  engine.scenes().LoadSceneNow("T");
  app::SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(kCanvasWidth),
                                                        static_cast<int>(kCanvasHeight), 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target.get());
  ASSERT_NE(sdl, nullptr);
  {
    app::Renderer window(sdl, *s_Fonts);
    window.Render(engine.scenes());
    ASSERT_EQ(window.lastDamage().size(), 1u);
    EXPECT_EQ(window.lastDamage()[0].w, 1080) << "the first frame is drawn whole";
    window.Render(engine.scenes());
    EXPECT_TRUE(window.lastDamage().empty());
    engine.scenes().FindObject("Canvas/Ring")->GetComponent<Image>()->fillAmount = 0.5f;
    window.Render(engine.scenes());
    ASSERT_EQ(window.lastDamage().size(), 1u);
    const SDL_Rect r = window.lastDamage()[0];
    // The ring's square in SDL's y-down space, a pixel more each side for the filtering.
    EXPECT_EQ(r.x, 699);
    EXPECT_EQ(r.y, 1920 - 460 - 1);
    EXPECT_EQ(r.w, 162);
    EXPECT_EQ(r.h, 162);
    window.Invalidate();
    window.Render(engine.scenes());
    EXPECT_EQ(window.lastDamage()[0].w, 1080);
  }
  SDL_DestroyRenderer(sdl);
}

// A canvas-sized picture under an opaque one that covers it all is neither drawn nor uploaded by a
// window's renderer, its pixels go once the scene settles and its changes draw nothing again;
// anything that lets it show through
// (a hair of transparency in the colour, the picture or a group, a turn, a pixel short, a mask)
// has it drawn. Either way the frame equals the frame drawn whole.
TEST_F(Offscreen, WhatAnOpaquePictureCoversIsNeitherDrawnNorUploaded) {
  struct Case {
    const char* what;
    bool covered;
    std::function<void(SceneObject& top)> change;
  };
  const Case cases[] = {
      {"covered", true, [](SceneObject&) {}},
      {"colour not quite opaque", false, [](SceneObject& top) { top.GetComponent<Image>()->color = Color::Hex(0xffffff, 0.99f); }},
      {"one clear pixel in the picture", false, [](SceneObject& top) {
         SpriteData holed = Solid("holed", 4, 4, 0xff2050a0u);
         holed.pixels[5] = 0x00000000u;
         top.GetComponent<Image>()->sprite = top.engine().sprites().Add(std::move(holed));
       }},
      {"in a fading group", false, [](SceneObject& top) { top.AddComponent<CanvasGroup>().alpha = 0.98f; }},
      {"turned", false, [](SceneObject& top) { top.SetLocalRotation(0.5f); }},
      {"a pixel short", false, [](SceneObject& top) { top.SetSizeDelta({1080, 1919}); }},
      {"inside a smaller mask", false, [](SceneObject& top) {
         SceneObject& mask = Place(*top.parent(), "Mask", {100, 100, 500, 500});
         mask.AddComponent<Mask>();
         top.SetParent(&mask, true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    int underDrawn = 0;
    auto under = [&underDrawn] {
      ++underDrawn;
      return std::vector<SpriteData>{Solid("under", 4, 4, 0xff30a050u)};
    };
    engine.sprites().AddDrawn(under(), under);
    engine.sprites().Add(Solid("top", 4, 4, 0xff2050a0u));
    engine.scenes().Register("T", [&c](Scene& s) {
      SceneObject& canvas = s.CreateRoot("Canvas");
      canvas.Stretch();
      Place(canvas, "Under", {0, 0, 1080, 1920}).AddComponent<Image>().sprite = s.engine().sprites().Get("under");
      SceneObject& top = Place(canvas, "Top", {0, 0, 1080, 1920});
      top.AddComponent<Image>().sprite = s.engine().sprites().Get("top");
      RedImage(canvas, "Chip", {300, 300, 90, 90});
      c.change(top);
    });
    engine.scenes().LoadSceneNow("T");
    const Sprite underSprite = engine.sprites().Get("under");
    WindowOutput shown(static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight), false);
    ASSERT_NE(shown.sdl, nullptr);
    {
      app::Renderer window(shown.sdl, *s_Fonts);
      window.Render(engine.scenes());
      SDL_RenderFlush(shown.sdl);
      EXPECT_EQ(window.cachedSpriteCount(), c.covered ? 1u : 2u);
      EXPECT_EQ(underSprite.HasPixels(), c.covered) << "pixels freed once uploaded, and only then";
      const app::SurfacePtr whole = app::RenderOffscreen(engine.scenes(), *s_Fonts);
      ASSERT_TRUE(whole);
      EXPECT_EQ(DifferingPixels(*shown.surface, *whole), 0);
      if (c.covered) {
        for (std::uint64_t i = 0; i < app::Renderer::kSceneSettleFrames; ++i) window.Render(engine.scenes());
        EXPECT_FALSE(underSprite.HasPixels()) << "covered art lets its pixels go once the scene settles";
        EXPECT_EQ(window.cachedSpriteCount(), 1u);
        // A change under the cover draws nothing again.
        engine.scenes().FindObject("Canvas/Under")->GetComponent<Image>()->color = Color::Hex(0xe0e0ff);
        window.Render(engine.scenes());
        EXPECT_TRUE(window.lastDamage().empty());
        // Uncovered, it is drawn again and shows.
        engine.scenes().FindObject("Canvas/Top")->SetActive(false);
        window.Render(engine.scenes());
        SDL_RenderFlush(shown.sdl);
        EXPECT_EQ(window.cachedSpriteCount(), 2u);
        const app::SurfacePtr uncovered = app::RenderOffscreen(engine.scenes(), *s_Fonts);
        ASSERT_TRUE(uncovered);
        EXPECT_EQ(DifferingPixels(*shown.surface, *uncovered), 0);
      }
    }
    EXPECT_EQ(underDrawn, c.covered ? 3 : 2) << "drawn at start, for the offscreen frame, and when it showed";
  }
}

// Where a window shows the canvas smaller, the frame is drawn at the window's size: the kept frame
// is the letterboxed picture's size, a large picture's texture is made at that scale (made again
// once the window keeps a new size), and the frame looks like the canvas-sized frame scaled down.
TEST_F(Offscreen, AWindowShowingTheCanvasSmallerIsDrawnAtItsSize) {
  Draw([](SceneObject& c) {
    Place(c, "Back", {0, 0, 1080, 1920}).AddComponent<Image>().color = Color::Hex(0x1f5e3a);
    RedImage(c, "Red", {100, 200, 300, 240});
    Image& card = Place(c, "Card", {500, 900, 240, 336}).AddComponent<Image>();
    SpriteData stripes = Solid("stripes", 8, 8, 0xfff4f0e8u);
    for (int i = 0; i < 8; ++i) stripes.pixels[static_cast<size_t>(i) * 8 + 3] = 0xff202020u;
    card.sprite = c.engine().sprites().Add(std::move(stripes));
    Image& ring = Place(c, "Ring", {700, 300, 160, 160}).AddComponent<Image>();
    ring.type = Image::Type::Filled;
    ring.fillMethod = Image::FillMethod::Radial360;
    ring.fillAmount = 0.6f;
    // A large picture: a gradient with a hole, 600 x 600 pixels drawn at 600 x 600.
    SpriteData big = Solid("big", 600, 600, 0);
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 600; ++x) {
        const bool hole = std::abs(x - 300) < 100 && std::abs(y - 300) < 100;
        big.pixels[static_cast<size_t>(y) * 600 + x] = hole ? 0u : 0xff000000u | static_cast<std::uint32_t>(x * 255 / 599) << 16 | 0x40u;
      }
    }
    Place(c, "Big", {60, 1200, 600, 600}).AddComponent<Image>().sprite = c.engine().sprites().Add(std::move(big));
  });
  const int w = 400, h = 720;  // 0.37 of the canvas, letterboxed top and bottom
  WindowOutput shown(w, h, true);
  ASSERT_NE(shown.sdl, nullptr);
  SDL_Rect frame{};
  {
    app::Renderer window(shown.sdl, *s_Fonts);
    window.Render(engine.scenes());
    SDL_RenderFlush(shown.sdl);
    ASSERT_EQ(window.lastDamage().size(), 1u);
    frame = window.lastDamage()[0];
    const size_t small = window.spriteTextureBytes();
    EXPECT_LT(small, 600u * 600 * 4 / 6) << "the large picture's texture at the window's scale";
    // The window grows: once it has kept its size a while, the texture is made for it.
    SDL_RenderSetLogicalSize(shown.sdl, 540, 960);
    for (std::uint64_t i = 0; i <= app::Renderer::kRescaleFrames; ++i) window.Render(engine.scenes());
    EXPECT_GT(window.spriteTextureBytes(), small * 3);
    SDL_RenderSetLogicalSize(shown.sdl, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight));
    for (std::uint64_t i = 0; i <= app::Renderer::kRescaleFrames; ++i) window.Render(engine.scenes());
    EXPECT_EQ(window.spriteTextureBytes(), small);
    SDL_RenderFlush(shown.sdl);
  }
  EXPECT_EQ(frame.w, w) << "the kept frame is the picture's size in the window";
  EXPECT_EQ(frame.h, 711);
  // The canvas-sized frame (m_Surface) scaled to the picture's place in the window.
  app::SurfacePtr scaled(SDL_CreateRGBSurfaceWithFormat(0, frame.w, frame.h, 32, SDL_PIXELFORMAT_ARGB8888));
  ASSERT_EQ(SDL_SoftStretchLinear(m_Surface.get(), nullptr, scaled.get(), nullptr), 0);
  const int top = (h - frame.h) / 2;
  long long difference = 0;
  int worst = 0;
  for (int y = 0; y < frame.h; ++y) {
    const auto* a = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(shown.surface->pixels) +
                                                           (y + top) * shown.surface->pitch);
    const auto* b = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(scaled->pixels) + y * scaled->pitch);
    for (int x = 0; x < frame.w; ++x) {
      for (int shift : {0, 8, 16}) {
        const int d = std::abs(static_cast<int>((a[x] >> shift) & 0xff) - static_cast<int>((b[x] >> shift) & 0xff));
        difference += d;
        worst = std::max(worst, d);
      }
    }
  }
  const double mean = static_cast<double>(difference) / (3.0 * frame.w * frame.h);
  EXPECT_LT(mean, 1.5) << "worst " << worst;
  // Inside the red rectangle and on the felt, exactly the colours drawn.
  const auto at = [&](int x, int y) {
    return static_cast<const std::uint32_t*>(shown.surface->pixels)[(y + top) * (shown.surface->pitch / 4) + x] | 0xff000000u;
  };
  EXPECT_EQ(at(90, frame.h - 120), 0xffff0000u);
  EXPECT_EQ(at(20, 20), 0xff1f5e3au);
}

// Best-fit texts try many sizes once: the cache closes the least recently asked for past its bound,
// keeps a size in steady use open, and opens a closed one again as good as new.
TEST(FontCache, ClosesTheLeastRecentSizesPastItsBoundAndKeepsTheOnesInUse) {
  std::string error;
  auto files = app::FindFonts(error);
  ASSERT_TRUE(files) << error;
  app::FontCache fonts(*files);
  TTF_Font* steady = fonts.Get(30, true);
  ASSERT_NE(steady, nullptr);
  int firstHeight = TTF_FontHeight(fonts.Get(8, false));
  for (int size = 9; size < 9 + 3 * static_cast<int>(app::FontCache::kOpenAtMost); ++size) {
    ASSERT_NE(fonts.Get(size, false), nullptr);
    EXPECT_EQ(fonts.Get(30, true), steady) << "a size in use stays open";
    EXPECT_LE(fonts.OpenCount(), app::FontCache::kOpenAtMost);
  }
  TTF_Font* reopened = fonts.Get(8, false);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(TTF_FontHeight(reopened), firstHeight);
  int w = 0, h = 0;
  EXPECT_EQ(TTF_SizeUTF8(reopened, "Монгол", &w, &h), 0);
  EXPECT_GT(w, 0);
}

TEST(WrapText, BreaksAtSpacesNewlinesAndInsideLongWords) {
  std::string error;
  auto files = app::FindFonts(error);
  ASSERT_TRUE(files) << error;
  app::FontCache fonts(*files);
  TTF_Font* font = fonts.Get(20, false);
  ASSERT_NE(font, nullptr);
  int w = 0, h = 0;
  // The limit is measured from the font itself, so the test holds for whichever font is found. As
  // the width is exactly that of "one two", a line that just fits must not be broken.
  TTF_SizeUTF8(font, "one two", &w, &h);
  EXPECT_EQ(app::WrapText(font, "one two three", w), (std::vector<std::string>{"one two", "three"}));
  // A width of 0 means no limit, so just the newlines break the text. The carriage return is
  // dropped, and the empty line is kept as an empty string.
  EXPECT_EQ(app::WrapText(font, "a\nb\r\n\nc", 0), (std::vector<std::string>{"a", "b", "", "c"}));
  // The argument is worked out before the loop below uses w again for its own measuring.
  const auto pieces = app::WrapText(font, "Монголулс", w / 3);  // wider than a line, no spaces
  EXPECT_GT(pieces.size(), 1u);
  std::string joined;
  for (const auto& p : pieces) {
    TTF_SizeUTF8(font, p.c_str(), &w, &h);
    joined += p;
  }
  // The pieces are joined with nothing between them, so a hyphen or space added at a break would
  // fail here.
  EXPECT_EQ(joined, "Монголулс") << "broken between characters, nothing lost";
}

}  // namespace
