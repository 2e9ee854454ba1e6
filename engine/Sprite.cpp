#include "engine/Sprite.h"

#include <algorithm>

namespace engine {

const std::string& Sprite::name() const {
  static const std::string none;
  return m_Data ? m_Data->name : none;
}

Sprite SpriteLibrary::Add(SpriteData data) {
  std::string name = data.name;
  Sprite sprite(std::make_shared<const SpriteData>(std::move(data)));
  m_Sprites[name] = sprite;
  return sprite;
}

void SpriteLibrary::AddGroup(std::vector<std::string> prefixes, DrawGroup draw) {
  m_Groups.emplace_back(std::move(prefixes), std::move(draw));
}

void SpriteLibrary::DrawGroupOf(const std::string& name) const {
  for (auto it = m_Groups.begin(); it != m_Groups.end(); ++it) {
    const auto& prefixes = it->first;
    if (std::none_of(prefixes.begin(), prefixes.end(),
                     [&](const std::string& p) { return name.compare(0, p.size(), p) == 0; }))
      continue;
    const DrawGroup draw = std::move(it->second);
    m_Groups.erase(it);  // before drawing, so a group that looks itself up cannot recurse
    for (SpriteData& data : draw()) {
      std::string key = data.name;
      m_Sprites[key] = Sprite(std::make_shared<const SpriteData>(std::move(data)));
    }
    return;
  }
}

Sprite SpriteLibrary::Get(const std::string& name) const {
  auto it = m_Sprites.find(name);
  if (it == m_Sprites.end() && !m_Groups.empty()) {
    DrawGroupOf(name);
    it = m_Sprites.find(name);
  }
  return it == m_Sprites.end() ? Sprite{} : it->second;
}

bool SpriteLibrary::Has(const std::string& name) const { return static_cast<bool>(Get(name)); }

}  // namespace engine
