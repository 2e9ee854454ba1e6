#include "cards/CardMgr.h"

#include "cards/CardObject.h"
#include "cards/TableArtNames.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

const CardMgr::SpriteSet* CardMgr::FaceSet(CardShapeType type, bool preview) const {
  switch (type) {
    case CardShapeType::Clover: return preview ? &m_CloverCardSprites : &m_CloverLargeCardSprites;
    case CardShapeType::Diamond: return preview ? &m_DiamondCardSprites : &m_DiamondLargeCardSprites;
    case CardShapeType::Heart: return preview ? &m_HeartCardSprites : &m_HeartLargeCardSprites;
    case CardShapeType::Spade: return preview ? &m_SpadeCardSprites : &m_SpadeLargeCardSprites;
    case CardShapeType::Clover90: return &m_CloverCard90Sprites;
    case CardShapeType::Diamond90: return &m_DiamondCard90Sprites;
    case CardShapeType::Heart90: return &m_HeartCard90Sprites;
    case CardShapeType::Spade90: return &m_SpadeCard90Sprites;
    default: return nullptr;
  }
}

engine::Sprite CardMgr::Lookup(CardShapeType type, int idx, bool preview) const {
  const auto t = static_cast<std::int32_t>(type);
  if (idx > 14 || t < 0 || t > 8) return {};
  if (type == CardShapeType::Back) return m_BackSprite;
  // Only broken codes ask for rank 0 or below: they show the back rather than nothing.
  if (idx <= 0) return m_BackSprite;
  return (*FaceSet(type, preview))[idx - 1];
}

engine::Sprite CardMgr::GetSpriteByShapeType(CardShapeType type, int idx) const {
  return Lookup(type, idx, false);
}

engine::Sprite CardMgr::GetPreviewSpriteByShapeType(CardShapeType type, int idx) const {
  return Lookup(type, idx, true);
}

engine::Sprite CardMgr::GetCardImage(std::uint8_t card) const {
  if (card == 0) return m_BackSprite;
  const int type = GetCardType(card), num = GetCardNum(card);
  if (type == 0 || num == 0) return m_BackSprite;
  return GetSpriteByShapeType(static_cast<CardShapeType>(type), num);
}

int CardMgr::GetCardType(int c) {
  if (c < 16 || c > 79) return 0;
  return c >> 4;
}

int CardMgr::GetCardNum(int c) {
  if (c == 0) return 0;
  const int rank = c & 0x0f;
  return rank < 2 || rank > 14 ? 0 : rank;
}

void CardMgr::LoadSprites(const engine::SpriteLibrary& library) {
  using cards::CardFaceSpriteName;
  using cards::CardSet;
  m_BackSprite = library.Get(cards::names::kCardBack);
  struct SetOf {
    SpriteSet* sprites;
    CardSet set;
    int suit;
  };
  const SetOf sets[] = {
      {&m_CloverCardSprites, CardSet::Normal, 1},      {&m_DiamondCardSprites, CardSet::Normal, 2},
      {&m_HeartCardSprites, CardSet::Normal, 3},       {&m_SpadeCardSprites, CardSet::Normal, 4},
      {&m_CloverCard90Sprites, CardSet::Sideways, 1},  {&m_DiamondCard90Sprites, CardSet::Sideways, 2},
      {&m_HeartCard90Sprites, CardSet::Sideways, 3},   {&m_SpadeCard90Sprites, CardSet::Sideways, 4},
      {&m_CloverLargeCardSprites, CardSet::Large, 1},  {&m_DiamondLargeCardSprites, CardSet::Large, 2},
      {&m_HeartLargeCardSprites, CardSet::Large, 3},   {&m_SpadeLargeCardSprites, CardSet::Large, 4},
  };
  for (const SetOf& s : sets) {
    (*s.sprites)[0] = {};
    for (int rank = 2; rank <= 14; ++rank) {
      (*s.sprites)[rank - 1] = library.Get(CardFaceSpriteName(s.set, s.suit, rank, m_FourColour));
    }
  }
}

void CardMgr::SetFourColour(bool fourColour) {
  m_FourColour = fourColour;
  LoadSprites(engine::Engine::Current().sprites());
  // Cards already on the table take the new faces; community slots repaint every frame.
  if (engine::Scene* scene = object().scene()) {
    for (const auto& root : scene->roots()) {
      for (CardObject* card : root->GetComponentsInChildren<CardObject>(true)) card->SetCardSprite();
    }
  }
}

void CardMgr::Awake() {
  if (!m_BackSprite) LoadSprites(engine::Engine::Current().sprites());
}
