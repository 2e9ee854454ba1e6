// The real pause timer: its ticks come on its own thread. Waits are bounded by a condition.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/PeriodicTimer.h"

using namespace WebSockClient;
using namespace std::chrono_literals;

namespace {

struct Ticks {
  std::mutex mutex;
  std::condition_variable changed;
  int count = 0;
  std::thread::id thread;

  int Add() {
    std::lock_guard lock(mutex);
    ++count;
    thread = std::this_thread::get_id();
    changed.notify_all();
    return count;
  }
  bool WaitFor(int n) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, 5s, [&] { return count >= n; });
  }
  int Count() {
    std::lock_guard lock(mutex);
    return count;
  }
};

// A tick that stops the timer is its last one, and a later Start begins a new run.
TEST(ThreadTimer, TicksOnItsOwnThreadUntilStoppedFromATick) {
  Ticks ticks;
  std::atomic<int> stopAt = 3;
  {
    ThreadTimer timer;
    timer.Configure(1ms, [&] {
      if (ticks.Add() == stopAt) timer.Stop();
    });
    timer.Start();
    ASSERT_TRUE(ticks.WaitFor(3));
    EXPECT_NE(ticks.thread, std::this_thread::get_id());

    // Had the third tick not been the last, the count would run past 5 before the check below.
    stopAt = 5;
    timer.Start();
    ASSERT_TRUE(ticks.WaitFor(5));
  }  // joined: no tick after this
  EXPECT_EQ(ticks.Count(), 5);
}

TEST(ThreadTimer, DestroyWithoutStartOrWhileRunningReturns) {
  { ThreadTimer idle; }
  Ticks ticks;
  ThreadTimer running;
  running.Configure(1ms, [&] { ticks.Add(); });
  running.Start();
  ASSERT_TRUE(ticks.WaitFor(1));
}

}  // namespace
