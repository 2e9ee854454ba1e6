/*
 * Turns queued raw input into calls on scene components. The public input calls append to m_Queue,
 * and ProcessQueued drains it in order. For pointer input, HitTest finds the object under the
 * point, HandlerObject climbs from it to one that handles that kind of event, and Deliver calls
 * that object's components. m_Press carries the targets chosen at the press through to the
 * release, while m_Hover and m_Focused last across presses. TopModal is searched again whenever it
 * is needed, so a dialog shown by one handler already confines the next event.
 */
#include "engine/EventSystem.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/components/Layout.h"
#include "engine/components/Modal.h"
#include "engine/components/Selectable.h"

namespace engine {

void EventSystem::PointerDown(Vec2 p, int id) { m_Queue.emplace_back(Down{p, id}); }
void EventSystem::PointerMove(Vec2 p, int id) { m_Queue.emplace_back(Move{p, id}); }
void EventSystem::PointerUp(Vec2 p, int id) { m_Queue.emplace_back(Up{p, id}); }
void EventSystem::TextInput(std::string utf8) { m_Queue.emplace_back(Text{std::move(utf8)}); }
void EventSystem::TextEditing(std::string utf8) { m_Queue.emplace_back(Editing{std::move(utf8)}); }
void EventSystem::KeyPress(Key key, KeyMods mods) { m_Queue.emplace_back(KeyEv{key, mods}); }
void EventSystem::Wheel(Vec2 p, float steps) { m_Queue.emplace_back(WheelEv{p, steps}); }

namespace {

struct KeyNameEntry {
  Key key;
  std::string_view name;
};

// Both directions of the name lookup read this table, so a Key without an entry here shows as "?"
// and cannot be found by name.
constexpr KeyNameEntry kKeyNames[] = {
    {Key::Backspace, "Backspace"}, {Key::Delete, "Delete"}, {Key::Enter, "Enter"}, {Key::Tab, "Tab"},
    {Key::Escape, "Escape"},       {Key::Left, "Left"},     {Key::Right, "Right"}, {Key::Home, "Home"},
    {Key::End, "End"},             {Key::Up, "Up"},         {Key::Down, "Down"},   {Key::PageUp, "PageUp"},
    {Key::PageDown, "PageDown"},   {Key::Insert, "Insert"}, {Key::Space, "Space"},
    {Key::A, "A"}, {Key::B, "B"}, {Key::C, "C"}, {Key::D, "D"}, {Key::E, "E"}, {Key::F, "F"}, {Key::G, "G"},
    {Key::H, "H"}, {Key::I, "I"}, {Key::J, "J"}, {Key::K, "K"}, {Key::L, "L"}, {Key::M, "M"}, {Key::N, "N"},
    {Key::O, "O"}, {Key::P, "P"}, {Key::Q, "Q"}, {Key::R, "R"}, {Key::S, "S"}, {Key::T, "T"}, {Key::U, "U"},
    {Key::V, "V"}, {Key::W, "W"}, {Key::X, "X"}, {Key::Y, "Y"}, {Key::Z, "Z"},
    {Key::Digit0, "0"}, {Key::Digit1, "1"}, {Key::Digit2, "2"}, {Key::Digit3, "3"}, {Key::Digit4, "4"},
    {Key::Digit5, "5"}, {Key::Digit6, "6"}, {Key::Digit7, "7"}, {Key::Digit8, "8"}, {Key::Digit9, "9"},
};

// Folds only ASCII letters, independent of the locale: "PAGEUP" equals "PageUp", while other bytes
// must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
  // These two aliases are accepted on input only; KeyName gives back "Enter" and "Escape".
  if (SameName(name, "Return")) return Key::Enter;
  if (SameName(name, "Esc")) return Key::Escape;
  for (const auto& e : kKeyNames) {
    if (SameName(name, e.name)) return e.key;
  }
  return std::nullopt;
}

std::string_view KeyName(Key key) {
  for (const auto& e : kKeyNames) {
    if (e.key == key) return e.name;
  }
  return "?";
}

// Only queues the two events, so nothing happens until ProcessQueued runs, and an object drawn
// over the middle gets the tap instead.
void EventSystem::Tap(const SceneObject& object) {
  const auto corners = object.WorldCorners();
  // Corners 0 and 2 are taken as a diagonal, so their average is the centre even when rotated:
  // (100, 200) and (300, 260) give (200, 230).
  const Vec2 middle = (corners[0] + corners[2]) * 0.5f;
  PointerDown(middle);
  PointerUp(middle);
}

void EventSystem::SetFocus(InputField* field) {
  InputField* old = m_Focused.get();
  if (old == field) return;
  // The new focus is stored before onEndEdit runs, so a listener that asks focused() sees the new
  // field, not the one that just ended.
  m_Focused = field ? Ref<InputField>(field) : Ref<InputField>();
  if (old) old->onEndEdit.Invoke(old->text());
}

namespace {

// One enabled group that does not block is enough to make HitIn skip the object together with its
// whole subtree.
bool GroupBlocks(const SceneObject& o) {
  for (CanvasGroup* g : o.GetComponents<CanvasGroup>()) {
    if (g->enabled() && !g->blocksRaycasts) return false;
  }
  return true;
}

// Depth-first in reverse drawing order: children (drawn later) are tested before their parent.
SceneObject* HitIn(SceneObject& o, Vec2 p) {
  if (!o.activeSelf() || !GroupBlocks(o)) return nullptr;
  const Mask* mask = o.GetComponent<Mask>();
  const bool inside = o.ContainsWorldPoint(p);
  // An enabled mask hides its children from points outside it. Without one they are tested even
  // when the point misses the parent, since a child may reach beyond its parent's rectangle.
  if (!(mask && mask->enabled() && !inside)) {
    const auto& children = o.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (SceneObject* hit = HitIn(**it, p)) return hit;
    }
  }
  if (!inside) return nullptr;
  // Being inside is not enough: an object with no blocking component lets the point through to
  // whatever is drawn beneath.
  for (const auto& c : o.components()) {
    if (c->BlocksPointer()) return &o;
  }
  return nullptr;
}

// From the hit object upwards, but never past `bound` (the top-most modal) when one is given.
template <class Pred>
SceneObject* HandlerObject(SceneObject* from, Pred&& handles, const SceneObject* bound = nullptr) {
  // The bound itself is still tested before the climb stops. If the start is not beneath the
  // bound, the climb never meets it and runs to the root.
  for (SceneObject* o = from; o; o = o == bound ? nullptr : o->parent()) {
    for (const auto& c : o->components()) {
      auto* h = dynamic_cast<PointerHandler*>(c.get());
      auto* b = dynamic_cast<Behaviour*>(c.get());
      // A handler that is not a Behaviour has no enabled switch and counts as enabled.
      if (h && (!b || b->enabled()) && handles(*h)) return o;
    }
  }
  return nullptr;
}

// Calls every matching component on the one object, not just the first. A null target is allowed,
// so callers can pass on a failed search directly.
template <class Pred, class Fn>
void Deliver(SceneObject* target, Pred&& handles, Fn&& fn) {
  if (!target) return;
  // Holds the object for the whole loop, and the loop walks a copy of the component list, because
  // a handler may drop the object or change its components.
  auto keep = target->shared_from_this();
  for (const auto& c : std::vector(target->components())) {
    auto* h = dynamic_cast<PointerHandler*>(c.get());
    auto* b = dynamic_cast<Behaviour*>(c.get());
    if (h && (!b || b->enabled()) && handles(*h)) fn(*h);
  }
}

// The same predicate goes to HandlerObject and to Deliver, so the object chosen is one on which
// Deliver finds a component to call.
const auto kDown = [](const PointerHandler& h) { return h.HandlesPointerDown(); };
const auto kClick = [](const PointerHandler& h) { return h.HandlesClick(); };
const auto kDrag = [](const PointerHandler& h) { return h.HandlesDrag(); };
const auto kScroll = [](const PointerHandler& h) { return h.HandlesScroll(); };

// Depth-first in reverse drawing order, like hit testing: what is drawn on top is asked first.
bool KeyIn(SceneObject& o, Key key, KeyMods mods) {
  if (!o.activeSelf()) return false;
  auto keep = o.shared_from_this();
  // A copy, since a handler that returns false may still have changed the children while the walk
  // goes on.
  const auto children = o.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (KeyIn(**it, key, mods)) return true;
  }
  for (const auto& c : std::vector(o.components())) {
    auto* h = dynamic_cast<KeyHandler*>(c.get());
    auto* b = dynamic_cast<Behaviour*>(c.get());
    if (h && (!b || b->enabled()) && h->OnKey(key, mods)) return true;
  }
  return false;
}

