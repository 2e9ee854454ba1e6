#pragma once
// A 64-bit digest of everything the scene renderer reads: which objects are drawn, in which order,
// where, and how each image and text looks. Two frames with the same digest draw the same picture,
// so a window redraws only when the digest moves (or the window itself asks: input, resize,
// expose). Walking the tree costs a small part of drawing it.
//
// Keep it in step with Renderer: a new look drawn there needs its inputs mixed in here.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/SceneManager.h"
#include "engine/components/Graphic.h"

namespace app {

// A 64-bit digest of words fed in order.
class Digest {
 public:
  void Add(std::uint64_t v) {
    // One multiply-xorshift round per word: order-sensitive and cheap.
    m_State = (m_State ^ v) * 0x9E3779B97F4A7C15ull;
    m_State ^= m_State >> 29;
  }
  void Add(const void* p) { Add(reinterpret_cast<std::uintptr_t>(p)); }
  void Add(float v) { Add(std::uint64_t{std::bit_cast<std::uint32_t>(v)}); }
  void Add(bool v) { Add(std::uint64_t{v}); }
  void Add(int v) { Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }
  void Add(engine::Vec2 v) { Add(v.x), Add(v.y); }
  void Add(engine::Vec3 v) { Add(v.x), Add(v.y), Add(v.z); }
  void Add(const engine::Color& c) { Add(c.r), Add(c.g), Add(c.b), Add(c.a); }
  void Add(const engine::Rect& r) { Add(r.x), Add(r.y), Add(r.width), Add(r.height); }
  void Add(std::string_view s) {
    Add(std::uint64_t{s.size()});
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < s.size(); i += 8) {
      const std::size_t n = std::min<std::size_t>(8, s.size() - i);
      word = 0;
      std::memcpy(&word, s.data() + i, n);
      Add(word);
    }
  }
  std::uint64_t value() const { return m_State; }

 private:
  std::uint64_t m_State = 0x243F6A8885A308D3ull;
};

// How an image or a text looks (not where): the renderer's inputs besides the placement.
void AddLook(Digest& d, const engine::Image& image);
void AddLook(Digest& d, const engine::Text& text);

std::uint64_t FrameSignature(const engine::SceneManager& scenes);

}  // namespace app
