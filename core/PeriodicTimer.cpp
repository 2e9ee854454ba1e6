/*
 * Ticks on one background thread that sleeps on a condition variable. Start, Stop and the
 * destructor change the shared state under its mutex, then notify, and the thread rereads that
 * state when it wakes. Configure notifies nobody, so it belongs before Start.
 */
#include "core/PeriodicTimer.h"

namespace WebSockClient {

ThreadTimer::~ThreadTimer() {
  {
    std::lock_guard lock(m_State->mutex);
    m_State->quit = true;
    m_State->running = false;
  }
  m_State->changed.notify_all();
  if (m_Thread.joinable()) {
    if (m_Thread.get_id() == std::this_thread::get_id()) {
      m_Thread.detach();  // its own copy of the state keeps it safe until it returns
    } else {
      m_Thread.join();
    }
  }
}

void ThreadTimer::Configure(std::chrono::milliseconds interval, Handler onElapsed) {
  std::lock_guard lock(m_State->mutex);
  m_State->interval = interval;
  m_State->onElapsed = std::move(onElapsed);
}

void ThreadTimer::Start() {
  {
    std::lock_guard lock(m_State->mutex);
    m_State->running = true;
    // Ends the current run even if running was already true, so a second Start restarts the
    // period.
    ++m_State->generation;
  }
  m_State->changed.notify_all();
  if (!m_Thread.joinable()) m_Thread = std::thread([state = m_State] { Run(state); });
}

void ThreadTimer::Stop() {
  {
    std::lock_guard lock(m_State->mutex);
    m_State->running = false;
    ++m_State->generation;
  }
  m_State->changed.notify_all();
}

void ThreadTimer::Run(const std::shared_ptr<State>& state) {
  State& s = *state;
  std::unique_lock lock(s.mutex);
  while (!s.quit) {
    if (!s.running) {
      s.changed.wait(lock, [&] { return s.running || s.quit; });
      continue;
    }
    // One run of ticks; a Start or Stop in between begins a new one.
    const std::uint64_t generation = s.generation;
    auto next = std::chrono::steady_clock::now() + s.interval;
    while (!s.quit && generation == s.generation) {
      if (s.changed.wait_until(lock, next, [&] { return s.quit || generation != s.generation; })) break;
      // Counting from the previous deadline avoids drift: at 1000 ms, after a 300 ms handler, the
      // next tick is 700 ms away.
      next += s.interval;
      // Copied, then called unlocked, so a handler may call Stop without deadlocking.
      Handler onElapsed = s.onElapsed;
      lock.unlock();
      if (onElapsed) onElapsed();
      lock.lock();
    }
  }
}

}  // namespace WebSockClient
