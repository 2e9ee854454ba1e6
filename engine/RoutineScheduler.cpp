/*
 * Keeps the started routines and resumes each when its wait is over. Start runs a routine up to
 * its first wait; StepFrame then handles the waits tested per frame, and StepEndOfFrame those for
 * the end of the frame. Stopping only marks an entry, and Sweep erases marked, finished and
 * ownerless ones once no routine is being resumed.
 */
#include "engine/RoutineScheduler.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Log.h"

namespace engine {

// Held by unique_ptr because the promises keep a pointer to state: the entry must not move when
// the list grows.
struct RoutineScheduler::Entry {
  RoutineId id = 0;
  const Behaviour* owner = nullptr;
  // Tested before owner is dereferenced, since the raw pointer may outlive the component.
  std::weak_ptr<Component> ownerAlive;
  std::string name;
  Routine root;
  detail::RoutineState state;
  bool stopped = false;
  bool running = false;
  bool finished = false;
};

RoutineScheduler::RoutineScheduler(const Clock& clock) : m_Clock(clock) {}
RoutineScheduler::~RoutineScheduler() = default;

RoutineId RoutineScheduler::Start(Behaviour& owner, Routine routine, std::string name) {
  if (!routine.valid()) return 0;
  auto e = std::make_unique<Entry>();
  e->id = m_NextId++;
  e->owner = &owner;
  e->ownerAlive = owner.weak_from_this();
  e->name = std::move(name);
  e->root = std::move(routine);
  e->state.scheduler = this;
  e->state.leaf = e->root.handle();
  e->state.wait.kind = RoutineWait::Kind::Start;
  e->root.handle().promise().state = &e->state;
  Entry& ref = *e;
  // Copied now because the Sweep below may destroy the entry, for instance when the routine
  // finished without waiting.
  const RoutineId id = e->id;
  m_Entries.push_back(std::move(e));
  // Runs at once up to its first wait; an inactive owner's routine begins when it is active.
  if (Runnable(ref)) Resume(ref);
  Sweep();
  return id;
}

bool RoutineScheduler::Runnable(const Entry& e) {
  if (e.stopped || e.finished || e.ownerAlive.expired()) return false;
  // An inactive owner only pauses its routine: the wait stays stored and is tested again once the
  // owner is active.
  return e.owner->isActiveAndEnabled();
}

bool RoutineScheduler::Ready(Entry& e) const {
  const RoutineWait& w = e.state.wait;
  switch (w.kind) {
    case RoutineWait::Kind::Start: return true;
    case RoutineWait::Kind::EndOfFrame: return false;
    case RoutineWait::Kind::NextFrame: return m_Clock.frame > w.frame;
    // A 2 s wait begun in frame 10 at 5000000 ends in the first later frame at 7000000 or beyond;
    // a wait of 0 s still lasts until frame 11.
    case RoutineWait::Kind::Seconds: return m_Clock.frame > w.frame && m_Clock.micros >= w.untilMicros;
    // An empty predicate counts as false, so Until keeps waiting while While goes on in the next
    // frame.
    case RoutineWait::Kind::Until: return m_Clock.frame > w.frame && w.predicate && w.predicate();
    case RoutineWait::Kind::While: return m_Clock.frame > w.frame && !(w.predicate && w.predicate());
  }
  return false;
}

void RoutineScheduler::Resume(Entry& e) {
  e.running = true;
  // A counter, not a flag, because a routine may start another, which is resumed inside this call.
  ++m_Depth;
  e.state.wait = {};
  // The default if the routine suspends without storing a wait of its own: it goes on in the next
  // frame.
  e.state.wait.kind = RoutineWait::Kind::NextFrame;
  e.state.wait.frame = m_Clock.frame;
  e.state.leaf.resume();
  --m_Depth;
  e.running = false;
  // Only the root's end finishes the entry. An exception in a child is rethrown in its parent and,
  // if nobody catches it, ends up in the root's promise, to be logged here.
  if (e.root.done()) {
    e.finished = true;
    if (auto err = e.root.handle().promise().error) {
      try {
        std::rethrow_exception(err);
      } catch (const std::exception& ex) {
        Log::Error("Routine " + (e.name.empty() ? std::string("(unnamed)") : e.name) + " failed: " + ex.what());
      } catch (...) {
        Log::Error("Routine " + (e.name.empty() ? std::string("(unnamed)") : e.name) + " failed");
      }
    }
  }
}

void RoutineScheduler::StepFrame() {
  const size_t count = m_Entries.size();  // routines started during this pass already ran
  for (size_t i = 0; i < count && i < m_Entries.size(); ++i) {
    Entry& e = *m_Entries[i];
    if (!Runnable(e)) continue;
    bool ready = false;
    try {
      // The predicate runs here, outside the coroutine, so its exception cannot reach the promise;
      // it is logged and the routine stopped.
      ready = Ready(e);
    } catch (const std::exception& ex) {
      Log::Error("Routine " + e.name + " wait failed: " + ex.what());
      e.stopped = true;
    }
    if (ready) Resume(e);
  }
  Sweep();
}

void RoutineScheduler::StepEndOfFrame() {
  // Ids are collected first because a resumed routine may start others and so reallocate the list.
  // One that waits for the end of the frame again is resumed in the next pass, not twice in this
  // one.
  std::vector<RoutineId> waiting;
  for (const auto& e : m_Entries) {
    if (e->state.wait.kind == RoutineWait::Kind::EndOfFrame && Runnable(*e)) waiting.push_back(e->id);
  }
  for (RoutineId id : waiting) {
    auto it = std::find_if(m_Entries.begin(), m_Entries.end(), [&](const auto& e) { return e->id == id; });
    // Checked again, as a routine resumed earlier in this loop may have stopped this one or
    // deactivated its owner.
    if (it != m_Entries.end() && Runnable(**it) && (*it)->state.wait.kind == RoutineWait::Kind::EndOfFrame) {
      Resume(**it);
    }
  }
  Sweep();
}

void RoutineScheduler::Stop(const Behaviour& owner, const std::string& name) {
  for (auto& e : m_Entries) {
    // A routine that stops itself still runs on to its next suspension; the mark only prevents
    // further resumes.
    if (e->owner == &owner && e->name == name) e->stopped = true;
  }
  Sweep();
}

void RoutineScheduler::Stop(RoutineId id) {
  for (auto& e : m_Entries) {
    if (e->id == id) e->stopped = true;
  }
  Sweep();
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
  for (auto& e : m_Entries) {
    if (e->owner == &owner) e->stopped = true;
  }
  Sweep();
}

bool RoutineScheduler::IsRunning(const Behaviour& owner, const std::string& name) const {
  return std::any_of(m_Entries.begin(), m_Entries.end(), [&](const auto& e) {
    // A routine paused by an inactive owner still counts as running.
    return e->owner == &owner && e->name == name && !e->stopped && !e->finished;
  });
}

size_t RoutineScheduler::Count() const {
  return static_cast<size_t>(std::count_if(m_Entries.begin(), m_Entries.end(), [](const auto& e) {
    return !e->stopped && !e->finished && !e->ownerAlive.expired();
  }));
}

void RoutineScheduler::Sweep() {
  // A routine's frames may only be destroyed while no routine is running: the one being stopped
  // could be the caller.
  if (m_Depth > 0) return;
  std::erase_if(m_Entries, [](const auto& e) {
    return e->stopped || e->finished || e->ownerAlive.expired();
  });
}

}  // namespace engine
