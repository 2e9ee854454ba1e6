#pragma once
// Steps every started routine once per frame; owned by the Engine.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Routine.h"

namespace engine {

class Behaviour;
class Component;

class RoutineScheduler {
 public:
  struct Clock {
    std::uint64_t frame = 0;
    std::int64_t micros = 0;
  };
  explicit RoutineScheduler(const Clock& clock);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineId Start(Behaviour& owner, Routine routine, std::string name);
  void Stop(const Behaviour& owner, const std::string& name);
  void Stop(RoutineId id);
  void StopAll(const Behaviour& owner);
  bool IsRunning(const Behaviour& owner, const std::string& name) const;
  size_t Count() const;

  void StepFrame();       // after Update
  void StepEndOfFrame();  // after LateUpdate

  const Clock& clock() const { return m_Clock; }

 private:
  struct Entry;
  bool Ready(Entry& e) const;
  void Resume(Entry& e);
  void Sweep();
  static bool Runnable(const Entry& e);

  const Clock& m_Clock;
  std::vector<std::unique_ptr<Entry>> m_Entries;
  RoutineId m_NextId = 1;
  int m_Depth = 0;  // >0 while a routine runs; sweeping waits until it is 0
};

}  // namespace engine
