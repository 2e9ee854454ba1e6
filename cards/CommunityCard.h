#pragma once
// The table manager's own record of the community cards: the cards known so far (to name the
// player's hand), the face-down reset at the start of a hand, and the observer row that shows
// all five at once.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class SceneObject;
}
class CardObject;

class CommunityCard : public engine::Cloneable<CommunityCard, engine::Behaviour> {
 public:
  engine::Ref<engine::SceneObject> m_Canvas;
  std::vector<engine::Ref<CardObject>> m_ComCards;       // the manager's own row (five)
  std::vector<engine::Ref<CardObject>> m_ComAdminCards;  // the observer row (five)
  engine::Ref<engine::SceneObject> m_ComAdminCardPanel;
  std::int32_t m_OpenCount = 0;  // reset by Init; nothing else changes it
  std::array<std::uint8_t, 5> m_ComCardProgArr{};

  // Codes cleared, every card face down, the own row at the deal start point, observer row hidden.
  void Init();
  // A missing list does nothing; otherwise the observer row is shown with the codes' pictures.
  void SetAdminCard(std::optional<std::span<const std::uint8_t>> card);
  void SetActiveComAdminCard(bool isActive);

  void RemapReferences(const engine::CloneMap& map) override;
};