// The first shown modal in reverse drawing order: the one drawn on top.
SceneObject* ModalIn(SceneObject& o) {
  if (!o.activeSelf()) return nullptr;
  const auto& children = o.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    // Children come first, so a modal nested inside another modal wins over the outer one.
    if (SceneObject* m = ModalIn(**it)) return m;
  }
  const Modal* modal = o.GetComponent<Modal>();
  return modal && modal->enabled() ? &o : nullptr;
}

// The root counts as within itself; a null object is within nothing.
bool IsWithin(const SceneObject* o, const SceneObject& root) {
  for (; o; o = o->parent()) {
    if (o == &root) return true;
  }
  return false;
}

// The dialog's own handlers first, then the managers that serve it.
bool KeyInModal(SceneObject& modal, Key key, KeyMods mods) {
  auto keep = modal.shared_from_this();
  if (KeyIn(modal, key, mods)) return true;
  // Looked up only after KeyIn, whose handlers may have changed the dialog's components.
  const Modal* m = modal.GetComponent<Modal>();
  if (!m) return false;
  for (const Ref<Behaviour>& ref : std::vector(m->keys)) {
    Behaviour* b = ref.get();
    auto* h = dynamic_cast<KeyHandler*>(b);
    // An empty reference gives a null h, so b is not touched. These behaviours are reached
    // directly rather than by KeyIn's walk down active objects, hence the check of active state as
    // well as enabled.
    if (h && b->isActiveAndEnabled() && h->OnKey(key, mods)) return true;
  }
  return false;
}

}  // namespace

