/*
 * Keeps named pictures as shared, immutable data, so copies of one handle compare equal while
 * separately added pictures do not.
 */
#include "engine/Sprite.h"

namespace engine {

const std::string& Sprite::name() const {
  static const std::string none;
  return m_Data ? m_Data->name : none;
}

Sprite SpriteLibrary::Add(SpriteData data) {
  // Copied first, because the move below empties data.
  std::string name = data.name;
  Sprite sprite(std::make_shared<const SpriteData>(std::move(data)));
  m_Sprites[name] = sprite;
  return sprite;
}

Sprite SpriteLibrary::Get(const std::string& name) const {
  auto it = m_Sprites.find(name);
  return it == m_Sprites.end() ? Sprite{} : it->second;
}

}  // namespace engine
