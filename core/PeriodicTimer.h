#pragma once
// A repeating timer that calls its handler on its own thread, like a system timer. The driver
// counts pause time with it; tests give the driver a timer they tick by hand.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace WebSockClient {

class PeriodicTimer {
 public:
  using Handler = std::function<void()>;
  virtual ~PeriodicTimer() = default;

  // Sets the period and the handler. Call while stopped.
  virtual void Configure(std::chrono::milliseconds interval, Handler onElapsed) = 0;
  // The first tick comes one interval after Start. Starting a running timer restarts its period.
  virtual void Start() = 0;
  // No tick begins after Stop returns (one already running may finish). Callable from a tick.
  virtual void Stop() = 0;
};

// The real timer: one thread for the timer's life, started on the first Start.
class ThreadTimer final : public PeriodicTimer {
 public:
  ThreadTimer() = default;
  // Stops and joins the thread, so no tick runs after it returns (from a tick: detaches).
  ~ThreadTimer() override;

  void Configure(std::chrono::milliseconds interval, Handler onElapsed) override;
  void Start() override;
  void Stop() override;

 private:
  // Shared with the thread, which may outlive the timer when destroyed from its own tick.
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::chrono::milliseconds interval{1000};
    Handler onElapsed;
    bool running = false;
    bool quit = false;
    std::uint64_t generation = 0;  // bumped by every Start and Stop
  };
  static void Run(const std::shared_ptr<State>& state);

  std::shared_ptr<State> m_State = std::make_shared<State>();
  std::thread m_Thread;
};

}  // namespace WebSockClient
