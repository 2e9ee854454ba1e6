/*
 * Turns one-byte card codes, or a set and a rank, into pictures, and swaps the faces on the table
 * when the deck's colours change. A code carries the suit in its high four bits and the rank in
 * its low four; GetCardType and GetCardNum check one half each, and both must be non-zero before a
 * code is looked up as a face. LoadSprites picks names that depend on m_FourColour, so the flag
 * has to be set before loading.
 */
#include "cards/CardMgr.h"

#include <map>
#include <vector>

#include "cards/TableArtNames.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/components/Graphic.h"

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
  // This range check and the Back case leave only types 1 to 8, for which FaceSet gives a set; the
  // dereference below relies on that.
  if (idx > 14 || t < 0 || t > 8) return {};
  if (type == CardShapeType::Back) return m_BackSprite;
  // Only broken codes ask for rank 0 or below: they show the back rather than nothing.
  if (idx <= 0) return t >= 5 && m_BackSprite90 ? m_BackSprite90 : m_BackSprite;
  // Rank 14 reads entry 13; rank 1 passes the checks and reads entry 0, which LoadSprites sets to
  // null.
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
  // Code 46 (0x2E) gives suit 2 and rank 14: the ace of the large diamonds.
  return GetSpriteByShapeType(static_cast<CardShapeType>(type), num);
}

engine::Sprite CardMgr::GetSidewaysPreviewImage(std::uint8_t card) const {
  const int type = GetCardType(card), num = GetCardNum(card);
  if (type == 0 || num == 0) return m_BackSprite90 ? m_BackSprite90 : m_BackSprite;
  return GetPreviewSpriteByShapeType(static_cast<CardShapeType>(type + 4), num);
}

int CardMgr::GetCardType(int c) {
  // Codes from 80 up must not pass: 80 >> 4 is 5, which would read as Clover90.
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
  m_BackSprite90 = library.Get(cards::names::kCardBackSideways);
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

std::vector<const CardMgr::SpriteSet*> CardMgr::AllSets() const {
  return {&m_CloverCardSprites,      &m_DiamondCardSprites,      &m_HeartCardSprites,      &m_SpadeCardSprites,
          &m_CloverCard90Sprites,    &m_DiamondCard90Sprites,    &m_HeartCard90Sprites,    &m_SpadeCard90Sprites,
          &m_CloverLargeCardSprites, &m_DiamondLargeCardSprites, &m_HeartLargeCardSprites, &m_SpadeLargeCardSprites};
}

void CardMgr::SetFourColour(bool fourColour) {
  std::vector<SpriteSet> before;
  // Copied by value, since LoadSprites overwrites the sets in place. AllSets lists them in a fixed
  // order, so before[i] and after[i] belong to the same set.
  for (const SpriteSet* set : AllSets()) before.push_back(*set);
  m_FourColour = fourColour;
  LoadSprites(engine::Engine::Current().sprites());

  // Every picture on the table that shows a face of the old deck shows the same face of the new
  // one, however it was set (seat cards, result marks, the observer row).
  std::map<const engine::SpriteData*, engine::Sprite> swap;
  const auto after = AllSets();
  for (size_t i = 0; i < before.size(); ++i) {
    for (size_t r = 0; r < before[i].size(); ++r) {
      // Only faces that existed and now differ are entered, so a reload that changes nothing skips
      // the walk through the scene.
      if (before[i][r] && !(before[i][r] == (*after[i])[r])) swap[before[i][r].data()] = (*after[i])[r];
    }
  }
  if (swap.empty()) return;
  engine::Scene* scene = object().scene();
  if (!scene) return;
  for (const auto& root : scene->roots()) {
    for (engine::Image* img : root->GetComponentsInChildren<engine::Image>(true)) {
      // One lookup for each image, so a picture just swapped is not swapped again even if its new
      // sprite is also a key.
      if (auto it = swap.find(img->sprite.data()); it != swap.end()) img->sprite = it->second;
    }
  }
}

void CardMgr::Awake() {
  // The back stands for the whole art: a scene that set it keeps its own sets, empty ones
  // included.
  if (!m_BackSprite) LoadSprites(engine::Engine::Current().sprites());
}
