#include "app/Renderer.h"

#include <SDL_ttf.h>
#include <png.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/components/Layout.h"
#include "app/FrameSignature.h"

namespace app {

using engine::Affine2;
using engine::Rect;
using engine::Vec2;

namespace {

constexpr float kPi = 3.14159265f;

// The canvas in force: tall or wide, it changes when the layout does.
Vec2 CanvasSize() { return engine::Engine::Current().canvasSize(); }

// Whole output pixels for `length` canvas pixels at `scale` (a hair of float error is not a pixel less).
int OutputPixels(float length, float scale) { return std::max(1, static_cast<int>(std::floor(length * scale + 1e-3f))); }

// The pixels inside the rectangle spanned by the points, none that it only touches.
SDL_Rect InnerPixels(float x0, float y0, float x1, float y1) {
  const int l = static_cast<int>(std::ceil(x0)), t = static_cast<int>(std::ceil(y0));
  return {l, t, std::max(0, static_cast<int>(std::floor(x1)) - l), std::max(0, static_cast<int>(std::floor(y1)) - t)};
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// A point is scaled first, then turned, then moved into the parent's space; DrawObject multiplies
// the parent's world matrix on the left.
Affine2 LocalMatrix(const engine::SceneObject& o) {
  const engine::Vec3 s = o.localScale();
  return Affine2::Translate(o.localPosition().xy()) * Affine2::RotateDegrees(o.localRotation()) *
         Affine2::Scale({s.x, s.y});
}

// Rounds to the nearest step, so 0.5 gives 128, and clamps first because a value outside 0 to 1
// would wrap in a byte.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

SDL_Color ToSdl(engine::Color c, float alpha) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a * alpha)}; }

bool IsWhole(float v) { return std::abs(v - std::round(v)) < 1e-3f; }

// Axis-aligned, not mirrored: such a patch can go through the (filtered) copy path.
bool IsUpright(const Affine2& m) { return std::abs(m.b) < 1e-6f && std::abs(m.c) < 1e-6f && m.a > 0 && m.d > 0; }

// A turn and a scale, no shear and no mirroring: a rotated copy can draw such a patch.
bool IsTurnedUpright(const Affine2& m) {
  // These are the squared lengths of the transformed x and y axes. Without shear the axes stay
  // perpendicular, so their dot product is about 0; the tolerance grows with the lengths so that
  // large scales pass too. A mirrored matrix has a negative determinant and fails.
  const float lx = m.a * m.a + m.b * m.b, ly = m.c * m.c + m.d * m.d;
  return m.Determinant() > 0 && std::abs(m.a * m.c + m.b * m.d) < 1e-4f * std::max(lx, ly);
}

