#pragma once
// Taking a seat in a room by its number alone (the `enter-room` verb, `--room N`): the room's
// blind class is asked of the server, then the room list's own entry flow runs, exactly as when
// the room's play button is tapped.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"

namespace app {

inline constexpr const char* kTableScene = "4_HoldemPlay";
inline constexpr const char* kChannelScene = "2_1Channel";

enum class RoomEntryResult { Running, Entered, NoMoney, FullRoom, NoRoom, Unexpected };
const char* Describe(RoomEntryResult result);

// Runs the entry on the current scene (it ends with that scene, which the success replaces).
// `blindType` < 0 asks the server for the room's class first (`roominfo`); the room list knows
// it from the page. Failures show their alert on the scene's AlertPanel when it has one.
class RoomEntry : public engine::Cloneable<RoomEntry, engine::Behaviour> {
 public:
  RoomEntryResult result = RoomEntryResult::Running;

  void RoomIn(std::int32_t roomIdx, std::int32_t blindType);

 private:
  engine::Routine RoomInWork(std::int32_t roomIdx, std::int32_t blindType);
};

// Starts an entry on an object of its own in the active scene; null when no scene is active.
RoomEntry* StartRoomEntry(engine::SceneManager& scenes, std::int32_t roomIdx);

// `tamblor --room N`: once the channel screen is open (the player is logged in), takes a seat in
// room N, once per run. A failed entry leaves the player on the channel screen with the alert.
class AutoRoomEntry {
 public:
  explicit AutoRoomEntry(std::int32_t roomIdx) : m_RoomIdx(roomIdx) {}
  // Between frames.
  void Tick(engine::SceneManager& scenes);
  bool started() const { return m_Started; }

 private:
  std::int32_t m_RoomIdx;
  bool m_Started = false;
};

}  // namespace app
