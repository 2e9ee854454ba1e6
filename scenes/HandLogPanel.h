#pragma once
// The table's hand log: a window over the table with the current hand and the ones before it,
// newest first, each in a few lines with its cards in their suits' colours (the deck's four-colour
// setting applies). Tapping a hand shows its whole course; "Буцах" goes back to the list. The
// button in the top bar and H open it; H, Escape and "Хаах" close it. While it is open it keeps
// the table's other keys, so reading cannot fold a hand by accident.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/EventSystem.h"
#include "engine/Ref.h"
#include "table/HandLogText.h"

namespace engine {
class SceneObject;
class ScrollView;
class Text;
}  // namespace engine
class CardMgr;
class THLogic;

namespace scenes {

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

  void OnClick_Open();
  void OnClick_Close();
  void OnClick_Back();
  // Shows the whole course of the hand with that id, if the log still holds it.
  void ShowHand(std::uint64_t id);
  bool IsOpen() const;
  // The hand whose course is shown; none while the list is.
  std::optional<std::uint64_t> ShownHand() const { return m_ShownHand; }

  bool OnKey(engine::Key key, engine::KeyMods mods) override;
  void LateUpdate() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void Redraw();
  void DrawList();
  void DrawCourse();
  bool FourColour() const;

  std::optional<std::uint64_t> m_ShownHand;
  std::uint64_t m_DrawnRevision = 0;
  bool m_DrawnFourColour = false;
  bool m_Dirty = true;
};

// Builds the panel on the canvas (over what is already there) and its button in the top bar.
HandLogPanel& BuildHandLog(engine::SceneObject& canvas, engine::SceneObject& top, THLogic& logic, CardMgr& cards);

}  // namespace scenes
