#pragma once
// A row of full-size pages that the player swipes through one at a time. The pages are the
// children of `content`, laid side by side at the view's own size; a drag moves the row with the
// pointer and, on release, it glides to the nearest page (or on to the next one after a swipe
// past `swipeFraction` of a page). Left and Right (Home and End), the mouse wheel and GoToPage
// page it too. The glide runs on the engine clock, so tests step it exactly.
//
// Only the pages near the one in view are active (`activeRadius` on each side of what is
// visible), so a row of thousands of pages draws and updates only a handful; a page learns it
// came into reach through its OnEnable.

#include <functional>

#include "engine/Component.h"
#include "engine/EventSystem.h"
#include "engine/Ref.h"

namespace engine {

class PageSnapView : public Cloneable<PageSnapView, Behaviour>, public PointerHandler, public KeyHandler {
 public:
  Ref<SceneObject> content;
  float swipeFraction = 0.15f;  // of a page width: a drag this far changes the page
  float snapRate = 14.0f;       // 1/s: how fast the glide closes the gap (exponential)
  int activeRadius = 1;         // pages kept active beyond the visible ones, on each side
  // Called each time a glide comes to rest (also when it ends on the page it started from).
  std::function<void()> onSnapFinished;

  // Takes the current children of `content` as the pages and lays them out, keeping the page
  // in view where it is (clamped when pages were removed from the end). Nothing moves.
  void Setup();
  int pageCount() const { return m_PageCount; }
  // The page at rest, or the one the glide is heading for; 0-based.
  int currentPanel() const { return m_Current; }
  bool isMoving() const { return m_Gliding || m_Dragging; }
  // Glides to the page (clamped); with animate false it jumps there and still reports the end.
  void GoToPage(int page, bool animate = true);

  void Update() override;
  bool BlocksPointer() const override { return enabled(); }
  bool HandlesDrag() const override { return true; }
  void OnBeginDrag(const PointerEvent&) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;
  bool HandlesScroll() const override { return true; }
  void OnScroll(const PointerEvent&, float steps) override;
  // Left/Right page by one, Home/End go to the ends; only while nothing covers the view.
  bool OnKey(Key key, KeyMods mods) override;
  void RemapReferences(const CloneMap& map) override;

 private:
  float PageWidth() const;
  float Offset() const;  // content's x: 0 shows page 0, -width shows page 1
  void SetOffset(float x);
  void FinishGlide();
  void UpdateActivePages(bool force);
  bool IsCovered() const;

  int m_PageCount = 0;
  int m_Current = 0;
  bool m_Gliding = false;
  bool m_Dragging = false;
  float m_DragStartOffset = 0;
  int m_ActiveFirst = 0, m_ActiveLast = -1;  // the pages made active last time
};

}  // namespace engine