// Shrinks `rect` to the sprite's aspect, placed by the pivot like the rest of the layout.
Rect FitAspect(const Rect& rect, float spriteW, float spriteH) {
  if (spriteW <= 0 || spriteH <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
  const float aspect = spriteW / spriteH;
  Rect r = rect;
  if (rect.width / rect.height > aspect) {
    r.width = rect.height * aspect;
    // The pivot is the origin of the rectangle, so -x / width is its fraction along the width.
    // With width 200 and x -100 that is 0.5; shrinking to 100 moves x to -50 and the picture stays
    // centred on the pivot.
    r.x += (rect.width - r.width) * (-rect.x / rect.width);
  } else {
    r.height = rect.width / aspect;
    r.y += (rect.height - r.height) * (-rect.y / rect.height);
  }
  return r;
}

// A failed measurement gives 0, which the wrapping code takes as a text that fits.
int TextWidth(TTF_Font* font, const std::string& s) {
  int w = 0, h = 0;
  if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

size_t NextCodePoint(const std::string& s, size_t i) {
  // Steps over at least one byte, then over UTF-8 continuation bytes. Called at the end of the
  // string it returns size() + 1, which is what ends the search loop in BreakWord.
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

// Splits a word wider than a line into pieces that fit (at least one character each).
void BreakWord(TTF_Font* font, std::string word, int maxWidth, std::vector<std::string>& lines, std::string& rest) {
  while (TextWidth(font, word) > maxWidth) {
    // Starts with one whole character even if that is already too wide, so that a piece is never
    // empty. With characters 10 wide and a limit of 25, a word of five is cut into 2, 2 and a rest
    // of 1.
    size_t cut = NextCodePoint(word, 0);
    for (size_t next = NextCodePoint(word, cut); next <= word.size(); next = NextCodePoint(word, next)) {
      if (TextWidth(font, word.substr(0, next)) > maxWidth) break;
      cut = next;
      if (next == word.size()) break;
    }
    // What is left is a single character wider than the line; cutting it off would leave an empty
    // rest, so it becomes the rest itself.
    if (cut >= word.size()) break;
    lines.push_back(word.substr(0, cut));
    word.erase(0, cut);
  }
  rest = std::move(word);
}

}  // namespace

std::vector<std::string> WrapText(TTF_Font* font, const std::string& text, int maxWidth) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The comparison includes the end on purpose: an empty text gives one empty line, and "a\n"
  // gives "a" and an empty line. The result therefore has at least one line, which TextTexture
  // relies on.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string para = text.substr(start, end - start);
    if (!para.empty() && para.back() == '\r') para.pop_back();
    start = end + 1;

    // A width of 0 or less means no wrapping. A paragraph that fits is kept as it is, with its
    // runs of spaces.
    if (maxWidth <= 0 || TextWidth(font, para) <= maxWidth) {
      lines.push_back(std::move(para));
      continue;
    }
    std::string line;
    size_t pos = 0;
    while (pos <= para.size()) {
      size_t sp = para.find(' ', pos);
      if (sp == std::string::npos) sp = para.size();
      std::string word = para.substr(pos, sp - pos);
      pos = sp + 1;
      // An empty word comes from a leading, trailing or doubled space, so spaces collapse in a
      // paragraph that has to be wrapped.
      if (word.empty()) continue;
      const std::string candidate = line.empty() ? word : line + " " + word;
      if (TextWidth(font, candidate) <= maxWidth) {
        line = candidate;
        continue;
      }
      if (!line.empty()) lines.push_back(std::move(line));
      // Also called for a word that fits: then no piece is pushed and the word simply becomes the
      // new line. Otherwise the rest becomes the line, so that following words can still join it.
      BreakWord(font, std::move(word), maxWidth, lines, line);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

Renderer::Renderer(SDL_Renderer* renderer, FontCache& fonts, Use use)
    : m_Renderer(renderer), m_Fonts(fonts), m_Use(use) {
  if (m_Use == Use::Window) SDL_AddEventWatch(OnRenderEvent, this);
}

Renderer::~Renderer() {
  if (m_Use == Use::Window) SDL_DelEventWatch(OnRenderEvent, this);
  DropTextures();
}

void Renderer::Render(const engine::SceneManager& scenes) {
  if (m_DeviceLost) {
    // Every texture went with the device: they are made again (the art drawn again) as drawn.
    DropTextures();
    m_DeviceLost = false;
  }
  ++m_Frame;
  if (const engine::Scene* active = scenes.activeScene();
      active != m_Scene || (active && active->name() != m_SceneName)) {
    m_Scene = active;
    m_SceneName = active ? active->name() : std::string();
    m_SceneFrame = m_Frame;
  }
  const bool keeps = KeepsFrames();  // also decides the scale drawn at
  RescaleTextures();
  const std::vector<engine::Scene*> loaded = scenes.loadedScenes();
  const Affine2 root = Affine2::Scale({m_Scale, m_Scale});
  auto walk = [&](Pass pass, Clip clip) {
    std::uint64_t sceneKey = 0;
    for (const engine::Scene* scene : loaded) {
      ++sceneKey;
      std::uint64_t index = 0;
      for (const auto& object : scene->roots()) Walk(*object, root, 1.0f, clip, pass, sceneKey << 32 | index++);
    }
  };
  const SDL_Rect whole = Frame();

  if (!keeps) {
    m_Damage = {whole};
    m_CurrentClip = {};
    SDL_RenderSetClipRect(m_Renderer, nullptr);
    SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_Renderer);
    walk(Pass::Draw, Clip{});
    SetClip({});
    EvictIdle(scenes);
    return;
  }

  m_LastItems.swap(m_Items);
  m_Items.clear();
  m_Order.clear();
  m_Previous = nullptr;
  walk(Pass::Collect, Clip{});
  HideCovered();
  m_Damage = m_CanvasValid ? Damage() : std::vector<SDL_Rect>{whole};

  SDL_SetRenderTarget(m_Renderer, m_Canvas);
  m_CurrentClip = {};
  SDL_RenderSetClipRect(m_Renderer, nullptr);
  m_Culling = true;
  for (const SDL_Rect& r : m_Damage) {
    const Clip clip{true, r};
    SetClip(clip);
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
    SDL_RenderFillRect(m_Renderer, &r);
    walk(Pass::Draw, clip);
  }
  m_Culling = false;
  m_CanvasValid = true;
  SDL_SetRenderTarget(m_Renderer, nullptr);
  m_CurrentClip = {};
  SDL_RenderSetClipRect(m_Renderer, nullptr);
  SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
  SDL_RenderClear(m_Renderer);
  // Onto the letterboxed canvas: about one pixel for one where the frame was drawn at the window's size.
  SDL_RenderCopy(m_Renderer, m_Canvas, nullptr, nullptr);
  EvictIdle(scenes);
}

void Renderer::DrawAt(float scale) {
  const Vec2 canvas = CanvasSize();
  m_Scale = scale;
  m_FrameW = OutputPixels(canvas.x, scale);
  m_FrameH = OutputPixels(canvas.y, scale);
  m_FrameTop = canvas.y * scale;
}

bool Renderer::KeepsFrames() {
  DrawAt(1);
  if (m_Use != Use::Window || m_NoCanvas) return false;
  // The window shows the canvas at SDL's logical scale; where that is below one, a frame drawn at
  // the canvas's size would be mostly thrown away when shown, and would hold a canvas-sized texture.
  float sx = 1, sy = 1;
  SDL_RenderGetScale(m_Renderer, &sx, &sy);
  const float scale = std::min({1.0f, sx, sy});
  DrawAt(scale > 0.05f ? scale : 1.0f);
  if (m_Canvas && m_CanvasW == m_FrameW && m_CanvasH == m_FrameH) return true;
  if (m_Canvas) SDL_DestroyTexture(m_Canvas);  // the layout changed the canvas's shape, or the window its size
  m_Canvas = nullptr;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(m_Renderer, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE)) {
    m_Canvas = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, m_FrameW, m_FrameH);
  }
  m_CanvasW = m_FrameW;
  m_CanvasH = m_FrameH;
  if (!m_Canvas) {
    engine::Log::Debug(std::string("Drawing every frame whole: no canvas texture (") + SDL_GetError() + ")");
    m_NoCanvas = true;
    DrawAt(1);
    return false;
  }
  SDL_SetTextureBlendMode(m_Canvas, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(m_Canvas, SDL_ScaleModeLinear);
  m_CanvasValid = false;
  return true;
}

// Items drawn under an opaque one that covers them are not drawn at all (nor their art uploaded):
// the table's felt lies over the screens' felt, each a canvas-sized picture.
void Renderer::HideCovered() {
  std::vector<SDL_Rect> covers;
  for (auto it = m_Order.rbegin(); it != m_Order.rend(); ++it) {
    Item& item = m_Items[*it];
    item.hidden = std::any_of(covers.begin(), covers.end(), [&](const SDL_Rect& c) { return Contains(c, item.box); });
    // Small covers hide little and each costs a test per item.
    if (!item.hidden && item.cover.w * item.cover.h >= 64 * 64) covers.push_back(item.cover);
  }
}

void Renderer::Invalidate() { m_CanvasValid = false; }

int SDLCALL Renderer::OnRenderEvent(void* self, SDL_Event* event) {
  auto* renderer = static_cast<Renderer*>(self);
  if (event->type == SDL_RENDER_TARGETS_RESET) renderer->m_CanvasValid = false;
  if (event->type == SDL_RENDER_DEVICE_RESET) renderer->m_DeviceLost = true;
  return 1;
}

void Renderer::DropTextures() {
  for (auto& [key, e] : m_Sprites) SDL_DestroyTexture(e.texture);
  m_Sprites.clear();
  for (auto& [key, e] : m_Texts) {
    if (e.texture) SDL_DestroyTexture(e.texture);
  }
  m_Texts.clear();
  if (m_Canvas) SDL_DestroyTexture(m_Canvas);
  m_Canvas = nullptr;
  m_CanvasValid = false;
}

// The canvas rectangles to draw again: where an item appeared, went, or changed place or look (both
// where it was and where it is), merged where they touch; everything when that is most of it.
std::vector<SDL_Rect> Renderer::Damage() const {
  std::vector<SDL_Rect> rects;
  auto add = [&rects](const SDL_Rect& r) {
    if (r.w > 0 && r.h > 0) rects.push_back(r);
  };
  // What stays covered changes nothing seen (what covers or uncovers it brings its own damage).
  for (const auto& [component, item] : m_Items) {
    auto was = m_LastItems.find(component);
    if (was == m_LastItems.end()) {
      if (!item.hidden) add(item.box);
    } else if (was->second.digest != item.digest && !(item.hidden && was->second.hidden)) {
      add(was->second.box);
      add(item.box);
    }
  }
  for (const auto& [component, item] : m_LastItems) {
    if (!item.hidden && !m_Items.contains(component)) add(item.box);
  }
  // Rectangles closer than this are drawn as one: each costs a walk of the scene.
  constexpr int kNear = 24;
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < rects.size() && !merged; ++i) {
      const SDL_Rect grown{rects[i].x - kNear, rects[i].y - kNear, rects[i].w + 2 * kNear, rects[i].h + 2 * kNear};
      for (size_t j = i + 1; j < rects.size(); ++j) {
        if (!SDL_HasIntersection(&grown, &rects[j])) continue;
        SDL_UnionRect(&rects[i], &rects[j], &rects[i]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
        break;
      }
    }
  }
  const SDL_Rect whole = Frame();
  long long area = 0;
  for (const SDL_Rect& r : rects) area += static_cast<long long>(r.w) * r.h;
  if (rects.size() > kMaxDamageRects || area * 10 > static_cast<long long>(whole.w) * whole.h * 6) return {whole};
  return rects;
}

