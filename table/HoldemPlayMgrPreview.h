#pragma once
// The peel preview: with the peel toggle on, the player's hole cards are dealt face down into a
// large panel where he squeezes each open (or taps it to turn it sideways and peels it from the
// other edge). Once both are open, his turn runs low, or he acts, they go back to his seat face up.
//
// References the scene sets (objects named after the field without "m_"):
//   m_FlipHandCard        Toggle: deal my cards into the peel
//   m_MyHandCardPreviewPanel, m_MyHandCardPreviewObj1, m_MyHandCardPreviewObj2  the dealing panel
//                         and its two dealing cards (CardObject); its click goes to OnClick_PreviewHandCardObj
//   m_PreviewCard1 .. m_PreviewCard4  the peel cards (CardFlip): 1, 2 upright, 3, 4 sideways; the
//                         peel is used only when all four are set
//   m_PreviewCardDragPanel  the drag area whose halves choose the card to peel

#include <cstdint>

#include "engine/Component.h"
#include "engine/EventSystem.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "table/TableSnapshot.h"

namespace engine {
class SceneObject;
class Toggle;
}  // namespace engine
class CardFlip;
class CardObject;
class GamePlayerInfo;
class HoldemPlayMgr;

class PeelPreview : public engine::Behaviour {
 public:
  using Snapshot = table::TableSnapshot;

  // --- objects placed in the scene
  engine::Ref<engine::Toggle> m_FlipHandCard;
  engine::Ref<engine::SceneObject> m_MyHandCardPreviewPanel;
  engine::Ref<CardObject> m_MyHandCardPreviewObj1, m_MyHandCardPreviewObj2;
  engine::Ref<CardFlip> m_PreviewCard1, m_PreviewCard2, m_PreviewCard3, m_PreviewCard4;
  engine::Ref<engine::SceneObject> m_PreviewCardDragPanel;

  // The table flow: the player's seat, and where the peel's "over" flag is read by the scene.
  engine::Ref<HoldemPlayMgr> m_Play;

  // --- state
  bool bNeededShowPreviewCard = true;  // this hand is dealt into the peel
  std::int32_t cardDragging = 0;       // peel card being peeled: 0 none, 1 to 4

  static constexpr float kPreviewFlightSpeed = 4.0f;  // a dealt card: place, then size, 0.25 s each
  static constexpr float kPreviewStartScale = 0.3f;
  static constexpr float kPreviewTimeOut = 0.25f;  // part of the turn left when the cards go home

  void Awake() override;

  // --- the hand, as the table flow runs it
  // At the hand's start: whether this hand is dealt into the peel (the toggle is on and the player
  // plays it). The peel cards are put away either way.
  bool StartHand(const GamePlayerInfo* self);
  // The seat's cards hide and the panel shows its two dealing cards small at the deal start point.
  void PreparePreview();
  // Dealing round 1 or 2 reaches the player: his card flies into the panel.
  void DealCard(int round);
  // Round 1 or 2 is over: that card becomes its peel card (after 2 the panel goes).
  void RoundDealt(int round);
  // Every snapshot: the faces follow the seat's cards while the peel is open (the hole cards may
  // come a snapshot after the start), and the cards go home when the player's turn runs low.
  void RefreshFaces();
  void TimeOut(const Snapshot& data, std::int32_t me);
  // Shown again, or put away with the seat's cards shown (an action, the result).
  void SetActivePreviewPanel(bool bActive);
  bool Done() const;

  // --- the pointer
  void OnClick_PreviewHandCardObj();
  void onPreviewCardBeginDrag(const engine::PointerEvent& e);
  void onPreviewCardDrag(const engine::PointerEvent& e);
  void onPreviewCardEndDrag();

  // --- a tap turns an upright card sideways; a completed peel may send the cards home
  void HidePreviewCard1();
  void HidePreviewCard2();
  void FlippedPreviewCard1();
  void FlippedPreviewCard2();
  void ReleasePreviewCard1();
  void ReleasePreviewCard2();

 private:
  bool PreviewAvailable() const;
  const engine::Ref<CardFlip>& PreviewCard(int number) const;
  void ConnectPreviewCards();
  void SetPreviewCard(const engine::Ref<CardFlip>& obj, std::uint8_t card);
  void SetPreviewCard90(const engine::Ref<CardFlip>& obj, std::uint8_t card);
  engine::Routine PreviewCardMoveRoutine(engine::Ref<CardObject> card);
  void FlippedPreviewCard(int hand);
  void ReleasePreviewCard(int hand);
  void SetDone(bool done);
  GamePlayerInfo* PlayerSelf() const;
};