SceneObject* EventSystem::TopModal() const {
  std::vector<Scene*> scenes = m_Engine.scenes().loadedScenes();  // drawing order
  for (auto s = scenes.rbegin(); s != scenes.rend(); ++s) {
    const auto& roots = (*s)->roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
      if (SceneObject* m = ModalIn(**it)) return m;
    }
  }
  return nullptr;
}

SceneObject* EventSystem::HitTest(Vec2 p) const {
  // A point that misses the modal yields nullptr rather than falling through to the scenes behind
  // it.
  if (SceneObject* modal = TopModal()) return HitIn(*modal, p);
  std::vector<Scene*> scenes = m_Engine.scenes().loadedScenes();  // drawing order
  for (auto s = scenes.rbegin(); s != scenes.rend(); ++s) {
    const auto& roots = (*s)->roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
      if (SceneObject* hit = HitIn(**it, p)) return hit;
    }
  }
  return nullptr;
}

void EventSystem::ProcessQueued() {
  while (!m_Queue.empty()) {
    // Taken off the queue before it is handled, so the look-ahead for moves sees the following
    // event. Events that handlers queue meanwhile are processed by this same loop.
    Event e = std::move(m_Queue.front());
    m_Queue.pop_front();
    if (auto* d = std::get_if<Down>(&e)) {
      OnDown(d->p, d->id);
    } else if (auto* m = std::get_if<Move>(&e)) {
      // A mouse sends many moves a frame; without a press only the last of a run matters.
      const auto* next = m_Queue.empty() ? nullptr : std::get_if<Move>(&m_Queue.front());
      // With no press, three queued moves of pointer 0 in a row cause one OnMove, for the third.
      // During a press each one counts, because drag deltas are measured from move to move.
      if (m_Press.down || !(next && next->id == m->id)) OnMove(m->p, m->id);
    } else if (auto* u = std::get_if<Up>(&e)) {
      OnUp(u->p, u->id);
    } else if (auto* t = std::get_if<Text>(&e)) {
      if (InputField* f = FocusedUnderModal()) f->TypeText(t->text);
    } else if (auto* c = std::get_if<Editing>(&e)) {
      if (InputField* f = FocusedUnderModal()) f->SetComposition(c->text);
    } else if (auto* k = std::get_if<KeyEv>(&e)) {
      OnKey(k->key, k->mods);
    } else if (auto* w = std::get_if<WheelEv>(&e)) {
      OnWheel(w->p, w->steps);
    }
  }
}

