/*
 * Paints one card's face and records the place and scale it rests at, so that a deal can move it
 * away and still know where it belongs. Waking, being moved or scaled for the deal, or being laid
 * out takes the rest, whichever comes first; a later layout renews the place but not the scale.
 */
#include "cards/CardObject.h"

#include "engine/SceneObject.h"

engine::Vec3 CanvasMovingStartPos(const engine::SceneObject* canvas, float heightPer, float z) {
  engine::Rect r{0, 0, engine::kCanvasWidth, engine::kCanvasHeight};
  if (canvas) {
    const auto corners = canvas->WorldCorners();
    r = {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
  }
  return {r.x + r.width * 0.5f, r.height * heightPer, z};
}

void CardObject::Awake() {
  if (!m_Img) m_Img = object().GetComponent<engine::Image>();
  TakeRestingPlace();
}

void CardObject::TakeRestingPlace() {
  if (!m_RestTaken.Take()) return;
  m_Rest.Take(object());
  m_InitScale = object().localScale();
}

// Laid out while in flight, the card is put at its new resting place: the flight goes on to it.
void CardObject::OnLaidOut() {
  // Uses up the one-time take, so that a later Awake cannot replace the layout's place with a
  // point in mid-flight.
  TakeRestingPlace();
  m_Rest.Take(object());
}

void CardObject::SetCardSprite(CardShapeType type, int idx) {
  m_Type = type;
  m_CardIndex = idx;
  SetCardSprite();
}

void CardObject::SetCardSprite() {
  // This can run before Awake, so the image is looked up here too.
  if (!m_Img) m_Img = object().GetComponent<engine::Image>();
  if (!m_Img) return;
  CardMgr* mgr = CardMgr::Instance();
  if (!mgr) return;
  // A face with no picture (a rank above the ace) keeps what the card showed.
  if (engine::Sprite face = mgr->GetSpriteByShapeType(m_Type, m_CardIndex)) m_Img->sprite = face;
}

void CardObject::SetCoverCard(bool isActive) {
  if (m_CoverImg) m_CoverImg->object().SetActive(isActive);
}

void CardObject::SetCardMovingStartPos(float heightPer) {
  // Must precede the move, or a card not yet awake would later record the start point as its rest.
  TakeRestingPlace();
  object().SetPosition(CanvasMovingStartPos(m_Canvas.get(), heightPer, object().position().z));
}

void CardObject::SetCardMovingStartScale(float valScaleX, float valScaleY) {
  TakeRestingPlace();
  const engine::Vec3 s = object().localScale();
  object().SetLocalScale({valScaleX, valScaleY, s.z});
}

void CardObject::RemapReferences(const engine::CloneMap& map) {
  m_Img = map.Map(m_Img);
  m_CoverImg = map.Map(m_CoverImg);
  m_Canvas = map.Map(m_Canvas);
}
