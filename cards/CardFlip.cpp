#include "cards/CardFlip.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/SceneObject.h"

namespace {

// Under `parent`, keeping the place on the screen. Already there: left as it is, so its drawing
// order among its siblings stays (the resting place must stay under the pages).
void Reparent(engine::SceneObject& o, engine::SceneObject* parent) {
  if (o.parent() != parent) o.SetParent(parent, true);
}

void SetWorldRotation(engine::SceneObject& o, float degrees) {
  o.SetLocalRotation(degrees - (o.parent() ? o.parent()->rotation() : 0.0f));
}

}  // namespace

void CardFlip::Awake() { SetUp(); }

void CardFlip::SetUp() {
  if (!BookPanel || !m_SetUp.Take()) return;
  // In the panel's own terms, whatever scales it (the canvas, a layout that shrinks the peel);
  // the right edge stays a screen pixel inside.
  const float scale = BookPanel->lossyScale().x;
  const float s = scale > 0 ? scale : 1.0f;
  const engine::Vec2 size = BookPanel->size();
  const float w = size.x, h = size.y;
  const float wp = ((s * w - 1) * 0.5f) / s, hp = h;
  sb = {0, -0.5f * h};
  st = {0, 0.5f * h};
  ebr = {wp, -0.5f * h};
  // Turned a quarter, the mask's width is how far above the fold it reaches: 2w'+h' (not only
  // 2w') so that the upper part of an upright card is not cut away while it is peeled.
  if (ClippingPlane) ClippingPlane->object().SetSize({2 * wp + hp, 2 * wp + hp});
  if (Shadow) Shadow->object().SetSize({wp, 0.6f * wp + hp});
  if (Right) Right->object().SetActive(false);
  if (RightNext) RightNext->sprite = bookPages[0];
}

engine::Vec2 CardFlip::transformPoint(engine::Vec2 global) const {
  return BookPanel ? BookPanel->worldToLocal().Apply(global) : global;
}

void CardFlip::PlaceAt(engine::SceneObject& o, engine::Vec2 panelPoint) const {
  const engine::Vec2 world = BookPanel ? BookPanel->localToWorld().Apply(panelPoint) : panelPoint;
  o.SetPosition({world.x, world.y, o.position().z});
}

engine::Vec2 CardFlip::RestCorner() const {
  if (!RightNext) return {};
  return transformPoint(RightNext->object().WorldCorners()[0]);
}

void CardFlip::SetActive(bool bActive) {
  SetUp();
  pageDragging = false;
  // A spring-back still running would go on moving the pages and end by resetting the card, so it
  // is stopped before the new state is set.
  StopRoutine("TweenTo");
  if (bActive) initialize();
  if (BookPanel) BookPanel->SetActive(bActive);
}

void CardFlip::initialize() {
  SetUp();
  interactable = true;
  bFlipped = false;
  // The pages may have changed since the last hand (a new face, the deck's colours).
  if (RightNext) RightNext->sprite = bookPages[0];
  // The fold's shadow belongs to a drag: a card at rest shows none.
  if (Shadow) Shadow->object().SetActive(false);
  if (ClippingPlane) {
    ClippingPlane->object().SetPivot({1, 0.35f});
    PlaceAt(ClippingPlane->object(), sb);
  }
  if (Left) {
    LayFlat(*Left, bookPages[0]);
    Left->object().SetAsFirstSibling();
    Left->object().SetActive(true);
  }
  if (Right) {
    LayFlat(*Right, bookPages[1]);
    Right->object().SetActive(false);
  }
}

void CardFlip::LayFlat(engine::Image& page, const engine::Sprite& sprite) {
  engine::SceneObject& o = page.object();
  o.SetPivot({0, 0});
  PlaceAt(o, RestCorner());
  SetWorldRotation(o, 0);
  page.sprite = sprite;
}

void CardFlip::OnMouseDragRightPage() {
  if (!interactable) return;
  beginPosition = PointerInPanel();
  DragRightPageToPoint(ebr);
}

void CardFlip::DragRightPageToPoint(engine::Vec2 point) {
  f = point;
  pageDragging = true;
  initialize();
  if (Right) Right->object().SetActive(true);
  if (Shadow && enableShadowEffect) Shadow->object().SetActive(true);
  UpdateBookRTLToPoint(f);
}

void CardFlip::Update() {
  if (pageDragging && interactable) UpdateBook();
}

void CardFlip::UpdateBook() {
  const engine::Vec2 p = PointerInPanel();
  // The finger's travel since the touch is added to the corner, so the page does not jump to the
  // finger. Capping the height at the top edge keeps the fold at or below the card's middle.
  const engine::Vec2 target{ebr.x + p.x - beginPosition.x, std::min(st.y, ebr.y + p.y - beginPosition.y)};
  // The clamp stops a long frame from overshooting: 0.016 s moves f 16% of the way, 0.2 s would
  // give 2 and is held at 1.
  const float k = std::clamp(engine::Time::deltaTime() * kFollowRate, 0.0f, 1.0f);
  UpdateBookRTLToPoint(f + (target - f) * k);
}

