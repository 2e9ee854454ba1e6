/*
 * Resets the community cards for a new hand and fills the observer row. Init turns both rows face
 * down and hides the observer panel; SetAdminCard later shows the panel and writes pictures
 * straight into the images, leaving each card's stored face as it was.
 */
#include "cards/CommunityCard.h"

#include <algorithm>

#include "cards/CardMgr.h"
#include "cards/CardObject.h"
#include "engine/SceneObject.h"

void CommunityCard::Init() {
  m_ComCardProgArr.fill(0);
  m_OpenCount = 0;
  for (const auto& card : m_ComCards) {
    if (!card) continue;
    card->SetCardSprite(CardShapeType::Back, -1);
    card->SetCardMovingStartPos(1.2f);
  }
  for (const auto& card : m_ComAdminCards) {
    if (card) card->SetCardSprite(CardShapeType::Back, -1);
  }
  SetActiveComAdminCard(false);
}

void CommunityCard::SetAdminCard(std::optional<std::span<const std::uint8_t>> card) {
  if (!card) return;
  SetActiveComAdminCard(true);
  CardMgr* mgr = CardMgr::Instance();
  // An empty list still shows the panel, unlike a missing one. With three codes for five cards,
  // the last two keep what they showed.
  const size_t n = std::min(card->size(), m_ComAdminCards.size());
  for (size_t i = 0; i < n; ++i) {
    CardObject* obj = m_ComAdminCards[i].get();
    if (!obj || !mgr || !obj->m_Img) continue;
    if (engine::Sprite face = mgr->GetCardImage((*card)[i])) obj->m_Img->sprite = face;
  }
}

void CommunityCard::SetActiveComAdminCard(bool isActive) {
  if (m_ComAdminCardPanel) m_ComAdminCardPanel->SetActive(isActive);
}

void CommunityCard::RemapReferences(const engine::CloneMap& map) {
  m_Canvas = map.Map(m_Canvas);
  m_ComAdminCardPanel = map.Map(m_ComAdminCardPanel);
  for (auto& c : m_ComCards) c = map.Map(c);
  for (auto& c : m_ComAdminCards) c = map.Map(c);
}
