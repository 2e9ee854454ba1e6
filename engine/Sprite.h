#pragma once
// Sprites are handles to pieces of procedural art: RGBA pixels drawn at start-up. Two handles are
// equal when they name the same picture, so tests can ask "is this the spade ace" without pixels.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct SpriteData {
  std::string name;
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // row-major from the top row, 0xAARRGGBB
  // Nine-slice borders in pixels (left, bottom, right, top); zero for a plain stretch.
  int border[4] = {0, 0, 0, 0};
};

class Sprite {
 public:
  Sprite() = default;
  explicit Sprite(std::shared_ptr<const SpriteData> data) : m_Data(std::move(data)) {}

  explicit operator bool() const { return m_Data != nullptr; }
  bool operator==(const Sprite& o) const { return m_Data == o.m_Data; }
  const std::string& name() const;
  const SpriteData* data() const { return m_Data.get(); }

 private:
  std::shared_ptr<const SpriteData> m_Data;
};

// Every sprite by name; the art is added at start-up, or drawn on first use by group.
class SpriteLibrary {
 public:
  using DrawGroup = std::function<std::vector<SpriteData>()>;

  Sprite Add(SpriteData data);
  // A group drawn on first use: the first Get or Has of a name beginning with one of `prefixes`
  // draws it and adds its sprites, so a run that never shows them never holds their pixels.
  // Main thread only.
  void AddGroup(std::vector<std::string> prefixes, DrawGroup draw);
  // A null sprite when there is none of that name.
  Sprite Get(const std::string& name) const;
  bool Has(const std::string& name) const;
  // The sprites added so far (groups not yet drawn are not counted).
  size_t size() const { return m_Sprites.size(); }

 private:
  void DrawGroupOf(const std::string& name) const;

  // Mutable: looking a sprite up may draw its group.
  mutable std::map<std::string, Sprite> m_Sprites;
  mutable std::vector<std::pair<std::vector<std::string>, DrawGroup>> m_Groups;
};

}  // namespace engine
