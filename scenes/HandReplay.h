#pragma once
// Plays one recorded hand again on a table of its own over the screen: the seats with their
// chips, the cards dealt, each action in turn with its chips moving to the felt, the board as it
// opened, the pots collected and the showdown. One step every 1.2 s; "Түр зогсоох" pauses,
// "Алхам ›" shows the next step at once, "‹ Буцах" closes. Fed by the record alone: nothing goes to
// the server, and the live table goes on underneath.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "table/HandLog.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine
class CardMgr;

namespace scenes {

class HandReplay : public engine::Cloneable<HandReplay, engine::Behaviour> {
 public:
  engine::Ref<engine::SceneObject> m_View;  // the overlay, hidden while no hand plays
  engine::Ref<engine::SceneObject> m_Table; // seats, board and pot, remade for each hand
  engine::Ref<engine::Text> m_Caption, m_StepText, m_PauseText;
  engine::Ref<CardMgr> m_CardMgr;           // the deck's colours

  // Starts the hand from its beginning, playing.
  void Play(table::HandRecord hand);
  void OnClick_Close();
  void OnClick_Pause();
  void OnClick_Next();
  bool IsOpen() const;
  bool Paused() const { return m_Paused; }
  // Steps shown so far and in all.
  std::size_t Shown() const { return m_Next; }
  std::size_t Steps() const { return m_Steps.size(); }

  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  struct Flight {
    engine::Ref<engine::SceneObject> chip;
    engine::Vec2 from, to;
    float t = 0;
  };
  void Build();
  void Apply(const table::HandEvent& e);
  void Advance();
  void SetSeat(std::size_t i);
  void SetCards(std::size_t i, bool shown);
  void SetBoard();
  void Fly(engine::Vec2 from, engine::Vec2 to);
  std::size_t SeatOf(std::int32_t userIdx) const;
  std::string PauseLabel() const;

  table::HandRecord m_Hand;
  std::vector<const table::HandEvent*> m_Steps;
  std::size_t m_Next = 0;
  float m_Clock = 0;
  bool m_Paused = false;
  std::vector<std::uint64_t> m_Chips, m_Bets;  // per seat: behind and in front
  std::vector<bool> m_Folded, m_Shown;
  std::vector<std::uint8_t> m_Board;
  std::uint64_t m_Pot = 0;
  std::vector<Flight> m_Flights;
};

// Builds the (hidden) replay over everything on `parent`.
HandReplay& BuildHandReplay(engine::SceneObject& parent, CardMgr& cards);

}  // namespace scenes
