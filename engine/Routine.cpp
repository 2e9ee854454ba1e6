/*
 * Links nested routines together and records what a suspended one waits for. Awaiting a child
 * makes it the leaf, the frame the scheduler resumes; when it ends, its parent becomes the leaf
 * again. The wait types only store a RoutineWait in the shared state, which the scheduler later
 * tests.
 */
#include "engine/Routine.h"

#include "engine/RoutineScheduler.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    if (p.state) p.state->leaf = p.continuation;
    // Returning the handle resumes the parent directly, without another trip through the
    // scheduler.
    return p.continuation;
  }
  // A root has no parent, so control goes back to whoever resumed the routine.
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
  promise_type& c = child.promise();
  // The child shares its parent's state, so a wait at any depth lands in the same place.
  c.state = parent.promise().state;
  c.continuation = parent;
  if (c.state) c.state->leaf = child;
  return child;
}

namespace {
RoutineWait MakeWait(Routine::Handle h, RoutineWait::Kind kind) {
  RoutineWait w;
  w.kind = kind;
  if (h.promise().state && h.promise().state->scheduler) {
    w.frame = h.promise().state->scheduler->clock().frame;
  }
  return w;
}
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) {
  RoutineWait w = MakeWait(h, RoutineWait::Kind::Seconds);
  const auto* s = h.promise().state ? h.promise().state->scheduler : nullptr;
  const std::int64_t now = s ? s->clock().micros : 0;
  // The cast truncates, so half a microsecond is added to round: 1.5 s gives 1500000.5, stored as
  // 1500000.
  w.untilMicros = now + static_cast<std::int64_t>(seconds * 1e6 + (seconds >= 0 ? 0.5 : -0.5));
  if (h.promise().state) h.promise().state->wait = std::move(w);
}

void NextFrame::await_suspend(Routine::Handle h) {
  if (h.promise().state) h.promise().state->wait = MakeWait(h, RoutineWait::Kind::NextFrame);
}

void EndOfFrame::await_suspend(Routine::Handle h) {
  if (h.promise().state) h.promise().state->wait = MakeWait(h, RoutineWait::Kind::EndOfFrame);
}

void WaitUntil::await_suspend(Routine::Handle h) {
  RoutineWait w = MakeWait(h, RoutineWait::Kind::Until);
  w.predicate = std::move(predicate);
  if (h.promise().state) h.promise().state->wait = std::move(w);
}

void WaitWhile::await_suspend(Routine::Handle h) {
  RoutineWait w = MakeWait(h, RoutineWait::Kind::While);
  w.predicate = std::move(predicate);
  if (h.promise().state) h.promise().state->wait = std::move(w);
}

}  // namespace engine