// Where an item lands on the canvas (y down), inside the clip: whole pixels, one more on each side
// for the filtering at fractional edges.
SDL_Rect Renderer::ScreenBox(const Affine2& world, const Rect& r, const Clip& clip) const {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (Vec2 corner : {Vec2{r.x, r.y}, Vec2{r.xMax(), r.y}, Vec2{r.x, r.yMax()}, Vec2{r.xMax(), r.yMax()}}) {
    const SDL_FPoint p = Screen(world.Apply(corner));
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  SDL_Rect box{static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1, 0, 0};
  box.w = static_cast<int>(std::ceil(x1)) + 1 - box.x;
  box.h = static_cast<int>(std::ceil(y1)) + 1 - box.y;
  const SDL_Rect whole = Frame();
  SDL_Rect out{};
  if (!SDL_IntersectRect(&box, clip.active ? &clip.rect : &whole, &out) || !SDL_IntersectRect(&out, &whole, &out)) {
    return {};
  }
  return out;
}

Renderer::Item& Renderer::Collect(const engine::Component& component, const Rect& box, const Affine2& world,
                                  float alpha, const Clip& clip, std::uint64_t order,
                                  const std::function<void(Digest&)>& look) {
  Digest d;
  d.Add(&component);
  d.Add(m_Previous);
  d.Add(order);
  d.Add(world.a), d.Add(world.b), d.Add(world.c), d.Add(world.d), d.Add(world.tx), d.Add(world.ty);
  d.Add(box);
  d.Add(alpha);
  d.Add(clip.active);
  if (clip.active) d.Add(clip.rect.x), d.Add(clip.rect.y), d.Add(clip.rect.w), d.Add(clip.rect.h);
  look(d);
  Item& item = m_Items[&component];
  item = {ScreenBox(world, box, clip), d.value()};
  m_Order.push_back(&component);
  m_Previous = &component;
  return item;
}

SDL_Rect Renderer::Cover(const engine::Image& image, const Rect& rect, const Affine2& world, float alpha,
                         const Clip& clip) const {
  const engine::SpriteData* data = image.sprite.data();
  const bool opaque = ToSdl(image.color, alpha).a == 255 && (!data || data->opaque);
  const bool whole = image.type == engine::Image::Type::Simple || image.type == engine::Image::Type::Sliced;
  if (!opaque || !whole || !IsUpright(world)) return {};
  Rect dst = rect;
  if (image.preserveAspect && data && image.type != engine::Image::Type::Sliced) {
    dst = FitAspect(rect, static_cast<float>(data->width), static_cast<float>(data->height));
  }
  const SDL_FPoint a = Screen(world.Apply({dst.x, dst.y})), b = Screen(world.Apply({dst.xMax(), dst.yMax()}));
  SDL_Rect inner = InnerPixels(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
  if (image.type == engine::Image::Type::Sliced) {
    // The pieces' shared edges may move half a pixel onto whole pixels.
    inner = {inner.x + 1, inner.y + 1, std::max(0, inner.w - 2), std::max(0, inner.h - 2)};
  }
  if (clip.active && !SDL_IntersectRect(&inner, &clip.rect, &inner)) return {};
  return inner;
}

void Renderer::Walk(const engine::SceneObject& object, const Affine2& parentWorld, float alpha, Clip clip, Pass pass,
                    std::uint64_t order) {
  if (!object.activeSelf()) return;
  for (const auto* group : object.GetComponents<engine::CanvasGroup>()) {
    if (group->enabled()) alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
  }
  if (alpha <= 0) return;
  const Affine2 world = parentWorld * LocalMatrix(object);
  const Rect rect = object.rect();

  const engine::Mask* mask = object.GetComponent<engine::Mask>();
  if (mask && !mask->enabled()) mask = nullptr;

  if (pass == Pass::Draw) SetClip(clip);
  if (!mask || mask->showMaskGraphic) {
    for (const auto& component : object.components()) {
      const auto* image = dynamic_cast<const engine::Image*>(component.get());
      const auto* text = image ? nullptr : dynamic_cast<const engine::Text*>(component.get());
      if (!(image && image->enabled()) && !(text && text->enabled())) continue;
      if (pass == Pass::Collect) {
        if (image) CollectImage(*image, rect, world, alpha, clip, order);
        else CollectText(*text, rect, world, alpha, clip, order);
        continue;
      }
      if (m_Culling) {
        // Only what reaches the rectangle being drawn again.
        auto it = m_Items.find(component.get());
        if (it == m_Items.end() || it->second.hidden || !SDL_HasIntersection(&it->second.box, &clip.rect)) continue;
      }
      if (image) DrawImage(*image, rect, world, alpha);
      else DrawText(*text, rect, world, alpha);
    }
  }

  if (mask) {
    // The clip is the screen-aligned bounds of the mask's rectangle, inside any outer clip.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec2 corner : {Vec2{rect.x, rect.y}, Vec2{rect.xMax(), rect.y}, Vec2{rect.x, rect.yMax()},
                        Vec2{rect.xMax(), rect.yMax()}}) {
      const SDL_FPoint p = Screen(world.Apply(corner));
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    SDL_Rect own{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
    own.w = static_cast<int>(std::ceil(x1)) - own.x;
    own.h = static_cast<int>(std::ceil(y1)) - own.y;
    if (clip.active) {
      SDL_Rect both;
      // SDL treats an empty clip as no clip at all: nothing inside an empty mask is drawn.
      if (!SDL_IntersectRect(&clip.rect, &own, &both)) return;
      clip.rect = both;
    } else {
      if (own.w <= 0 || own.h <= 0) return;
      clip = {true, own};
    }
  }

  std::uint64_t index = 0;
  for (const auto& child : object.children()) {
    // Where it is in the drawing order: moving a branch among its siblings changes what covers what.
    Walk(*child, world, alpha, clip, pass, (order ^ (order >> 29)) * 0x9E3779B97F4A7C15ull + ++index);
  }
}

// Skips the SDL call when the clip is already in force. The rectangles are compared only when both
// clips are active, as the rectangle of an inactive clip has no meaning.
void Renderer::SetClip(const Clip& clip) {
  if (clip.active == m_CurrentClip.active &&
      (!clip.active || SDL_RectEquals(&clip.rect, &m_CurrentClip.rect))) {
    return;
  }
  m_CurrentClip = clip;
  SDL_RenderSetClipRect(m_Renderer, clip.active ? &clip.rect : nullptr);
}

// ---- images

void Renderer::DrawImage(const engine::Image& image, const Rect& rect, const Affine2& world, float alpha) {
  const SDL_Color color = ToSdl(image.color, alpha);
  if (color.a == 0 || rect.width <= 0 || rect.height <= 0) return;
  const engine::SpriteData* data = image.sprite.data();
  const SpriteEntry* entry = data ? &SpriteTexture(image.sprite) : nullptr;
  SDL_Texture* texture = entry ? entry->texture : nullptr;
  if (data && !texture) return;
  const int tw = entry ? entry->width : 1, th = entry ? entry->height : 1;

  Rect dst = rect;
  if (image.preserveAspect && data && image.type != engine::Image::Type::Sliced) {
    dst = FitAspect(rect, static_cast<float>(data->width), static_cast<float>(data->height));
  }

  switch (image.type) {
    case engine::Image::Type::Sliced:
      if (data && entry->scale == 1 && (data->border[0] || data->border[1] || data->border[2] || data->border[3])) {
        DrawSliced(texture, *data, dst, world, color);
        return;
      }
      break;
    case engine::Image::Type::Filled:
      DrawFilled(texture, tw, th, image, dst, world, color);
      return;
    case engine::Image::Type::Simple:
      break;
  }
  DrawPatch(texture, tw, th, {0, 0, static_cast<float>(tw), static_cast<float>(th)}, dst, world, color);
}

void Renderer::CollectImage(const engine::Image& image, const Rect& rect, const Affine2& world, float alpha,
                            const Clip& clip, std::uint64_t order) {
  if (ToSdl(image.color, alpha).a == 0 || rect.width <= 0 || rect.height <= 0) return;  // draws nothing
  Collect(image, rect, world, alpha, clip, order, [&image](Digest& d) { AddLook(d, image); }).cover =
      Cover(image, rect, world, alpha, clip);
}

void Renderer::DrawPatch(SDL_Texture* texture, int texW, int texH, Source src, const Rect& dst, const Affine2& world,
                         SDL_Color color) {
  if (dst.width <= 0 || dst.height <= 0 || src.w <= 0 || src.h <= 0) return;
  const bool wholeSource = IsWhole(src.x) && IsWhole(src.y) && IsWhole(src.w) && IsWhole(src.h);
  if (IsUpright(world) && (!texture || wholeSource)) {
    const SDL_FPoint lowLeft = Screen(world.Apply({dst.x, dst.y}));
    const SDL_FPoint upRight = Screen(world.Apply({dst.xMax(), dst.yMax()}));
    SDL_FRect out{lowLeft.x, upRight.y, upRight.x - lowLeft.x, lowLeft.y - upRight.y};
    if (!texture) {
      SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(m_Renderer, color.r, color.g, color.b, color.a);
      SDL_RenderFillRectF(m_Renderer, &out);
      return;
    }
    const SDL_Rect in{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
                      static_cast<int>(std::lround(src.w)), static_cast<int>(std::lround(src.h))};
    if (std::abs(out.w - src.w) < 1e-3f && std::abs(out.h - src.h) < 1e-3f) {
      // Drawn at its own size (texts mostly): on whole pixels, so filtering does not blur it.
      out.x = std::round(out.x);
      out.y = std::round(out.y);
    }
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopyF(m_Renderer, texture, &in, &out);
    return;
  }
  if (texture && wholeSource && IsTurnedUpright(world)) {
    // Turned without shear or mirroring: the rotating copy filters (also in software), where
    // triangles would be sampled nearest-neighbour.
    const float sx = std::sqrt(world.a * world.a + world.b * world.b);
    const float sy = std::sqrt(world.c * world.c + world.d * world.d);
    const SDL_FPoint mid = Screen(world.Apply(dst.center()));
    const SDL_FRect out{mid.x - dst.width * sx / 2, mid.y - dst.height * sy / 2, dst.width * sx, dst.height * sy};
    const SDL_Rect in{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
                      static_cast<int>(std::lround(src.w)), static_cast<int>(std::lround(src.h))};
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    // SDL turns clockwise on a y-down screen; the canvas turns counter-clockwise with y up.
    SDL_RenderCopyExF(m_Renderer, texture, &in, &out, -world.RotationDegrees(), nullptr, SDL_FLIP_NONE);
    return;
  }
  // Sheared, mirrored or a fractional piece: two textured triangles.
  const float u0 = src.x / texW, u1 = (src.x + src.w) / texW;
  const float v0 = src.y / texH, v1 = (src.y + src.h) / texH;  // v0 is the top edge, at dst.yMax()
  const std::array<SDL_Vertex, 4> v{{
      {Screen(world.Apply({dst.x, dst.yMax()})), color, {u0, v0}},
      {Screen(world.Apply({dst.xMax(), dst.yMax()})), color, {u1, v0}},
      {Screen(world.Apply({dst.xMax(), dst.y})), color, {u1, v1}},
      {Screen(world.Apply({dst.x, dst.y})), color, {u0, v1}},
  }};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  if (texture) {
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  SDL_RenderGeometry(m_Renderer, texture, v.data(), 4, indices, 6);
}

void Renderer::DrawSliced(SDL_Texture* texture, const engine::SpriteData& s, const Rect& dst, const Affine2& world,
                          SDL_Color color) {
  // Borders: left, bottom, right, top in sprite pixels, drawn at one canvas pixel each; when the
  // rectangle is smaller than two borders they shrink together.
  float l = static_cast<float>(s.border[0]), b = static_cast<float>(s.border[1]);
  float r = static_cast<float>(s.border[2]), t = static_cast<float>(s.border[3]);
  const float kx = l + r > dst.width ? dst.width / (l + r) : 1.0f;
  const float ky = b + t > dst.height ? dst.height / (b + t) : 1.0f;
  const float W = static_cast<float>(s.width), H = static_cast<float>(s.height);
  const float sx[4] = {0, l, W - r, W};
  const float sy[4] = {0, t, H - b, H};  // from the top row down
  float lx[4] = {dst.x, dst.x + l * kx, dst.xMax() - r * kx, dst.xMax()};
  float ly[4] = {dst.yMax(), dst.yMax() - t * ky, dst.y + b * ky, dst.y};  // canvas, from the top down
  if (IsUpright(world) && (std::abs(world.a - 1) > 1e-4f || std::abs(world.d - 1) > 1e-4f)) {
    // Under a scaled parent the pieces' edges fall between pixels, and each piece rounding its
    // own would leave a seam or a doubled line: the shared edges go on whole pixels first.
    for (int i = 0; i < 4; ++i) {
      const float x = world.a * lx[i] + world.tx, y = world.d * ly[i] + world.ty;
      lx[i] += (std::round(x) - x) / world.a;
      ly[i] += (std::round(y) - y) / world.d;
    }
  }
  if (IsUpright(world)) {
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 3; ++col) {
        const Source src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
        const Rect part{lx[col], ly[row + 1], lx[col + 1] - lx[col], ly[row] - ly[row + 1]};
        DrawPatch(texture, s.width, s.height, src, part, world, color);
      }
    }
    return;
  }
  // Turned: one mesh of 4x4 shared corners, so the pieces meet without seams.
  std::array<SDL_Vertex, 16> v{};
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      v[row * 4 + col] = {Screen(world.Apply({lx[col], ly[row]})), color, {sx[col] / W, sy[row] / H}};
    }
  }
  std::array<int, 54> indices{};
  size_t n = 0;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const int a = row * 4 + col, b = a + 1, c = a + 5, d = a + 4;
      for (int i : {a, b, c, a, c, d}) indices[n++] = i;
    }
  }
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_RenderGeometry(m_Renderer, texture, v.data(), static_cast<int>(v.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

void Renderer::DrawFilled(SDL_Texture* texture, int tw, int th, const engine::Image& image, const Rect& dst,
                          const Affine2& world, SDL_Color color) {
  const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (amount <= 0) return;
  const float W = static_cast<float>(tw), H = static_cast<float>(th);
  Source src{0, 0, W, H};
  Rect part = dst;
  switch (image.fillMethod) {
    case engine::Image::FillMethod::Horizontal:
      // Rectangle and source are cut by the same fraction, so the picture is uncovered and not
      // squeezed. At 0.25 a bar 200 wide shows 50, and from origin 1 it starts 150 along. A source
      // 10 wide is then cut to 2.5, which sends a textured bar to the triangles in DrawPatch.
      part.width = dst.width * amount;
      src.w = W * amount;
      if (image.fillOrigin == 1) {
        part.x = dst.xMax() - part.width;
        src.x = W - src.w;
      }
      break;
    case engine::Image::FillMethod::Vertical:
      part.height = dst.height * amount;
      src.h = H * amount;
      if (image.fillOrigin == 1) {
        part.y = dst.yMax() - part.height;  // from the top: the top rows of the picture
      } else {
        src.y = H - src.h;  // from the bottom: the bottom rows
      }
      break;
    case engine::Image::FillMethod::Radial360:
      // A full circle covers the whole rectangle, so it goes out as an ordinary patch and
      // DrawRadial sees only partial amounts.
      if (amount < 1) {
        DrawRadial(texture, image, dst, world, color);
        return;
      }
      break;
  }
  DrawPatch(texture, tw, th, src, part, world, color);
}

void Renderer::DrawRadial(SDL_Texture* texture, const engine::Image& image, const Rect& dst,
                          const Affine2& world, SDL_Color color) {
  // In the rectangle's unit square (-1..1 both ways) a ray at angle a meets the edge at
  // (cos a, sin a) / max(|cos a|, |sin a|); between corners the edge is straight, so the fan
  // needs only the start, the corners passed and the end.
  static constexpr float kOriginAngle[4] = {-90, 0, 90, 180};  // bottom, right, top, left
  const float start = kOriginAngle[std::clamp(image.fillOrigin, 0, 3)];
  const float sweep = 360.0f * std::clamp(image.fillAmount, 0.0f, 1.0f) * (image.fillClockwise ? -1.0f : 1.0f);
  std::vector<float> angles{start};
  const float dir = sweep < 0 ? -1.0f : 1.0f;
  for (float corner = 45; corner < 360; corner += 90) {
    // Corners strictly between start and end along the sweep.
    const float rel = std::fmod((corner - start) * dir + 720, 360.0f);
    if (rel > 0 && rel < std::abs(sweep)) angles.push_back(start + dir * rel);
  }
  std::sort(angles.begin() + 1, angles.end(), [dir](float a, float b) { return a * dir < b * dir; });
  angles.push_back(start + sweep);

  const Vec2 c = dst.center();
  auto vertex = [&](Vec2 unit) {
    const Vec2 local{c.x + unit.x * dst.width / 2, c.y + unit.y * dst.height / 2};
    const float u = (unit.x + 1) / 2, v = 1 - (unit.y + 1) / 2;
    return SDL_Vertex{Screen(world.Apply(local)), color, {u, v}};
  };
  std::vector<SDL_Vertex> verts{vertex({0, 0})};
  for (float a : angles) {
    const float rad = a * kPi / 180;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const float m = std::max(std::abs(cs), std::abs(sn));
    verts.push_back(vertex({cs / m, sn / m}));
  }
  std::vector<int> indices;
  for (int i = 1; i + 1 < static_cast<int>(verts.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
  if (texture) {
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  SDL_RenderGeometry(m_Renderer, texture, verts.data(), static_cast<int>(verts.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

namespace {

// The picture at fewer pixels, each the mean of the pixels it covers (weighted by their alpha, so
// clear pixels lend an edge no colour).
std::vector<std::uint32_t> Reduced(const std::vector<std::uint32_t>& pixels, int w, int h, int rw, int rh) {
  std::vector<std::uint32_t> out(static_cast<size_t>(rw) * rh);
  for (int y = 0; y < rh; ++y) {
    const int y0 = static_cast<int>(static_cast<long long>(y) * h / rh);
    const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * h / rh));
    for (int x = 0; x < rw; ++x) {
      const int x0 = static_cast<int>(static_cast<long long>(x) * w / rw);
      const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * w / rw));
      std::uint64_t a = 0, r = 0, g = 0, b = 0;
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) {
          const std::uint32_t p = pixels[static_cast<size_t>(sy) * w + sx];
          const std::uint32_t pa = p >> 24;
          a += pa;
          r += ((p >> 16) & 0xff) * pa, g += ((p >> 8) & 0xff) * pa, b += (p & 0xff) * pa;
        }
      }
      const std::uint64_t n = static_cast<std::uint64_t>(y1 - y0) * (x1 - x0);
      const auto mean = [a](std::uint64_t sum) { return a ? static_cast<std::uint32_t>((sum + a / 2) / a) : 0u; };
      out[static_cast<size_t>(y) * rw + x] =
          static_cast<std::uint32_t>((a + n / 2) / n) << 24 | mean(r) << 16 | mean(g) << 8 | mean(b);
    }
  }
  return out;
}

}  // namespace

float Renderer::TextureScale(const engine::SpriteData& data) const {
  const bool bordered = data.border[0] || data.border[1] || data.border[2] || data.border[3];
  if (m_Use != Use::Window || m_Scale > 0.9f || bordered || data.width * data.height < kReducedArea) return 1;
  return m_Scale;
}

const Renderer::SpriteEntry& Renderer::SpriteTexture(const engine::Sprite& sprite) {
  const engine::SpriteData* data = sprite.data();
  if (auto it = m_Sprites.find(data); it != m_Sprites.end()) {
    it->second.lastUsed = m_Frame;
    return it->second;
  }
  const bool hadPixels = sprite.HasPixels();
  const std::vector<std::uint32_t>& pixels = sprite.Pixels();
  SpriteEntry& entry = m_Sprites[data];
  entry = {sprite, nullptr, m_Frame, data->width, data->height, 1};
  std::vector<std::uint32_t> reduced;
  const bool whole = data->width > 0 && data->height > 0 && pixels.size() == static_cast<size_t>(data->width) * data->height;
  if (const float scale = whole ? TextureScale(*data) : 1; scale < 1) {
    entry.scale = scale;
    entry.width = std::max(1, static_cast<int>(std::ceil(data->width * entry.scale)));
    entry.height = std::max(1, static_cast<int>(std::ceil(data->height * entry.scale)));
    reduced = Reduced(pixels, data->width, data->height, entry.width, entry.height);
  }
  if (whole) {
    entry.texture = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, entry.width,
                                      entry.height);
  }
  if (!entry.texture) {
    engine::Log::Error("Cannot make a texture for sprite " + data->name + ": " +
                       (pixels.empty() ? std::string("no pixels") : SDL_GetError()));
  } else {
    SDL_UpdateTexture(entry.texture, nullptr, reduced.empty() ? pixels.data() : reduced.data(), entry.width * 4);
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    // Pixels drawn again just for this renderer go again too, whatever it keeps otherwise.
    if (m_Use == Use::Window || !hadPixels) sprite.ReleasePixels();
    m_Refilled = m_Refilled || !hadPixels;
  }
  return entry;
}

void Renderer::RescaleTextures() {
  if (m_Scale != m_LastScale) {
    m_LastScale = m_Scale;
    m_ScaleFrame = m_Frame;
  }
  if (m_Frame != m_ScaleFrame + kRescaleFrames) return;
  bool dropped = false;
  for (auto it = m_Sprites.begin(); it != m_Sprites.end();) {
    if (it->second.scale != 1 && it->second.scale != m_Scale) {
      SDL_DestroyTexture(it->second.texture);
      it = m_Sprites.erase(it);
      dropped = true;
    } else {
      ++it;
    }
  }
  if (dropped) m_CanvasValid = false;  // drawn whole again with the textures made anew
}

size_t Renderer::spriteTextureBytes() const {
  size_t bytes = 0;
  for (const auto& [data, entry] : m_Sprites) {
    if (entry.texture) bytes += static_cast<size_t>(entry.width) * entry.height * 4;
  }
  return bytes;
}

// ---- texts

void Renderer::DrawText(const engine::Text& text, const Rect& rect, const Affine2& world, float alpha) {
  if (text.text.empty()) return;
  const SDL_Color color = ToSdl(text.color, alpha);
  if (color.a == 0) return;
  const TextEntry& entry = TextTexture(text, rect);
  if (!entry.texture) return;
  const float w = static_cast<float>(entry.width), h = static_cast<float>(entry.height);
  DrawPatch(entry.texture, entry.width, entry.height, {0, 0, w, h}, TextRect(text, rect, entry), world,
            {255, 255, 255, color.a});
}

Rect Renderer::TextRect(const engine::Text& text, const Rect& rect, const TextEntry& entry) {
  const int anchor = static_cast<int>(text.alignment);
  const int col = anchor % 3, row = anchor / 3;  // row 0 upper, 1 middle, 2 lower
  const float w = static_cast<float>(entry.width), h = static_cast<float>(entry.height);
  const float x = col == 0 ? rect.x : col == 1 ? rect.x + (rect.width - w) / 2 : rect.xMax() - w;
  const float top = row == 0 ? rect.yMax() : row == 1 ? rect.center().y + h / 2 : rect.y + h;
  return {x, top - h, w, h};
}

void Renderer::CollectText(const engine::Text& text, const Rect& rect, const Affine2& world, float alpha,
                           const Clip& clip, std::uint64_t order) {
  if (text.text.empty() || ToSdl(text.color, alpha).a == 0) return;
  const TextEntry& entry = TextTexture(text, rect);
  if (!entry.texture) return;
  // The look covers the text's rectangle too (wrapping and fitting depend on it).
  Collect(text, TextRect(text, rect, entry), world, alpha, clip, order, [&text, &rect](Digest& d) {
    AddLook(d, text);
    d.Add(rect);
  });
}

const Renderer::TextEntry& Renderer::TextTexture(const engine::Text& text, const Rect& rect) {
  const int width = static_cast<int>(std::lround(rect.width));
  const int height = static_cast<int>(std::lround(rect.height));
  const SDL_Color c = ToSdl(text.color, 1);
  // Inputs that cannot affect the layout are stored as 0, so an unwrapped text without best fit
  // shares one texture between rectangles of different sizes. The opacity is left out for the same
  // reason.
  TextKey key{text.text,
              std::max(1, text.fontSize),
              text.bestFit ? std::max(1, text.minFontSize) : 0,
              text.fontStyle == engine::FontStyle::Bold,
              text.wrap,
              text.bestFit,
              static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b),
              text.wrap || text.bestFit ? width : 0,
              text.bestFit ? height : 0,
              static_cast<int>(text.alignment) % 3,
              static_cast<int>(std::lround(text.lineSpacing * 100))};
  if (auto it = m_Texts.find(key); it != m_Texts.end()) {
    it->second.lastUsed = m_Frame;
    return it->second;
  }

  // The entry is made before anything can fail. An early return then leaves it without a texture,
  // and later frames find it and draw nothing instead of repeating the work.
  TextEntry& entry = m_Texts[key];
  entry.lastUsed = m_Frame;
  const bool bold = key.bold;
  const float spacing = std::max(0.1f, text.lineSpacing);
  const int wrapWidth = text.wrap ? std::max(1, width) : 0;
  auto layout = [&](TTF_Font* font) { return WrapText(font, text.text, wrapWidth); };
  auto blockHeight = [&](TTF_Font* font, size_t lines) {
    // The gaps between lines scale with the spacing, and the last line adds its full height. With
    // a skip of 20, spacing 1.5, three lines and a font height of 24 that is 60 + 24 = 84.
    return static_cast<int>(std::ceil(TTF_FontLineSkip(font) * spacing * (lines - 1))) + TTF_FontHeight(font);
  };
  auto fits = [&](int size) {
    TTF_Font* font = m_Fonts.Get(size, bold);
    // A font that cannot be opened counts as fitting, which ends the shrinking; the null test
    // after the search then returns the empty entry.
    if (!font) return true;
    const auto lines = layout(font);
    if (blockHeight(font, lines.size()) > height) return false;
    return std::all_of(lines.begin(), lines.end(), [&](const std::string& l) { return TextWidth(font, l) <= width; });
  };

  int size = key.size;
  // The requested size is tried first, so the search runs only for a text that is too big.
  if (text.bestFit && key.minSize < size && !fits(size)) {
    int lo = key.minSize, hi = size - 1;  // the largest size that fits, or the minimum
    while (lo < hi) {
      // Rounds up, because lo = mid would make no progress otherwise: with lo 10 and hi 11,
      // rounding down would test 10 forever.
      const int mid = (lo + hi + 1) / 2;
      if (fits(mid)) lo = mid;
      else hi = mid - 1;
    }
    // The search takes it that sizes below a fitting one fit too. If none fits, this is the
    // minimum size, and the text overflows.
    size = lo;
  }
  TTF_Font* font = m_Fonts.Get(size, bold);
  if (!font) return entry;

  const std::vector<std::string> lines = layout(font);
  // Starts at 1 because a text of line breaks alone has width 0, and a surface needs at least one
  // column.
  int blockW = 1;
  for (const auto& l : lines) blockW = std::max(blockW, TextWidth(font, l));
  // A bound on the texture: text far beyond any screen is cut, never a huge allocation.
  blockW = std::min(blockW, 4096);
  const int blockH = std::min(blockHeight(font, lines.size()), 4096);
  SurfacePtr block(SDL_CreateRGBSurfaceWithFormat(0, blockW, blockH, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!block) return entry;
  // The empty pixels are transparent but already have the ink's colour. Linear filtering mixes the
  // colours of neighbouring pixels, and transparent black would put a dark rim on the glyphs.
  SDL_FillRect(block.get(), nullptr, SDL_MapRGBA(block->format, c.r, c.g, c.b, 0));

  const int align = key.align;
  const SDL_Color ink{c.r, c.g, c.b, 255};
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    SurfacePtr line(TTF_RenderUTF8_Blended(font, lines[i].c_str(), ink));
    if (!line) continue;
    SurfacePtr argb(SDL_ConvertSurfaceFormat(line.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) continue;
    const int x0 = align == 0 ? 0 : align == 1 ? (blockW - argb->w) / 2 : blockW - argb->w;
    const int y0 = static_cast<int>(std::lround(TTF_FontLineSkip(font) * spacing * static_cast<float>(i)));
    // Lines of one colour: the block keeps the larger coverage where lines overlap, so close
    // line spacing never darkens the glyph edges.
    for (int y = 0; y < argb->h; ++y) {
      const int by = y0 + y;
      // Lines can reach past the block once its size has been capped; writing those rows or
      // columns would go outside the surface's memory.
      if (by < 0 || by >= blockH) continue;
      const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                               static_cast<ptrdiff_t>(y) * argb->pitch);
      auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(block->pixels) +
                                                   static_cast<ptrdiff_t>(by) * block->pitch);
      for (int x = 0; x < argb->w; ++x) {
        const int bx = x0 + x;
        if (bx < 0 || bx >= blockW) continue;
        // In ARGB8888 the top byte is the alpha, which here is the glyph's coverage.
        if ((src[x] >> 24) > (dst[bx] >> 24)) dst[bx] = src[x];
      }
    }
  }
  entry.texture = SDL_CreateTextureFromSurface(m_Renderer, block.get());
  if (entry.texture) {
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    entry.width = blockW;
    entry.height = blockH;
  }
  return entry;
}

