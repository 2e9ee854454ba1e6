#pragma once
// Routines: timed steps written as C++20 coroutines.
//
//   Routine LoginRoutine() {
//     Send_Login(...);
//     co_await WaitUntil([&] { return reply != nullptr; });
//     co_await WaitSeconds(2);
//     co_await OtherRoutine();   // runs it to its end
//   }
//
// A routine is started by a Behaviour (StartRoutine) and stepped by the engine once per frame
// after Update.
//
// Capture by reference in the predicates of WaitUntil and WaitWhile ([&page], not [page]): the
// routine's frame outlives its wait, and g++ 12 destroys by-value captures of a lambda made inside
// a co_await expression twice, which frees a captured shared_ptr early. Waits resume in the first frame that satisfies them, never the frame they began in
// (EndOfFrame resumes at the end of the frame it began in).

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

using RoutineId = std::uint64_t;
class RoutineScheduler;

namespace detail {
struct RoutineState;  // one started routine: its wait and the innermost running frame
}

class Routine {
 public:
  struct promise_type {
    detail::RoutineState* state = nullptr;
    std::coroutine_handle<promise_type> continuation;  // the routine awaiting this one
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : m_Handle(h) {}
  Routine(Routine&& o) noexcept : m_Handle(std::exchange(o.m_Handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      m_Handle = std::exchange(o.m_Handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(m_Handle); }
  bool done() const { return !m_Handle || m_Handle.done(); }
  Handle handle() const { return m_Handle; }
  Handle release() { return std::exchange(m_Handle, {}); }

  // co_await of a routine inside another runs it to its end; its failure rethrows here.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const {
      if (child && child.promise().error) std::rethrow_exception(child.promise().error);
    }
  };
  Awaiter operator co_await() & noexcept { return {m_Handle}; }
  Awaiter operator co_await() && noexcept { return {m_Handle}; }

 private:
  void Reset() {
    if (m_Handle) m_Handle.destroy();
    m_Handle = {};
  }
  Handle m_Handle;
};

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { Start, NextFrame, Seconds, EndOfFrame, Until, While };
  Kind kind = Kind::Start;
  std::uint64_t frame = 0;     // frame in which the wait began
  std::int64_t untilMicros = 0;  // Seconds: engine time at which it is over
  std::function<bool()> predicate;  // Until / While
};

namespace detail {
struct RoutineState {
  RoutineWait wait;
  Routine::Handle leaf;  // innermost frame to resume
  RoutineScheduler* scheduler = nullptr;
};

struct WaitAwaiterBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};
}  // namespace detail

struct WaitSeconds : detail::WaitAwaiterBase {
  double seconds;
  explicit WaitSeconds(double s) : seconds(s) {}
  void await_suspend(Routine::Handle h);
};

struct NextFrame : detail::WaitAwaiterBase {
  void await_suspend(Routine::Handle h);
};

struct EndOfFrame : detail::WaitAwaiterBase {
  void await_suspend(Routine::Handle h);
};

struct WaitUntil : detail::WaitAwaiterBase {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h);
};

struct WaitWhile : detail::WaitAwaiterBase {
  std::function<bool()> predicate;
  explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
  void await_suspend(Routine::Handle h);
};

}  // namespace engine
