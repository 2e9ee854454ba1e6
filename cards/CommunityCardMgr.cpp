/*
 * Holds the community card codes and plays each slot's deal: a flight in from the start point, a
 * face-down rest, then the face. The manager pushes its codes to the nodes every frame, while each
 * node runs its own clock and derives position and picture from it. A zero code rewinds that
 * clock, so the next card dealt there plays from the start.
 */
#include "cards/CommunityCardMgr.h"

#include <algorithm>

#include "cards/CardMgr.h"
#include "cards/CardObject.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "ui/SoundMgr.h"

// --- CommunityCardNode

void CommunityCardNode::Awake() {
  if (!m_Img) m_Img = object().GetComponent<engine::Image>();
  if (m_RestTaken.Take()) m_Rest.Take(object());
}

engine::Vec3 CommunityCardNode::GetCardMovingStartPos(float heightPer) const {
  return CanvasMovingStartPos(m_Canvas.get(), heightPer, object().position().z);
}

void CommunityCardNode::SetData_Nomove(std::uint8_t d) {
  // A clock already at its end shows a dealt card at rest, with no flight left to play.
  const float t = d == 0 ? 0 : m_TotPlayTime + m_DelayTime;
  m_OldPlayTime = t;
  m_PlayTime = t;
  m_CardData = d;
  PlaceAndPaint(t);
}

void CommunityCardNode::SetData(std::uint8_t d) {
  m_CardData = d;
  // Keeps the clock, so the manager's push every frame does not restart the flight.
  PlaceAndPaint(m_PlayTime);
}

void CommunityCardNode::Update() {
  if (m_CardData == 0) {
    m_PlayTime = 0;
    PlaceAndPaint(0);
    return;
  }
  m_OldPlayTime = m_PlayTime;
  m_PlayTime = std::min(m_PlayTime + engine::Time::deltaTime(), m_TotPlayTime + m_DelayTime);
  // True only in the frame that crosses the delay: with a delay of 0.5, a step from 0.48 to 0.52
  // sounds, the next does not.
  if (m_OldPlayTime <= m_DelayTime && m_DelayTime < m_PlayTime) {
    if (SoundMgr* sound = SoundMgr::Instance()) sound->PlaySoundFx(SoundFXType::DealCard);
  }
  PlaceAndPaint(m_PlayTime);
}

void CommunityCardNode::PlaceAndPaint(float t) {
  // A slot placed before it woke (its row hidden at first) rests where the scene put it.
  if (m_RestTaken.Take()) m_Rest.Take(object());
  // With delay 0.2 and play time 0.6, t = 0.35 gives progress 0.25 and k 0.5, halfway. During the
  // delay progress is negative and k stays 0.
  const float progress = m_TotPlayTime > 0 ? (t - m_DelayTime) / m_TotPlayTime : 1.0f;
  // The flight takes the first half of the card's time; the rest it lies face down, then opens.
  const float k = std::clamp(2 * progress, 0.0f, 1.0f);
  const engine::Vec3 from = GetCardMovingStartPos(m_SrcHeightPos);
  const engine::Vec3 rest = RestPosition();
  object().SetPosition(from + (rest - from) * k);

  if (!m_Img) return;
  CardMgr* mgr = CardMgr::Instance();
  if (!mgr) return;
  // m_OpenTime is compared with progress, so it is a share of the play time, not seconds.
  const engine::Sprite face = progress < m_OpenTime ? mgr->m_BackSprite : mgr->GetCardImage(m_CardData);
  if (face) m_Img->sprite = face;
}

void CommunityCardNode::RemapReferences(const engine::CloneMap& map) {
  m_Canvas = map.Map(m_Canvas);
  m_Img = map.Map(m_Img);
}

// --- CommunityCardMgr

void CommunityCardMgr::SetCard(CardList c) {
  if (!c) return;
  // Clearing first leaves slots beyond a shorter list at zero.
  CardZero();
  const size_t n = std::min(m_CommunityCardData.size(), c->size());
  std::copy_n(c->begin(), n, m_CommunityCardData.begin());
}

void CommunityCardMgr::SetCard_NoMove(CardList c) {
  if (!c) return;
  SetCard(c);
  const size_t n = std::min(m_Cards.size(), m_CommunityCardData.size());
  for (size_t i = 0; i < n; ++i) {
    if (CommunityCardNode* node = m_Cards[i].get()) node->SetData_Nomove(m_CommunityCardData[i]);
  }
}

void CommunityCardMgr::CardZero() { m_CommunityCardData.fill(0); }

int CommunityCardMgr::OpenCard() const {
  return static_cast<int>(std::count_if(m_CommunityCardData.begin(), m_CommunityCardData.end(),
                                        [](std::uint8_t c) { return c != 0; }));
}

void CommunityCardMgr::Update() {
  const size_t n = std::min(m_Cards.size(), m_CommunityCardData.size());
  for (size_t i = 0; i < n; ++i) {
    if (CommunityCardNode* node = m_Cards[i].get()) node->SetData(m_CommunityCardData[i]);
  }
}

void CommunityCardMgr::RemapReferences(const engine::CloneMap& map) {
  for (auto& node : m_Cards) node = map.Map(node);
}
