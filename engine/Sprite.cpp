/*
 * Keeps pictures by name and hands out handles to them, letting their pixels be freed and drawn
 * again without the handles changing. SpriteLibrary looks a name up among the pictures kept for
 * the run first, then among groups that are drawn when a name with their prefix is asked for. A
 * drawn group becomes a SpriteGroup, which owns the picture data and the function that can make it
 * again. Sprite::Pixels is where freed pixels return: finding none, it has the group refill the
 * same SpriteData the handle points at.
 */
#include "engine/Sprite.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Log.h"

namespace engine {

namespace {

// Light neutral tones on average (every seventh pixel of the opaque ones is enough to tell).
bool LooksTintable(const std::vector<std::uint32_t>& pixels) {
  // Takes pixels 0, 7, 14 and so on, skipping those with alpha below 128. A light grey 0xffe0e0e0
  // has lightness 0.88 and chroma 0 and passes; pure yellow has lightness 0.67 but chroma 1 and
  // fails. With nothing counted the result is false, and the division is never reached.
  double lightness = 0, chroma = 0;
  size_t counted = 0;
  for (size_t i = 0; i < pixels.size(); i += 7) {
    const std::uint32_t p = pixels[i];
    if ((p >> 24) < 128) continue;
    const double r = ((p >> 16) & 0xff) / 255.0, g = ((p >> 8) & 0xff) / 255.0, b = (p & 0xff) / 255.0;
    lightness += (r + g + b) / 3;
    chroma += std::max({r, g, b}) - std::min({r, g, b});
    ++counted;
  }
  return counted > 0 && lightness / counted > 0.6 && chroma / counted < 0.12;
}

bool AllOpaque(const std::vector<std::uint32_t>& pixels) {
  // Alpha is the top byte, so a value of at least 0xff000000 means alpha 255 whatever the colour.
  // The empty test is needed because all_of is true for an empty list.
  return !pixels.empty() && std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p >= 0xff000000u; });
}

// Pictures that enter without pixels get false for both flags, and Restore leaves the flags alone
// when pixels arrive later.
SpriteData Entered(SpriteData data) {
  data.tintable = LooksTintable(data.pixels);
  data.opaque = AllOpaque(data.pixels);
  return data;
}

}  // namespace

// The pictures of one drawing. Its sprites' handles share its ownership, so they never outlive it;
// the list is never resized, so the handles' addresses stay put.
class SpriteGroup {
 public:
  SpriteGroup(std::vector<SpriteData> drawn, SpriteLibrary::DrawGroup draw, SpriteLibrary::DrawOne drawOne = {})
      : m_Sprites(std::move(drawn)), m_Draw(std::move(draw)), m_DrawOne(std::move(drawOne)) {
    for (size_t i = 0; i < m_Sprites.size(); ++i) {
      m_Sprites[i] = Entered(std::move(m_Sprites[i]));
      m_ByName.emplace(m_Sprites[i].name, i);
    }
  }

  // Handles to all of them, sharing `self`.
  static std::vector<Sprite> Handles(const std::shared_ptr<SpriteGroup>& self) {
    std::vector<Sprite> out;
    // The pointer addresses one picture but counts as an owner of the whole group, so a single
    // handle keeps all the group's pictures alive. Find builds its handles from the same
    // addresses, which is what makes them compare equal to these.
    for (SpriteData& d : self->m_Sprites) out.push_back(Sprite(std::shared_ptr<const SpriteData>(self, &d), self.get()));
    return out;
  }
  static Sprite Find(const std::shared_ptr<SpriteGroup>& self, const std::string& name) {
    auto it = self->m_ByName.find(name);
    if (it == self->m_ByName.end()) return {};
    return Sprite(std::shared_ptr<const SpriteData>(self, &self->m_Sprites[it->second]), self.get());
  }
  size_t size() const { return m_Sprites.size(); }
  void ReleaseLarge(int area) {
    for (SpriteData& d : m_Sprites) {
      // Swapping with an empty temporary gives the memory back, where clear() would keep the
      // capacity. Name, size and flags stay.
      if (d.width * d.height >= area) std::vector<std::uint32_t>().swap(d.pixels);
    }
  }

  void Release(const SpriteData* data) {
    // The handle's pointer is const, so the element is found again by its offset in the list.
    // `data` must therefore point into this group.
    SpriteData& d = m_Sprites[static_cast<size_t>(data - m_Sprites.data())];
    std::vector<std::uint32_t>().swap(d.pixels);
  }

  // Draws `wanted` again. A group drawn as a whole gives every picture whose pixels were released
  // its pixels back: one drawing serves all of them (after a lost renderer every texture is made
  // again).
  void Refill(const SpriteData* wanted) {
    if (m_DrawOne) {
      Restore(m_DrawOne(wanted->name));
    } else if (m_Draw) {
      for (SpriteData& again : m_Draw()) Restore(std::move(again));
    }
  }

