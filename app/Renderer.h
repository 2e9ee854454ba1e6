#pragma once
// Draws the loaded scenes with an SDL renderer onto the canvas of the layout in force (1080x1920
// or 1920x1080 logical pixels): the active scene, then the persistent one on top, each depth-first in sibling order,
// active objects only. Images are their sprites (plain, nine-slice or filled) or colour
// rectangles; texts go through SDL_ttf; masks clip, canvas groups fade what is below them.
//
// A window's renderer walks the tree twice a frame: first it collects every image and
// text as an item (its canvas box and a digest of its pixels' inputs), then it draws, clipped
// to the boxes that changed since the last frame, into the canvas texture holding that frame.
//
// The canvas has y up and SDL has y down: objects are placed in canvas space and each corner is
// turned into SDL space once, in ToScreen.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/FrameSignature.h"
#include "app/Fonts.h"
#include "engine/Math.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/components/Graphic.h"

namespace app {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Lines of `text` as drawn: "\n" breaks, and with maxWidth > 0 words wrap at that many pixels
// (a word wider than a line is broken between characters).
std::vector<std::string> WrapText(TTF_Font* font, const std::string& text, int maxWidth);

class Renderer {
 public:
  // A window's renderer keeps the last frame in a texture and draws again only where something
  // changed, skips what opaque items drawn later cover, draws at the window's size where the window
  // shows the canvas smaller (SDL's logical scale below one), and frees a sprite's pixels once they
  // are a texture (the art can draw them again should its textures be lost). A one-frame renderer
  // draws everything at the canvas's size straight to its output and leaves the pixels for the next.
  enum class Use { Window, OneFrame };