void Renderer::EvictIdle(const engine::SceneManager& scenes) {
  auto idle = [this](std::uint64_t lastUsed) { return lastUsed + kTextIdleFrames < m_Frame; };
  for (auto it = m_Texts.begin(); it != m_Texts.end();) {
    if (idle(it->second.lastUsed)) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = m_Texts.erase(it);
    } else {
      ++it;
    }
  }
  while (m_Texts.size() > kTextCacheCap) {
    auto oldest = std::min_element(m_Texts.begin(), m_Texts.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
    if (oldest->second.texture) SDL_DestroyTexture(oldest->second.texture);
    m_Texts.erase(oldest);
  }
  const bool settled = m_Frame == m_SceneFrame + kSceneSettleFrames;
  if (m_Use == Use::Window && settled) {
    // What the scene shows is textures by now; the start-up art it has not shown (covered, or for
    // other screens) and its own large pictures not shown yet (a jackpot's) let their pixels go
    // too and are drawn again if they show.
    scenes.persistentScene().engine().sprites().ReleasePixels(kReducedArea);
    GiveBackFreedMemory();
  }
  if (m_Use == Use::Window && m_Refilled) {
    // A group drawn again for one picture gave all of its pictures their pixels back: those that
    // are textures already let them go again.
    for (const auto& [data, entry] : m_Sprites) entry.keepAlive.ReleasePixels();
  }
  m_Refilled = false;
  for (auto it = m_Sprites.begin(); settled && it != m_Sprites.end();) {
    if (it->second.lastUsed < m_SceneFrame) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = m_Sprites.erase(it);
    } else {
      ++it;
    }
  }
}

