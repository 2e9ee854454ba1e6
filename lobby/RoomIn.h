#pragma once
// Sitting down in a room: the wallet rule, the `roomin` request and its reply, the three ways it
// can fail, and the move to the table. The room list's play button goes through here, and so
// does anything else that must enter a room exactly as a tap would (scripts, tests).

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"

namespace lobby {

inline const std::string kTableScene{"4_HoldemPlay"};

enum class RoomInResult {
  NoMoney,     // refused here: the wallet is empty or below the class's need; nothing sent
  Entered,     // the table scene is being loaded
  Full,        // the server answered -3
  NoRoom,      // gone, or any failed reply
  Unexpected,  // an index other than the one asked for
  NoAnswer,    // no reply in time, or the player stopped waiting (Escape)
};

struct RoomInOptions {
  engine::Ref<engine::SceneObject> loadingPanel;   // shown while the entry is under way
  std::function<void()> onNoRoom;                  // the room list refreshes itself here
  std::function<void(RoomInResult)> onDone;        // every outcome, after its alert
  std::function<bool()> stillWanted;               // false ends the wait (Escape)
};

// Checks the wallet (the NoMoney alert when short, and false) and otherwise starts the entry
// routine on `owner`, which the entry then ends with. True when the request is on its way.
bool StartRoomIn(engine::Behaviour& owner, std::int32_t roomIdx, std::int32_t blindType, RoomInOptions options = {});

// The entry itself, for a caller that has checked the wallet: loading panel, "방입장중" and the
// request, the reply, then the alert and log line of a failure or, on success, the room
// recorded for the table, the room-in sound, one second, and the table scene. Without a reply
// in 15 s (or when stillWanted turns false) the panel goes and the player stays on the list; a
// late reply that seats the player after all is answered with "roomout", so the server's
// state matches the screen.
engine::Routine RoomInWork(std::int32_t roomIdx, std::int32_t blindType, RoomInOptions options);

// Records the room the table is to show and loads the table scene a frame later (logged as
// "Loading 4_HoldemPlay for room N"). False when this build has no table scene.
bool LoadTable(std::int32_t roomIdx);

// The server has seated the player in `roomIdx` (entered or created): it is the room the table
// shows and the one a dropped link goes back to.
void NoteSeated(std::int32_t roomIdx, std::int32_t blindType);

}  // namespace lobby
