/*
 * Lays the children of the content object out as a row of pages and slides that row sideways. The
 * offset runs from 0 at the first page to minus (count - 1) widths at the last, and m_Current
 * names the page at rest or being approached. Releases, wheel turns and keys end in GoToPage,
 * after which Update eases the offset to its target. Movement refreshes the range of active pages.
 * The page count is cached, so Setup has to run again when the children change.
 */
#include "engine/components/PageSnapView.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/SceneObject.h"

namespace engine {

namespace {
// A glide this close to its page has arrived.
constexpr float kRestDistance = 0.5f;
// How much of the pointer's movement the row follows beyond its first and last page.
constexpr float kEdgeResistance = 0.35f;
}  // namespace

float PageSnapView::PageWidth() const { return gameObject() ? object().size().x : 0.0f; }

float PageSnapView::Offset() const {
  const SceneObject* c = content.get();
  return c ? c->anchoredPosition().x : 0.0f;
}

void PageSnapView::SetOffset(float x) {
  if (SceneObject* c = content.get()) c->SetAnchoredPosition({x, 0});
}

void PageSnapView::Setup() {
  SceneObject* c = content.get();
  if (!c || !gameObject()) return;
  const Vec2 size = object().size();
  m_PageCount = static_cast<int>(c->childCount());
  // The row hangs from the view's left edge; page i sits i widths to the right.
  c->SetAnchors({0, 0.5f}, {0, 0.5f});
  c->SetPivot({0, 0.5f});
  c->SetSizeDelta({size.x * static_cast<float>(m_PageCount), size.y});
  for (int i = 0; i < m_PageCount; ++i) {
    SceneObject* page = c->GetChild(static_cast<size_t>(i));
    page->SetAnchors({0, 0.5f}, {0, 0.5f});
    page->SetPivot({0.5f, 0.5f});
    page->SetSizeDelta(size);
    page->SetAnchoredPosition({size.x * (static_cast<float>(i) + 0.5f), 0});
  }
  const int clamped = std::clamp(m_Current, 0, std::max(0, m_PageCount - 1));
  // A running glide or drag is left alone unless its page no longer exists; a drag keeps its
  // offset even then.
  if (clamped != m_Current || (!m_Gliding && !m_Dragging)) {
    m_Current = clamped;
    if (!m_Dragging) SetOffset(-size.x * static_cast<float>(m_Current));
  }
  // Forced, because new children may arrive in any active state, which the remembered range says
  // nothing about.
  UpdateActivePages(true);
}

void PageSnapView::GoToPage(int page, bool animate) {
  m_Current = std::clamp(page, 0, std::max(0, m_PageCount - 1));
  m_Dragging = false;
  // Without a width there is no distance to glide, so the move ends at once.
  if (!animate || PageWidth() <= 0) {
    SetOffset(-PageWidth() * static_cast<float>(m_Current));
    UpdateActivePages(false);
    FinishGlide();
    return;
  }
  m_Gliding = true;
}

void PageSnapView::FinishGlide() {
  // Cleared before the callback, so a handler may call GoToPage and start a new glide.
  m_Gliding = false;
  if (onSnapFinished) onSnapFinished();
}

void PageSnapView::Update() {
  if (m_Gliding) {
    const float target = -PageWidth() * static_cast<float>(m_Current);
    const float x = Offset();
    const float dt = static_cast<float>(object().engine().deltaTime());
    // The remaining gap shrinks by exp(-snapRate * dt), which makes the path independent of the
    // frame rate: at rate 14, a step of 0.05 s covers about half of it.
    const float next = x + (target - x) * (1.0f - std::exp(-snapRate * dt));
    if (std::fabs(target - next) < kRestDistance) {
      SetOffset(target);
      UpdateActivePages(false);
      FinishGlide();
      return;
    }
    SetOffset(next);
  }
  UpdateActivePages(false);
}

void PageSnapView::OnBeginDrag(const PointerEvent&) {
  m_Dragging = true;
  m_Gliding = false;
  // Taken from the page's resting place, not the present offset, so a drag that catches a glide is
  // judged against the page it was heading for.
  m_DragStartOffset = -PageWidth() * static_cast<float>(m_Current);
}

void PageSnapView::OnDrag(const PointerEvent& e) {
  if (!m_Dragging) return;
  const float minOffset = -PageWidth() * static_cast<float>(std::max(0, m_PageCount - 1));
  float x = Offset();
  // Judged by the position before this movement, so the resistance starts with the event after the
  // edge is crossed.
  const bool beyond = x > 0 || x < minOffset;
  x += beyond ? e.delta.x * kEdgeResistance : e.delta.x;
  SetOffset(x);
  UpdateActivePages(false);
}

void PageSnapView::OnEndDrag(const PointerEvent&) {
  if (!m_Dragging) return;
  m_Dragging = false;
  const float width = PageWidth();
  if (width <= 0) return GoToPage(m_Current, false);
  // Positive: the row moved left, towards the next pages.
  const float dragged = (m_DragStartOffset - Offset()) / width;
  int target = static_cast<int>(std::lround(-Offset() / width));
  // A short swipe still turns the page: at page 2 with width 400, dragging 80 to the left rounds
  // back to 2, but 80 / 400 = 0.2 exceeds 0.15, so the target becomes 3. GoToPage clamps it at the
  // ends.
  if (target == m_Current && std::fabs(dragged) > swipeFraction) target += dragged > 0 ? 1 : -1;
  GoToPage(target);
}

void PageSnapView::OnScroll(const PointerEvent&, float steps) {
  if (steps == 0 || m_Dragging) return;
  // Away from the user goes back, like scrolling up a list.
  GoToPage(m_Current + (steps > 0 ? -1 : 1));
}

bool PageSnapView::OnKey(Key key, KeyMods) {
  if (m_PageCount == 0 || m_Dragging || IsCovered()) return false;
  switch (key) {
    case Key::Left: GoToPage(m_Current - 1); return true;
    case Key::Right: GoToPage(m_Current + 1); return true;
    case Key::Home: GoToPage(0); return true;
    case Key::End: GoToPage(m_PageCount - 1); return true;
    default: return false;
  }
}

bool PageSnapView::IsCovered() const {
  const auto corners = object().WorldCorners();
  // Tests the middle of the view, halfway between two opposite corners; a hit on something outside
  // this view, or no hit, counts as covered.
  const SceneObject* hit = object().engine().input().HitTest((corners[0] + corners[2]) * 0.5f);
  return hit == nullptr || !hit->IsChildOf(object());
}

void PageSnapView::UpdateActivePages(bool force) {
  SceneObject* c = content.get();
  const float width = PageWidth();
  if (!c || m_PageCount == 0) {
    m_ActiveFirst = 0;
    m_ActiveLast = -1;
    return;
  }
  const float at = width > 0 ? -Offset() / width : static_cast<float>(m_Current);
  // At rest on page 3 with radius 1 this gives pages 2 to 4; at 3.4, where two pages show, it
  // gives 2 to 5.
  const int first = std::max(0, static_cast<int>(std::floor(at)) - activeRadius);
  const int last = std::min(m_PageCount - 1, static_cast<int>(std::ceil(at)) + activeRadius);
  if (!force && first == m_ActiveFirst && last == m_ActiveLast) return;
  auto page = [c](int i) { return c->GetChild(static_cast<size_t>(i)); };
  if (force) {
    for (int i = 0; i < m_PageCount; ++i) page(i)->SetActive(i >= first && i <= last);
  } else {
    // Only the old and new ranges are touched, so the cost does not grow with the number of pages.
    for (int i = std::max(0, m_ActiveFirst); i <= std::min(m_ActiveLast, m_PageCount - 1); ++i) {
      if (i < first || i > last) page(i)->SetActive(false);
    }
    for (int i = first; i <= last; ++i) page(i)->SetActive(true);
  }
  m_ActiveFirst = first;
  m_ActiveLast = last;
}

void PageSnapView::RemapReferences(const CloneMap& map) { content = map.Map(content); }

}  // namespace engine
