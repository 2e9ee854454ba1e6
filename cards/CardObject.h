#pragma once
// One card picture on the table: a seat's hand card, a community card, a preview card. It
// remembers the face last asked for and where it rests, and shows or hides a cover over itself.

#include <cstdint>

#include "cards/CardMgr.h"
#include "cards/RestPlace.h"
#include "cards/TakenOnce.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/components/Graphic.h"
#include "engine/components/Layout.h"

namespace engine {
class SceneObject;
}

class CardObject : public engine::Cloneable<CardObject, engine::Behaviour>, public engine::LaidOut {
 public:
  engine::Ref<engine::Image> m_Img;       // the face; the object's own image when not set
  engine::Ref<engine::Image> m_CoverImg;  // optional veil over the card
  CardShapeType m_Type = CardShapeType::Back;
  std::int32_t m_CardIndex = 0;
  // Where and how large the card rests: taken when it wakes, or earlier when it is sent to the
  // deal start point before it was ever shown; a layout that places the card gives it anew.
  RestPlace m_Rest;
  engine::Vec3 m_InitScale{1, 1, 1};
  engine::Ref<engine::SceneObject> m_Canvas;  // the screen canvas; none: the whole canvas

  void SetCardSprite(CardShapeType type, int idx);
  void SetCardSprite();  // the stored face again
  void SetCoverCard(bool isActive);
  // Horizontally centred on the canvas, at heightPer of its height (1.2: above the top edge).
  void SetCardMovingStartPos(float heightPer);
  void SetCardMovingStartScale(float valScaleX, float valScaleY);

  // The resting place on the canvas, as the card's parent stands now.
  engine::Vec3 RestPosition() const { return m_Rest.World(object()); }

  void Awake() override;
  void OnLaidOut() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void TakeRestingPlace();
  TakenOnce m_RestTaken;
};

// The point at heightPer of the canvas height, horizontally centred, with z given: where cards
// come from. `canvas` may be null: the portrait canvas itself.
engine::Vec3 CanvasMovingStartPos(const engine::SceneObject* canvas, float heightPer, float z);
