#pragma once
// Sprites are handles to pieces of procedural art: RGBA pixels drawn by code. Two handles are
// equal when they name the same picture, so tests can ask "is this the spade ace" without pixels.
//
// Most art is drawn in groups (one drawing function makes many pictures). A group's pixels can be
// released once they live elsewhere (a texture) and are drawn again from the same function when
// asked for; a group drawn on first use is freed whole once nothing holds a picture of it.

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
  std::vector<std::uint32_t> pixels;  // row-major from the top row, 0xAARRGGBB; empty once released
  // Nine-slice borders in pixels (left, bottom, right, top); zero for a plain stretch.
  int border[4] = {0, 0, 0, 0};
  // Light and colourless on average: art drawn to be tinted by the image's colour. Worked out
  // when the picture enters the library, so it holds after the pixels are released.
  bool tintable = false;
  // Every pixel fully opaque: what it covers cannot show through (worked out on entry too).
  bool opaque = false;
};

class SpriteGroup;

class Sprite {
 public:
  Sprite() = default;
  // A picture of its own: its pixels are kept for as long as it lives.
  explicit Sprite(std::shared_ptr<const SpriteData> data) : m_Data(std::move(data)) {}

  explicit operator bool() const { return m_Data != nullptr; }
  bool operator==(const Sprite& o) const { return m_Data == o.m_Data; }
  const std::string& name() const;
  const SpriteData* data() const { return m_Data.get(); }

  // The pixels, drawn again first if they were released (its whole group at once). Main thread.
  const std::vector<std::uint32_t>& Pixels() const;
  bool HasPixels() const { return m_Data && !m_Data->pixels.empty(); }
  // Frees the pixels of a picture that can be drawn again; a picture of its own keeps them.
  // For a caller that holds them elsewhere now, such as a texture. Main thread.
  void ReleasePixels() const;

 private:
  friend class SpriteGroup;
  Sprite(std::shared_ptr<const SpriteData> data, SpriteGroup* group) : m_Data(std::move(data)), m_Group(group) {}

  std::shared_ptr<const SpriteData> m_Data;  // for a group's picture, shares the group's ownership
  SpriteGroup* m_Group = nullptr;            // alive while m_Data is
};

// Every sprite by name.
class SpriteLibrary {
 public:
  using DrawGroup = std::function<std::vector<SpriteData>()>;
  using DrawOne = std::function<SpriteData(const std::string& name)>;

  // A picture kept whole for the run.
  Sprite Add(SpriteData data);
  // Pictures `draw` made just now, kept for the run; `draw` makes them again after a release.
  void AddDrawn(std::vector<SpriteData> drawn, DrawGroup draw);
  // Pictures known by name and size only (`shapes` hold no pixels): `draw` makes the pixels of
  // one when they are first asked for, and again after a release. Such art is never tintable.
  void AddOnDemand(std::vector<SpriteData> shapes, DrawOne draw);
  // A group drawn on first use: the first Get or Has of a name beginning with one of `prefixes`
  // draws it. The library holds it until ReleaseGroups; after that it lives while anything holds
  // one of its pictures and is drawn again at the next look-up once nothing does.
  void AddGroup(std::vector<std::string> prefixes, DrawGroup draw);
  // Lets go of the groups drawn on first use (a new scene is up: what it shows holds its art).
  void ReleaseGroups();
  // Frees the pixels of the pictures kept for the run that can be drawn again (what is shown lives
  // as textures; the rest is drawn again when first shown), and of the pictures of at least
  // `largeArea` pixels in groups drawn on first use (their small ones, shown any moment, stay until
  // their scene lets go of them). Pictures of their own keep theirs. Main thread.
  void ReleasePixels(int largeArea) const;
  // A null sprite when there is none of that name.
  Sprite Get(const std::string& name) const;
  bool Has(const std::string& name) const;
  // The pictures there now (groups not drawn, or freed, are not counted).
  size_t size() const;

 private:
  struct Group {
    std::vector<std::string> prefixes;
    DrawGroup draw;
    std::weak_ptr<SpriteGroup> drawn;
    std::shared_ptr<SpriteGroup> held;  // from its drawing until ReleaseGroups
    bool drawing = false;               // a group that looks itself up while drawn finds nothing
  };

  void Keep(const std::shared_ptr<SpriteGroup>& group);

  std::map<std::string, Sprite> m_Sprites;  // kept for the run (a group's handles hold the group)
  // Mutable: looking a sprite up may draw its group.
  mutable std::vector<Group> m_Groups;
};

}  // namespace engine