 private:
  void Restore(SpriteData again) {
    auto it = m_ByName.find(again.name);
    if (it == m_ByName.end()) return;
    SpriteData& d = m_Sprites[it->second];
    // Pixels that were not released stay as they are, so references to them remain good while the
    // rest of the group is refilled.
    if (!d.pixels.empty()) return;
    // Handles go on reporting the recorded size, so a 64 by 32 picture must come back with exactly
    // 2048 pixels. On a mismatch the pixels stay empty, and the next call to Pixels tries the
    // drawing again.
    if (again.width != d.width || again.height != d.height ||
        again.pixels.size() != static_cast<size_t>(d.width) * d.height) {
      Log::Error("Sprite " + d.name + " came out a different size when drawn again");
      return;
    }
    d.pixels = std::move(again.pixels);
  }

  std::vector<SpriteData> m_Sprites;
  std::unordered_map<std::string, size_t> m_ByName;
  SpriteLibrary::DrawGroup m_Draw;
  SpriteLibrary::DrawOne m_DrawOne;
};

const std::string& Sprite::name() const {
  static const std::string none;
  return m_Data ? m_Data->name : none;
}

const std::vector<std::uint32_t>& Sprite::Pixels() const {
  static const std::vector<std::uint32_t> none;
  if (!m_Data) return none;
  if (m_Data->pixels.empty() && m_Group) m_Group->Refill(m_Data.get());
  return m_Data->pixels;
}

void Sprite::ReleasePixels() const {
  if (m_Group) m_Group->Release(m_Data.get());
}

Sprite SpriteLibrary::Add(SpriteData data) {
  // Copied before `data` is moved from on the next line.
  std::string name = data.name;
  Sprite sprite(std::make_shared<const SpriteData>(Entered(std::move(data))));
  m_Sprites[name] = sprite;
  return sprite;
}

void SpriteLibrary::Keep(const std::shared_ptr<SpriteGroup>& group) {
  for (Sprite& sprite : SpriteGroup::Handles(group)) {
    std::string name = sprite.name();
    m_Sprites[name] = std::move(sprite);
  }
}

void SpriteLibrary::AddDrawn(std::vector<SpriteData> drawn, DrawGroup draw) {
  Keep(std::make_shared<SpriteGroup>(std::move(drawn), std::move(draw)));
}

void SpriteLibrary::AddOnDemand(std::vector<SpriteData> shapes, DrawOne draw) {
  Keep(std::make_shared<SpriteGroup>(std::move(shapes), DrawGroup{}, std::move(draw)));
}

void SpriteLibrary::AddGroup(std::vector<std::string> prefixes, DrawGroup draw) {
  m_Groups.push_back({std::move(prefixes), std::move(draw), {}, {}, false});
}

void SpriteLibrary::ReleaseGroups() {
  // Only the owning pointer goes. The weak one stays, so while a scene still holds a picture, Get
  // finds the same group instead of drawing a second one.
  for (Group& g : m_Groups) g.held.reset();
}

void SpriteLibrary::ReleasePixels(int largeArea) const {
  for (const auto& [name, sprite] : m_Sprites) sprite.ReleasePixels();
  for (const Group& g : m_Groups) {
    if (auto drawn = g.drawn.lock()) drawn->ReleaseLarge(largeArea);
  }
}

Sprite SpriteLibrary::Get(const std::string& name) const {
  if (auto it = m_Sprites.find(name); it != m_Sprites.end()) return it->second;
  for (Group& g : m_Groups) {
    // Tests whether the name begins with the prefix. Groups are tried in the order they were
    // added, and the first match settles the answer, even if that group turns out to have no such
    // picture.
    if (std::none_of(g.prefixes.begin(), g.prefixes.end(),
                     [&](const std::string& p) { return name.compare(0, p.size(), p) == 0; }))
      continue;
    std::shared_ptr<SpriteGroup> drawn = g.drawn.lock();
    if (!drawn) {
      if (g.drawing) return {};
      // Set around the call because the drawing function may itself ask the library for one of
      // these names, which would otherwise start the same drawing again without end.
      g.drawing = true;
      std::vector<SpriteData> pictures = g.draw();
      g.drawing = false;
      drawn = std::make_shared<SpriteGroup>(std::move(pictures), g.draw);
      g.drawn = drawn;
      g.held = drawn;
    }
    return SpriteGroup::Find(drawn, name);
  }
  return {};
}

bool SpriteLibrary::Has(const std::string& name) const { return static_cast<bool>(Get(name)); }

size_t SpriteLibrary::size() const {
  size_t n = m_Sprites.size();
  for (const Group& g : m_Groups) {
    if (auto drawn = g.drawn.lock()) n += drawn->size();
  }
  return n;
}

}  // namespace engine
