#pragma once
// The table's hand log: a window over the table with the current hand and the ones before it,
// newest first, each in a few lines with its cards in their suits' colours (the deck's four-colour
// setting applies). Tapping a hand shows its whole course; "Буцах" goes back to the list. The
// button in the top bar and H open it; H, Escape and "Хаах" close it. While it is open it keeps
// the table's other keys, so reading cannot fold a hand by accident.
//
// When the player's turn comes the log (and a replay over it) steps aside, so the betting
// controls and the turn timer show; a strip at the top says it will come back, and it does, as
// it was, once he has acted or the turn has passed. Opened again during the turn, it stays.
//
// With the hand files' folder known, "График" shows the running result over the day's hands (or
// over every kept day) drawn from the files; a point picked opens that hand's course. "Экспорт"
// writes the day's hands in the trackers' text format next to the day files and names the file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/EventSystem.h"
#include "engine/Ref.h"
#include "table/HandLogText.h"

namespace engine {
class Scene;
class SceneObject;
class ScrollView;
class Text;
}  // namespace engine
class CardMgr;
class HoldemPlayMgr;
class THLogic;

namespace scenes {

class HandReplay;

class HandLogPanel : public engine::Cloneable<HandLogPanel, engine::Behaviour>, public engine::KeyHandler {
 public:
  engine::Ref<THLogic> m_Logic;      // holds the record
  engine::Ref<CardMgr> m_CardMgr;    // knows the deck's colours
  engine::Ref<engine::SceneObject> m_Panel;  // the dialog, hidden while closed
  engine::Ref<engine::Text> m_Title;
  engine::Ref<engine::ScrollView> m_ListView, m_CourseView;
  engine::Ref<engine::SceneObject> m_List, m_Course;  // the views' contents
  engine::Ref<engine::SceneObject> m_Back;
  engine::Ref<engine::Text> m_Empty;
  engine::Ref<engine::SceneObject> m_Graph;      // the results graph's area
  engine::Ref<engine::Text> m_Status;            // what the export wrote
  std::string m_HandsDir;                        // the day files; empty: the graph shows this table's hands
  engine::Ref<HandReplay> m_Replay;              // plays the shown hand again
  engine::Ref<engine::SceneObject> m_GraphBtn, m_ExportBtn, m_ReplayBtn;
  engine::Ref<HoldemPlayMgr> m_Play;             // says whether the player may act
  engine::Ref<engine::SceneObject> m_AsideStrip; // shown while the log waits for the turn to end

  void OnClick_Open();
  void OnClick_Close();
  void OnClick_Back();
  void OnClick_Export();
  void OnClick_Graph();
  void OnClick_GraphToday();
  void OnClick_GraphAllDays();
  void OnClick_Replay();
  bool GraphShown() const { return m_View == View::Graph; }
  // Shows the whole course of the hand with that id, if the log still holds it.
  void ShowHand(std::uint64_t id);
  bool IsOpen() const;
  // Put away for the player's turn, coming back when it ends.
  bool SteppedAside() const { return m_Aside; }
  // The hand whose course is shown; none while the list is.
  std::optional<std::uint64_t> ShownHand() const { return m_ShownHand; }
  // A hand read from the files (picked on the graph), shown as a course.
  void ShowRecord(table::HandRecord hand);

  bool OnKey(engine::Key key, engine::KeyMods mods) override;
  void LateUpdate() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  enum class View { List, Course, Graph };
  void Redraw();
  void DrawList();
  void DrawCourse();
  void DrawGraph();
  bool FourColour() const;
  const table::HandRecord* ShownRecord() const;
  void FollowTurn();
  void StepAside();
  void ComeBack();
  void Dismiss();  // Escape while put away: the replay closes, then the log does not come back

  View m_View = View::List;
  bool m_GraphAllDays = false;
  std::optional<std::uint64_t> m_ShownHand;
  std::optional<table::HandRecord> m_Picked;  // from the files, when the course shows one
  std::uint64_t m_DrawnRevision = 0;
  bool m_DrawnFourColour = false;
  float m_DrawnWidth = 0;  // of the views: lines wrap again when a layout switch changes it
  bool m_Dirty = true;
  bool m_WasTurn = false;
  bool m_Aside = false, m_ReplayAside = false;  // what was open when the turn put it away
};

// Builds the panel on the canvas (over what is already there) and its button in the top bar.
HandLogPanel& BuildHandLog(engine::SceneObject& canvas, engine::SceneObject& top, THLogic& logic, CardMgr& cards);

// Tells the table scene's hand log where the day files are (after BuildTable) and, when the
// player set how many days to keep, removes older day files.
void AttachHandFiles(engine::Scene& scene, const std::string& handsDir);

}  // namespace scenes
