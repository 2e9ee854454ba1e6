#pragma once
// Draws the loaded scenes with an SDL renderer onto the canvas of the layout in force (1080x1920
// or 1920x1080 logical pixels): the active scene, then the persistent one on top, each depth-first in sibling order,
// active objects only. Images are their sprites (plain, nine-slice or filled) or colour
// rectangles; texts go through SDL_ttf; masks clip, canvas groups fade what is below them.
//
// The canvas has y up and SDL has y down: objects are placed in canvas space and each corner is
// turned into SDL space once, in ToScreen.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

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
  // The renderer's output is expected to be the canvas size (or its logical size set to it).
  Renderer(SDL_Renderer* renderer, FontCache& fonts);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears to black and draws every loaded scene. Does not present.
  void Render(const engine::SceneManager& scenes);

  size_t cachedTextCount() const { return m_Texts.size(); }
  size_t cachedSpriteCount() const { return m_Sprites.size(); }

  // Texts unused for this many frames are dropped, and the oldest beyond the cap.
  static constexpr std::uint64_t kTextIdleFrames = 600;
  static constexpr size_t kTextCacheCap = 400;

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
  };
  // A piece of a texture: x, y, w, h in texture pixels, y down.
  struct Source {
    float x, y, w, h;
  };

  void DrawObject(const engine::SceneObject& object, const engine::Affine2& parentWorld, float alpha, Clip clip);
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
  SDL_Texture* SpriteTexture(const engine::Sprite& sprite);
  const TextEntry& TextTexture(const engine::Text& text, const engine::Rect& rect);
  void EvictIdle();

  SDL_Renderer* m_Renderer;
  FontCache& m_Fonts;
  std::uint64_t m_Frame = 0;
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