void EventSystem::OnDown(Vec2 p, int id) {
  // This runs the full release, including a possible click or drag end, before the hit test, so
  // the new press sees the scene as those handlers left it.
  if (m_Press.down) OnUp(m_Press.last, m_Press.id);  // a second pointer ends the first press
  SceneObject* hit = HitTest(p);
  m_Press = {};
  m_Press.down = true;
  m_Press.id = id;
  m_Press.pressPosition = m_Press.last = p;
  m_Press.hit = hit;
  PointerEvent ev{id, p, p, {0, 0}, hit};
  const SceneObject* modal = TopModal();
  SceneObject* downTarget = HandlerObject(hit, kDown, modal);
  Deliver(downTarget, kDown, [&](PointerHandler& h) { h.OnPointerDown(ev); });
  m_Press.clickTarget = HandlerObject(hit, kClick, modal);
  m_Press.dragTarget = HandlerObject(hit, kDrag, modal);
  SetHover(m_Press.clickTarget.get());
  // SetHover returns early when the mouse was already over the control, so the pressed state has
  // to be told separately.
  TellPointerState(m_Press.clickTarget.get());
  // A press outside the focused field ends its editing.
  InputField* field = hit ? hit->GetComponentInParent<InputField>() : nullptr;
  // Pressing a child of the focused field finds that field through its parents and keeps the
  // focus.
  if (focused() && focused() != field) SetFocus(nullptr);
}

void EventSystem::OnMove(Vec2 p, int id) {
  if (!m_Press.down || id == m_Press.id) SetHover(HandlerObject(HitTest(p), kClick, TopModal()));
  if (!m_Press.down || id != m_Press.id) return;
  // Built before m_Press.last moves on, so delta is the step since the previous move and not the
  // distance from the press.
  PointerEvent ev{id, p, m_Press.pressPosition, p - m_Press.last, m_Press.hit.get()};
  m_Press.last = p;
  SceneObject* drag = m_Press.dragTarget.get();
  if (!drag) return;
  if (!m_Press.dragging) {
    const Vec2 moved = p - m_Press.pressPosition;
    // With the default threshold of 10, a press at (0, 0) moved to (6, 0) does nothing yet. A move
    // on to (12, 0) then sends OnBeginDrag and OnDrag, both with delta (6, 0).
    if (std::hypot(moved.x, moved.y) < dragThreshold) return;
    m_Press.dragging = true;
    Deliver(drag, kDrag, [&](PointerHandler& h) { h.OnBeginDrag(ev); });
  }
  Deliver(m_Press.dragTarget.get(), kDrag, [&](PointerHandler& h) { h.OnDrag(ev); });
}

