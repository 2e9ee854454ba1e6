#pragma once
// Taking a seat in a room, as the room list does when a room's play button is tapped: the wallet
// rule of the room's blind class, `roomin`, its reply, and the table one second after success.
// Kept apart so that the room list's own entry code and the automation verb share one flow.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace app {

inline constexpr const char* kTableScene = "4_HoldemPlay";

// The wallet money a blind class needs: 20, 50 and 100 million for classes 2 to 4, 10 million
// for every other class.
std::int64_t NeededRoomMoney(std::int32_t blindType);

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
  void Finish(RoomEntryResult result);
};

}  // namespace app
