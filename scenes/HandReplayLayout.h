#pragma once
// Where the hand replay stands: a table over the whole canvas with up to nine seats around the
// felt, the board and pot in the middle, the caption above and the controls below. Canvas pixels
// from the canvas's centre, y up; HandReplay.cpp reads only these.

#include <array>

#include "engine/Math.h"

namespace scenes::hand_replay_layout {

using engine::Vec2;

struct SeatPlace {
  Vec2 at;   // the plate with nick and chips
  Vec2 bet;  // where its bet lies on the felt
};

// Clockwise from the bottom middle; a hand of n seats takes the first n.
inline constexpr std::array<SeatPlace, 9> kSeats = {{
    {{0, -600}, {0, -330}},
    {{-390, -430}, {-200, -250}},
    {{-410, -60}, {-210, -40}},
    {{-390, 330}, {-200, 200}},
    {{-170, 540}, {-90, 300}},
    {{170, 540}, {90, 300}},
    {{390, 330}, {200, 200}},
    {{410, -60}, {210, -40}},
    {{390, -430}, {200, -250}},
}};
inline constexpr Vec2 kPlate{250, 96};
inline constexpr Vec2 kCard{74, 104};
inline constexpr float kCardsAbove = 100;  // the hand cards' middle above the plate's
inline constexpr float kCardGap = 0.7f;    // second card offset, in card widths
inline constexpr Vec2 kChip{44, 44};
inline constexpr Vec2 kBetText{200, 40};

inline constexpr Vec2 kBoardAt{0, 60};
inline constexpr Vec2 kBoardCard{110, 154};
inline constexpr float kBoardGap = 122;
inline constexpr Vec2 kPotAt{0, -80};
inline constexpr Vec2 kPot{360, 56};
inline constexpr Vec2 kJackpotAt{0, 700};  // a jackpot's chips come from the top, not the pot

inline constexpr Vec2 kCaptionAt{0, 830};
inline constexpr Vec2 kCaption{1000, 70};
inline constexpr Vec2 kStepAt{0, 760};
inline constexpr Vec2 kStep{600, 44};
inline constexpr Vec2 kCloseAt{-330, -830};
inline constexpr Vec2 kPauseAt{0, -830};
inline constexpr Vec2 kNextAt{330, -830};
inline constexpr Vec2 kButton{300, 100};

inline constexpr float kStepSeconds = 1.2f;  // one action at normal speed
inline constexpr float kFlySeconds = 0.4f;   // chips on their way

}  // namespace scenes::hand_replay_layout
