#pragma once
// The five shared cards in the middle of the table. The manager keeps the five codes of the
// latest snapshot; each slot node animates by itself on the engine clock: a card that arrives
// waits its slot's delay, flies in from above the screen, lands face down and turns face up with
// the deal sound; a slot whose code becomes 0 goes back to waiting above the screen at once.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "cards/RestPlace.h"
#include "cards/TakenOnce.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/components/Graphic.h"

namespace engine {
class SceneObject;
}

class CommunityCardNode : public engine::Cloneable<CommunityCardNode, engine::Behaviour> {
 public:
  engine::Ref<engine::SceneObject> m_Canvas;  // none: the whole canvas
  engine::Ref<engine::Image> m_Img;           // the object's own image when not set
  std::uint8_t m_CardData = 0;
  float m_SrcHeightPos = 1.2f;  // fly-in start height, fraction of the canvas height
  RestPlace m_Rest;             // resting place: where the node was before it first moved
  float m_OldPlayTime = 0, m_PlayTime = 0;
  float m_TotPlayTime = 1.0f;
  float m_DelayTime = 0;
  float m_OpenTime = 0.9f;      // fraction of m_TotPlayTime after the delay when the face shows

  // Straight to the final state for d: no flight, no sound.
  void SetData_Nomove(std::uint8_t d);
  // Takes the code and places and paints for the current clock.
  void SetData(std::uint8_t d);
  engine::Vec3 GetCardMovingStartPos(float heightPer) const;
  engine::Vec3 RestPosition() const { return m_Rest.World(object()); }

  void Awake() override;
  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void PlaceAndPaint(float t);
  TakenOnce m_RestTaken;
};

class CommunityCardMgr : public engine::Cloneable<CommunityCardMgr, engine::Behaviour> {
 public:
  using CardList = std::optional<std::span<const std::uint8_t>>;

  std::vector<engine::Ref<CommunityCardNode>> m_Cards;  // slot nodes in slot order
  std::array<std::uint8_t, 5> m_CommunityCardData{};

  // A missing list does nothing; otherwise the five codes are zeroed and the first (at most
  // five) copied in. The nodes pick them up in the next frame and animate.
  void SetCard(CardList c);
  // The same, then every node goes straight to its final state (no flight, no sound).
  void SetCard_NoMove(CardList c);
  void CardZero();
  int OpenCard() const;  // non-zero codes

  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;
};