  // The renderer's output is expected to be the canvas size (or its logical size set to it).
  Renderer(SDL_Renderer* renderer, FontCache& fonts, Use use = Use::Window);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws every loaded scene over black (a window's renderer only where they changed since its
  // last frame). Does not present.
  void Render(const engine::SceneManager& scenes);
  // The next Render draws everything.
  void Invalidate();
  // The rectangles of the frame (y down, at the scale drawn at) the last Render drew.
  const std::vector<SDL_Rect>& lastDamage() const { return m_Damage; }

  size_t cachedTextCount() const { return m_Texts.size(); }
  size_t cachedSpriteCount() const { return m_Sprites.size(); }
  // Bytes of the sprites' textures (four a texel).
  size_t spriteTextureBytes() const;

  // Texts unused for this many frames are dropped, and the oldest beyond the cap.
  static constexpr std::uint64_t kTextIdleFrames = 600;
  static constexpr size_t kTextCacheCap = 400;
  // Sprite textures are the art's only copy (their pixels are freed): they are kept while their
  // scene is up, and those not drawn in this many frames after another scene came are dropped.
  // Then the pixels of art not shown go too.
  static constexpr std::uint64_t kSceneSettleFrames = 120;
  // Plain sprites of at least this many pixels are made textures at the window's scale, once it has
  // kept a scale this many frames.
  static constexpr int kReducedArea = 512 * 512;
  static constexpr std::uint64_t kRescaleFrames = 30;
  // More changed places than this are drawn as one frame.
  static constexpr size_t kMaxDamageRects = 12;

 private:
  struct Clip {
    bool active = false;
    SDL_Rect rect{};
  };
  struct TextKey {
    std::string text;
    int size, minSize;
    bool bold, wrap, bestFit;
    std::uint32_t rgb;
    int width, height, align, spacing;
    auto operator<=>(const TextKey&) const = default;
  };
  struct TextEntry {
    SDL_Texture* texture = nullptr;  // null for a text with nothing to draw
    int width = 0, height = 0;
    std::uint64_t lastUsed = 0;
  };
  struct SpriteEntry {
    engine::Sprite keepAlive;  // so the key's address cannot be reused while cached
    SDL_Texture* texture = nullptr;
    std::uint64_t lastUsed = 0;
    int width = 0, height = 0;  // the texture's: the sprite's, or fewer where it was reduced
    float scale = 1;            // of the sprite's size
  };
  // A piece of a texture: x, y, w, h in texture pixels, y down.
  struct Source {
    float x, y, w, h;
  };

  enum class Pass { Collect, Draw };
  // What one image or text draws: where in the frame, and a digest of everything that decides it;
  // the pixels it paints over entirely, if opaque; and whether something opaque drawn later covers it.
  struct Item {
    SDL_Rect box;
    std::uint64_t digest;
    SDL_Rect cover{};
    bool hidden = false;
  };

  // Depth-first over the active objects: collects the items drawn, or draws them. `order` tells
  // where the object is in the drawing order.
  void Walk(const engine::SceneObject& object, const engine::Affine2& parentWorld, float alpha, Clip clip, Pass pass,
            std::uint64_t order);
  void CollectImage(const engine::Image& image, const engine::Rect& rect, const engine::Affine2& world, float alpha,
                    const Clip& clip, std::uint64_t order);
  void CollectText(const engine::Text& text, const engine::Rect& rect, const engine::Affine2& world, float alpha,
                   const Clip& clip, std::uint64_t order);
  Item& Collect(const engine::Component& component, const engine::Rect& box, const engine::Affine2& world, float alpha,
                const Clip& clip, std::uint64_t order, const std::function<void(Digest&)>& look);
  SDL_Rect ScreenBox(const engine::Affine2& world, const engine::Rect& r, const Clip& clip) const;
  // The pixels an image paints over entirely, or an empty rectangle when some may show through.
  SDL_Rect Cover(const engine::Image& image, const engine::Rect& rect, const engine::Affine2& world, float alpha,
                 const Clip& clip) const;
  void HideCovered();
  std::vector<SDL_Rect> Damage() const;
  // Whether this renderer keeps its frames in a texture (made on first use); sets the scale drawn at.
  bool KeepsFrames();
  void DrawAt(float scale);
  // The frame drawn: the canvas at the scale drawn at, y down.
  SDL_Rect Frame() const { return {0, 0, m_FrameW, m_FrameH}; }
  SDL_FPoint Screen(engine::Vec2 p) const { return {p.x, m_FrameTop - p.y}; }
  void DropTextures();
  static int SDLCALL OnRenderEvent(void* self, SDL_Event* event);
  void DrawImage(const engine::Image& image, const engine::Rect& rect, const engine::Affine2& world, float alpha);
  void DrawText(const engine::Text& text, const engine::Rect& rect, const engine::Affine2& world, float alpha);
  // Draws `source` of the texture (or a colour when null) over `dst` in the object's local space.
  void DrawPatch(SDL_Texture* texture, int texW, int texH, Source source, const engine::Rect& dst,
                 const engine::Affine2& world, SDL_Color color);
  void DrawSliced(SDL_Texture* texture, const engine::SpriteData& sprite, const engine::Rect& dst,
                  const engine::Affine2& world, SDL_Color color);
  void DrawFilled(SDL_Texture* texture, int texW, int texH, const engine::Image& image, const engine::Rect& dst,
                  const engine::Affine2& world, SDL_Color color);
  void DrawRadial(SDL_Texture* texture, const engine::Image& image, const engine::Rect& dst,
                  const engine::Affine2& world, SDL_Color color);
  void SetClip(const Clip& clip);
  // The sprite's texture, made on first use (null texture when it cannot be made).
  const SpriteEntry& SpriteTexture(const engine::Sprite& sprite);
  // What a sprite's texture is made at: a large plain picture at the scale drawn at where that is
  // below one (never fewer texels than the window's pixels it covers at its size), else whole.
  float TextureScale(const engine::SpriteData& data) const;
  // Reduced textures made for another scale go once the window has kept its size a while.
  void RescaleTextures();
  const TextEntry& TextTexture(const engine::Text& text, const engine::Rect& rect);
  // Where the text's block is drawn in its object's space.
  static engine::Rect TextRect(const engine::Text& text, const engine::Rect& rect, const TextEntry& entry);
  void EvictIdle(const engine::SceneManager& scenes);
  static void GiveBackFreedMemory();

  SDL_Renderer* m_Renderer;
  FontCache& m_Fonts;
  Use m_Use;
  SDL_Texture* m_Canvas = nullptr;  // the last frame, when kept
  int m_CanvasW = 0, m_CanvasH = 0;  // ... and the size it was made for
  // Output pixels per canvas pixel (below one where a window shows the canvas smaller), the frame's
  // size in them, and the canvas's top edge (y is flipped about it).
  float m_Scale = 1;
  float m_LastScale = 1;
  std::uint64_t m_ScaleFrame = 0;  // when the scale drawn at last changed
  int m_FrameW = 0, m_FrameH = 0;
  float m_FrameTop = 0;
  bool m_NoCanvas = false;          // the renderer cannot make one: every frame is drawn whole
  bool m_CanvasValid = false;
  bool m_DeviceLost = false;
  bool m_Culling = false;  // drawing only what meets the clip
  bool m_Refilled = false;  // a sprite's pixels were drawn again this frame
  std::unordered_map<const engine::Component*, Item> m_Items, m_LastItems;
  std::vector<const engine::Component*> m_Order;  // this frame's items in drawing order
  const engine::Component* m_Previous = nullptr;  // the item collected last
  std::vector<SDL_Rect> m_Damage;
  std::uint64_t m_Frame = 0;
  // The active scene as last drawn, and the frame it was first drawn.
  const engine::Scene* m_Scene = nullptr;
  std::string m_SceneName;
  std::uint64_t m_SceneFrame = 0;
  Clip m_CurrentClip;
  std::unordered_map<const engine::SpriteData*, SpriteEntry> m_Sprites;
  std::map<TextKey, TextEntry> m_Texts;
};

// One frame of the scenes drawn into a new surface of the canvas's size with SDL's software renderer; needs
// no display and no video subsystem.
SurfacePtr RenderOffscreen(const engine::SceneManager& scenes, FontCache& fonts);

// The surface as an 8-bit RGBA PNG. On failure `error` says why.
bool SavePng(SDL_Surface* surface, const std::string& path, std::string& error);

}  // namespace app
