#pragma once
// Where the table's small widgets stand (TableWidgets.cpp reads only these): the stakes under the
// leave button, the line of a player waiting for the next hand above his seat, and the options'
// row for the hand files. Canvas pixels from the parent's centre, y up.

#include "engine/Math.h"

namespace scenes::table_widgets_layout {

using engine::Vec2;

// The stakes: a small plate in the top bar, mirroring the hand log's button on the right.
inline constexpr Vec2 kStakesAt{-425, 785};
inline constexpr Vec2 kStakes{200, 80};
// "waiting for the next hand", above the local seat, clear of the side seats' plates.
inline constexpr Vec2 kWaitingAt{0, -330};
inline constexpr Vec2 kWaiting{540, 60};

// The hand files' row in the options: a caption over four choices and the unit.
inline constexpr Vec2 kKeepDaysRow{660, 130};
inline constexpr float kKeepDaysCaptionY = 36;
inline constexpr float kKeepDaysChoiceY = -26;
inline constexpr Vec2 kKeepDaysChoice{118, 58};
inline constexpr float kKeepDaysChoiceGap = 128;

}  // namespace scenes::table_widgets_layout