void Renderer::GiveBackFreedMemory() {
#if defined(__GLIBC__)
  // The art freed lay in the heap between live blocks (pictures under the allocator's mmap
  // threshold): without this its pages stay resident though nothing uses them.
  malloc_trim(0);
#endif
}

// ---- offscreen and PNG

SurfacePtr RenderOffscreen(const engine::SceneManager& scenes, FontCache& fonts) {
  const Vec2 canvas = scenes.persistentScene().engine().canvasSize();
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(canvas.x), static_cast<int>(canvas.y), 32,
                                                    SDL_PIXELFORMAT_ARGB8888));
  if (!surface) {
    engine::Log::Error(std::string("Cannot make the offscreen surface: ") + SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface.get());
  if (!sdl) {
    engine::Log::Error(std::string("Cannot make the software renderer: ") + SDL_GetError());
    return nullptr;
  }
  {
    Renderer renderer(sdl, fonts, Renderer::Use::OneFrame);
    renderer.Render(scenes);
    SDL_RenderFlush(sdl);
  }
  SDL_DestroyRenderer(sdl);
  return surface;
}

namespace {

// libpng reports errors by longjmp: this frame holds nothing that needs unwinding.
bool WritePngRows(FILE* file, const SDL_Surface* rgba) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp returns 0 on the direct call and non-zero when a later libpng call fails and jumps
  // back, so errors from the lines below end in this branch too.
  if (!info || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, file);
  // Screenshots are taken often by checks; fast compression matters more than a smaller file.
  png_set_compression_level(png, 2);
  png_set_IHDR(png, info, static_cast<png_uint_32>(rgba->w), static_cast<png_uint_32>(rgba->h), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // RGBA32 is R, G, B, A bytes in memory: PNG's order.
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are addressed through the pitch, because SDL may pad them beyond width times four
    // bytes.
    png_write_row(png, static_cast<png_bytep>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool SavePng(SDL_Surface* surface, const std::string& path, std::string& error) {
  // A null surface, which RenderOffscreen returns on failure, becomes an error message here. The
  // conversion makes a new surface and leaves the caller's as it was.
  SurfacePtr rgba(surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
  if (!rgba) {
    error = "no picture to save";
    return false;
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = "cannot write " + path;
    return false;
  }
  bool ok = WritePngRows(file, rgba.get());
  // Closing writes out what is still buffered, so a full disk may show up only here and has to
  // count as a failure.
  if (std::fclose(file) != 0) ok = false;
  if (!ok) {
    error = "cannot write the PNG " + path;
    // Removes the partial file, so that a failed save does not leave a broken picture behind.
    std::remove(path.c_str());
  }
  return ok;
}

}  // namespace app
