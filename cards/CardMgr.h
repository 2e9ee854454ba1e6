#pragma once
// The table's one card-picture provider: a card code, or a sprite set and a rank, to a sprite.
// The sprite arrays are filled from the art (LoadSprites) or set by the scene; each is indexed
// by rank - 1, so entry 1 is the two and entry 13 the ace (entry 0 is never a card).

#include <array>
#include <cstdint>
#include <vector>

#include "core/UtilSingleton.h"
#include "engine/Sprite.h"

enum class CardShapeType : std::int32_t {
  Back = 0,
  Clover = 1,
  Diamond = 2,
  Heart = 3,
  Spade = 4,
  Clover90 = 5,
  Diamond90 = 6,
  Heart90 = 7,
  Spade90 = 8,
};

class CardMgr : public WebSockClient::UtilHalfSingleton<CardMgr> {
 public:
  using SpriteSet = std::array<engine::Sprite, 14>;

  engine::Sprite m_BackSprite;
  engine::Sprite m_BackSprite90;  // the back lying sideways, for the sideways previews
  SpriteSet m_CloverCardSprites, m_DiamondCardSprites, m_HeartCardSprites, m_SpadeCardSprites;
  SpriteSet m_CloverCard90Sprites, m_DiamondCard90Sprites, m_HeartCard90Sprites, m_SpadeCard90Sprites;
  SpriteSet m_CloverLargeCardSprites, m_DiamondLargeCardSprites, m_HeartLargeCardSprites,
      m_SpadeLargeCardSprites;

  // A null sprite for idx above 14 or a type above 8; Back whatever idx; a face set with idx 0
  // or below (only invalid codes lead there) shows the back. Large faces for the plain suits.
  engine::Sprite GetSpriteByShapeType(CardShapeType type, int idx) const;
  // The same with the normal faces for the plain suits (the own-hand previews).
  engine::Sprite GetPreviewSpriteByShapeType(CardShapeType type, int idx) const;
  // Code 0 and every code outside the deck give the back.
  engine::Sprite GetCardImage(std::uint8_t card) const;
  // The sideways preview face of a code (suit + 4); code 0 and codes outside the deck give the
  // back turned 90 degrees, never another suit's face.
  engine::Sprite GetSidewaysPreviewImage(std::uint8_t card) const;

  // Suit bits 1..4 of a code from 16 to 79, else 0 (Back).
  static int GetCardType(int c);
  // Rank bits 2..14, else 0.
  static int GetCardNum(int c);

  // Fills every set and the back from the art in the engine's sprite library, in the chosen
  // colour scheme. Missing pictures stay null.
  void LoadSprites(const engine::SpriteLibrary& library);
  // Four-colour deck (clubs green, diamonds blue) or the classic red and black. Reloads the
  // sets and repaints every picture of the scene that shows a face.
  void SetFourColour(bool fourColour);
  bool IsFourColour() const { return m_FourColour; }

  // Loads the art when the scene set no back picture.
  void Awake() override;

 private:
  const SpriteSet* FaceSet(CardShapeType type, bool preview) const;
  std::vector<const SpriteSet*> AllSets() const;
  engine::Sprite Lookup(CardShapeType type, int idx, bool preview) const;

  bool m_FourColour = false;
};
