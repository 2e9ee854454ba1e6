/*
 * Drives coroutine routines through an engine stepped by hand and checks the exact frame in which
 * they resume. The fixture loads a scene with a single Runner; a test hands it a coroutine through
 * StartRoutine, moves the clock on with Step, then compares the journal, a counter or the log with
 * what should have happened. Loading the scene takes no Step, so a routine started straight after
 * setup begins in frame 0 and the first Step is frame 1.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "tests/engine/Probe.h"

using namespace engine;
using enginetest::Journal;

namespace {

// A behaviour whose routines write into a journal with the frame they ran in.
class Runner : public Behaviour {
 public:
  explicit Runner(Journal& j) : journal(j) {}
  void Update() override { journal.push_back("Update@" + std::to_string(Time::frameCount())); }
  void LateUpdate() override { journal.push_back("LateUpdate@" + std::to_string(Time::frameCount())); }
  void Mark(const std::string& what) { journal.push_back(what + "@" + std::to_string(Time::frameCount())); }
  Journal& journal;
};

// The journal is declared ahead of the engine and so destroyed after it, which keeps the reference
// held by the Runner valid throughout engine teardown.
struct RoutineTest : ::testing::Test {
  Journal journal;
  Engine engine;
  Runner* runner = nullptr;
  void SetUp() override {
    engine.scenes().Register("Main", [this](Scene& s) { runner = &s.CreateRoot("Runner").AddComponent<Runner>(journal); });
    engine.scenes().LoadSceneNow("Main");
  }
  // Drops the per-frame Update and LateUpdate lines by prefix, so tests about routines need not
  // list them; a mark that itself began with "Update@" would vanish too.
  std::vector<std::string> Marks() const {
    std::vector<std::string> out;
    for (const auto& j : journal) {
      if (j.rfind("Update@", 0) != 0 && j.rfind("LateUpdate@", 0) != 0) out.push_back(j);
    }
    return out;
  }
};

TEST_F(RoutineTest, StartsAtOnceAndWaitsResumeInTheFirstFrameThatSatisfiesThem) {
  auto routine = [](Runner& r) -> Routine {
    r.Mark("begin");
    co_await NextFrame();
    r.Mark("next");
    co_await WaitSeconds(0.5);  // begun at t = 0.25: over in the first frame with t >= 0.75
    r.Mark("waited");
    co_await WaitSeconds(0);    // never resumes in the frame it began in
    r.Mark("zero");
  };
  // Eighths and quarters add up exactly in binary, so the clock hits 0.75 without rounding and the
  // wait can be tested right on its boundary.
  engine.Step(0.125);  // frame 1, t = 0.125
  runner->StartRoutine(routine(*runner), "r");
  EXPECT_EQ(Marks(), (std::vector<std::string>{"begin@1"}));
  engine.Step(0.125);  // frame 2, t = 0.25
  engine.Step(0.25);   // frame 3, t = 0.5
  engine.Step(0.125);  // frame 4, t = 0.625
  EXPECT_EQ(Marks(), (std::vector<std::string>{"begin@1", "next@2"}));
  engine.Step(0.125);  // frame 5, t = 0.75
  EXPECT_EQ(Marks().back(), "waited@5");
  engine.Step(0.125);
  EXPECT_EQ(Marks().back(), "zero@6");
  EXPECT_FALSE(runner->IsRoutineRunning("r"));
}

TEST_F(RoutineTest, RunsAfterUpdateAndEndOfFrameAfterEverything) {
  auto routine = [](Runner& r) -> Routine {
    co_await NextFrame();
    r.Mark("routine");
    co_await EndOfFrame();
    r.Mark("end-of-frame");
  };
  engine.Step(0.1);
  runner->StartRoutine(routine(*runner));
  journal.clear();
  engine.Step(0.1);
  EXPECT_EQ(journal, (std::vector<std::string>{"Update@2", "routine@2", "LateUpdate@2", "end-of-frame@2"}));
}

TEST_F(RoutineTest, WaitUntilAndWhileCheckOncePerFrame) {
  bool open = false;
  int checks = 0;
  auto routine = [&](Runner& r) -> Routine {
    co_await WaitUntil([&] { ++checks; return open; });
    r.Mark("until");
    co_await WaitWhile([&] { return open; });
    r.Mark("while");
  };
  runner->StartRoutine(routine(*runner));
  engine.Step(0.1);
  engine.Step(0.1);
  // Two steps, two checks: had the condition also been tested when the wait began in frame 0, the
  // count would be 3.
  EXPECT_EQ(checks, 2);
  open = true;
  engine.Step(0.1);
  EXPECT_EQ(Marks(), (std::vector<std::string>{"until@3"}));
  engine.Step(0.1);
  open = false;
  engine.Step(0.1);
  EXPECT_EQ(Marks().back(), "while@5");
}

TEST_F(RoutineTest, AwaitingANestedRoutineRunsItToItsEndAndCarriesItsFailure) {
  auto inner = [](Runner& r, bool fail) -> Routine {
    r.Mark("inner");
    co_await NextFrame();
    if (fail) throw std::runtime_error("boom");
    r.Mark("inner-done");
  };
  auto outer = [&](Runner& r) -> Routine {
    co_await inner(r, false);
    r.Mark("outer");
    try {
      co_await inner(r, true);
    } catch (const std::exception& e) {
      r.Mark(std::string("caught ") + e.what());
    }
  };
  runner->StartRoutine(outer(*runner));
  engine.Step(0.1);
  engine.Step(0.1);
  // Frame 1 runs the end of the first inner, the outer's mark and the start of the second inner in
  // one go: neither entering nor leaving a nested routine costs a frame. The throw in frame 2
  // surfaces at the outer's co_await, inside its try.
  EXPECT_EQ(Marks(), (std::vector<std::string>{"inner@0", "inner-done@1", "outer@1", "inner@1", "caught boom@2"}));
}

TEST_F(RoutineTest, AnUncaughtFailureIsLoggedAndEndsOnlyThatRoutine) {
  LogCapture log;
  auto failing = []() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("bad reply");
  };
  auto steady = [](Runner& r) -> Routine {
    for (;;) {
      co_await NextFrame();
      r.Mark("tick");
    }
  };
  runner->StartRoutine(failing(), "Failing");
  runner->StartRoutine(steady(*runner), "Steady");
  engine.Step(0.1);
  engine.Step(0.1);
  EXPECT_TRUE(log.Contains("Routine Failing failed: bad reply"));
  EXPECT_FALSE(runner->IsRoutineRunning("Failing"));
  EXPECT_TRUE(runner->IsRoutineRunning("Steady"));
}

TEST_F(RoutineTest, StopByNameAndStopAll) {
  int a = 0, b = 0;
  auto counter = [](int& n) -> Routine {
    for (;;) {
      ++n;
      co_await NextFrame();
    }
  };
  runner->StartRoutine(counter(a), "A");
  runner->StartRoutine(counter(b), "B");
  engine.Step(0.1);
  runner->StopRoutine("A");
  engine.Step(0.1);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 3);
  runner->StopAllRoutines();
  engine.Step(0.1);
  EXPECT_EQ(b, 3);
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
  int n = 0;
  auto self = [&](Runner& r) -> Routine {
    for (;;) {
      ++n;
      // Only a suspended coroutine may be destroyed, so a stop from inside must let the body run
      // on to its next co_await. Here n reaches 2 in the first step and the other three add
      // nothing.
      if (n == 2) r.StopRoutine("Self");
      co_await NextFrame();
    }
  };
  runner->StartRoutine(self(*runner), "Self");
  for (int i = 0; i < 4; ++i) engine.Step(0.1);
  EXPECT_EQ(n, 2);
}

TEST_F(RoutineTest, InactiveOwnersRoutinesWaitAndEndWithTheOwner) {
  int n = 0;
  auto counter = [&]() -> Routine {
    for (;;) {
      co_await WaitSeconds(0.1);
      ++n;
    }
  };
  runner->StartRoutine(counter(), "C");
  engine.Step(0.1);
  EXPECT_EQ(n, 1);
  runner->object().SetActive(false);
  engine.Step(0.1);
  engine.Step(0.1);
  EXPECT_EQ(n, 1);
  runner->object().SetActive(true);
  engine.Step(0.1);
  // Time missed while inactive is not made up: the overdue wait ends once, and the next one begins
  // in this frame.
  EXPECT_EQ(n, 2);
  Destroy(runner->object());
  engine.Step(0.1);
  EXPECT_EQ(engine.routines().Count(), 0u);
}

}  // namespace