void CardFlip::UpdateBookRTLToPoint(engine::Vec2 followLocation) {
  f = followLocation;
  if (!ClippingPlane || !BookPanel) return;
  engine::SceneObject& mask = ClippingPlane->object();
  if (Shadow) {
    Reparent(Shadow->object(), &mask);
    Shadow->object().SetLocalPosition({0, 0, 0});
    Shadow->object().SetLocalRotation(0);
  }
  if (Right) Reparent(Right->object(), &mask);
  // Left leaves the mask before the mask moves, otherwise it would be carried along, and nothing
  // below places it again. It goes back in afterwards, keeping its place but clipped at the new
  // fold.
  if (Left) Reparent(Left->object(), BookPanel.get());
  if (RightNext) Reparent(RightNext->object(), BookPanel.get());

  mask.SetPivot({1, 0.35f});
  SetWorldRotation(mask, -90);
  // With the bottom at -75 and f.y at 25 the fold lies at -25. Right, turned upside down with its
  // pivot at 25, hangs below that point, and the mask leaves its strip from -25 to 25 visible.
  PlaceAt(mask, {sb.x, sb.y + (f.y - sb.y) * 0.5f});
  if (Right) {
    PlaceAt(Right->object(), {ebr.x, f.y});
    SetWorldRotation(Right->object(), 180);
  }
  if (Left) {
    Reparent(Left->object(), &mask);
    Left->object().SetAsFirstSibling();
  }
  if (Shadow && Right) Reparent(Shadow->object(), &Right->object());
}

void CardFlip::ReleasePage() {
  if (!pageDragging) return;
  pageDragging = false;
  const engine::Vec2 p = PointerInPanel();
  // Judged by the finger's travel, not by f, which lags behind. The travel must exceed the card's
  // height: for a height of 150, 150 springs back and 151 opens.
  if (ebr.y + p.y - beginPosition.y > st.y) {
    if (ClippingPlane) {
      ClippingPlane->object().SetPivot({1, 0.35f});
      PlaceAt(ClippingPlane->object(), sb);
    }
    if (Left) {
      LayFlat(*Left, bookPages[0]);
      Left->object().SetAsFirstSibling();
      Left->object().SetActive(false);
    }
    if (Right) {
      // The open face lies on the panel, outside the mask, so none of it is clipped.
      Reparent(Right->object(), BookPanel.get());
      LayFlat(*Right, bookPages[1]);
      Right->object().SetActive(true);
    }
    interactable = false;
    bFlipped = true;
    if (Shadow) Shadow->object().SetActive(false);
    OnFlipped.Invoke();
  } else {
    TweenBack();
  }
}

void CardFlip::OnMouseRelease() {
  if (interactable) ReleasePage();
}

void CardFlip::OnMouseClick() {
  if (pageDragging) {
    ReleasePage();
    return;
  }
  if (Left) Left->sprite = bookPages[1];
  interactable = false;
  OnAway.Invoke();
}

void CardFlip::TweenBack() { StartRoutine(TweenTo(ebr, kTweenDuration), "TweenTo"); }

engine::Routine CardFlip::TweenTo(engine::Vec2 to, float duration) {
  // The small margin keeps 0.15 / 0.025 at six steps despite rounding.
  const int steps = static_cast<int>(duration / kTweenStep + 1e-3f);
  if (steps > 0) {
    const engine::Vec2 displacement = (to - f) * (1.0f / static_cast<float>(steps));
    for (int i = 0; i < steps - 1; ++i) {
      UpdateBookRTLToPoint(f + displacement);
      co_await engine::WaitSeconds(kTweenStep);
    }
  }
  if (RightNext) RightNext->sprite = bookPages[0];
  if (BookPanel) {
    if (RightNext) Reparent(RightNext->object(), BookPanel.get());
    if (Right) Reparent(Right->object(), BookPanel.get());
  }
  DragRightPageToPoint(ebr);
  if (Right) Right->object().SetActive(false);
  if (Shadow) Shadow->object().SetActive(false);
  pageDragging = false;
}

void CardFlip::OnBeginDrag(const engine::PointerEvent& e) {
  m_Pointer = e.pressPosition;  // where the finger touched down
  // beginPosition is taken from the press point; moving m_Pointer on afterwards makes the distance
  // covered before the drag was reported count as travel.
  OnMouseDragRightPage();
  m_Pointer = e.position;
}

void CardFlip::OnDrag(const engine::PointerEvent& e) { m_Pointer = e.position; }

void CardFlip::OnEndDrag(const engine::PointerEvent& e) {
  m_Pointer = e.position;
  OnMouseRelease();
}

void CardFlip::OnPointerClick(const engine::PointerEvent& e) {
  m_Pointer = e.position;
  OnMouseClick();
}

void CardFlip::RemapReferences(const engine::CloneMap& map) {
  canvas = map.Map(canvas);
  BookPanel = map.Map(BookPanel);
  ClippingPlane = map.Map(ClippingPlane);
  Shadow = map.Map(Shadow);
  Left = map.Map(Left);
  Right = map.Map(Right);
  RightNext = map.Map(RightNext);
}