void EventSystem::OnUp(Vec2 p, int id) {
  if (!m_Press.down || id != m_Press.id) return;
  Press press = m_Press;
  // Cleared before any handler runs, and before TellPointerState, which reads m_Press and so now
  // reports the control as no longer pressed.
  m_Press = {};
  TellPointerState(press.clickTarget.get());
  if (id != 0) SetHover(nullptr);  // a lifted finger hovers nothing
  PointerEvent ev{id, p, press.pressPosition, p - press.last, press.hit.get()};
  const SceneObject* modal = TopModal();
  // The release goes to the handler found from the object that was pressed, wherever the pointer
  // is now.
  SceneObject* downTarget = HandlerObject(press.hit.get(), kDown, modal);
  Deliver(downTarget, kDown, [&](PointerHandler& h) { h.OnPointerUp(ev); });
  if (press.dragging) {
    Deliver(press.dragTarget.get(), kDrag, [&](PointerHandler& h) { h.OnEndDrag(ev); });
    // A drag never ends in a click. Without a drag target, dragging stays false, so a press that
    // wandered far and came back to its control still clicks.
    return;
  }
  // A click needs the release over the same control that was pressed.
  SceneObject* clickTarget = press.clickTarget.get();
  if (clickTarget && HandlerObject(HitTest(p), kClick, modal) == clickTarget) {
    Deliver(clickTarget, kClick, [&](PointerHandler& h) { h.OnPointerClick(ev); });
  }
}

InputField* EventSystem::FocusedUnderModal() {
  SceneObject* modal = TopModal();
  // Asking has a side effect: a field outside the modal loses the focus here and its onEndEdit
  // fires, so the text that prompted the call is dropped.
  if (modal && focused() && !IsWithin(&focused()->object(), *modal)) SetFocus(nullptr);
  return focused();
}

void EventSystem::OnKey(Key key, KeyMods mods) {
  if (InputField* f = FocusedUnderModal(); f && f->PressKey(key, mods)) return;
  SceneObject* modal = TopModal();
  if (modal) {
    // Whatever the outcome, the key goes no further than the modal; an unused Enter or Escape just
    // ends the typing.
    if (!KeyInModal(*modal, key, mods) && (key == Key::Enter || key == Key::Escape)) SetFocus(nullptr);
    return;
  }
  std::vector<Scene*> scenes = m_Engine.scenes().loadedScenes();  // drawing order
  for (auto s = scenes.rbegin(); s != scenes.rend(); ++s) {
    const auto roots = (*s)->roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
      if (KeyIn(**it, key, mods)) return;
    }
  }
  // Nothing on the screen wants them: Enter and Escape end the typing.
  if (key == Key::Enter || key == Key::Escape) SetFocus(nullptr);
}

void EventSystem::SetHover(SceneObject* target) {
  SceneObject* old = m_Hover.get();
  if (old == target) return;
  // Stored first because TellPointerState compares with m_Hover: the old control is then told
  // false and the new one true.
  m_Hover = target ? Ref<SceneObject>(target) : Ref<SceneObject>();
  TellPointerState(old);
  TellPointerState(target);
}

void EventSystem::TellPointerState(SceneObject* object) {
  if (!object) return;
  const bool hovered = object == m_Hover.get();
  // Independent of hover: a control held while the pointer slides off it is pressed but not
  // hovered.
  const bool pressed = m_Press.down && object == m_Press.clickTarget.get();
  for (Selectable* s : object->GetComponents<Selectable>()) s->SetPointerState(hovered, pressed);
}

void EventSystem::OnWheel(Vec2 p, float steps) {
  SceneObject* hit = HitTest(p);
  SceneObject* target = HandlerObject(hit, kScroll, TopModal());
  PointerEvent ev{0, p, p, {0, 0}, hit};
  Deliver(target, kScroll, [&](PointerHandler& h) { h.OnScroll(ev, steps); });
}

bool SendClick(SceneObject& object) {
  // No bound is passed, so a shown modal does not stop this click. The event names the given
  // object and its middle even when a parent handles it.
  SceneObject* target = HandlerObject(&object, kClick);
  if (!target) return false;
  const auto corners = object.WorldCorners();
  const Vec2 middle = (corners[0] + corners[2]) * 0.5f;
  PointerEvent ev{0, middle, middle, {0, 0}, &object};
  Deliver(target, kClick, [&](PointerHandler& h) { h.OnPointerClick(ev); });
  return true;
}

}  // namespace engine
