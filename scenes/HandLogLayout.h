#pragma once
// Where the hand log stands on the table: its button under the options button, its window over
// the whole table. Canvas pixels from the parent's centre, y up; HandLogPanel.cpp reads only these.

#include "engine/Math.h"

namespace scenes::hand_log_layout {

using engine::Vec2;

inline constexpr Vec2 kButtonAt{425, 785};  // in the table's top bar
inline constexpr Vec2 kButton{200, 80};

inline constexpr Vec2 kWindowAt{0, 10};
inline constexpr Vec2 kWindow{1010, 1700};
// The scrolled list or course, under the title.
inline constexpr Vec2 kViewAt{0, -15};
inline constexpr Vec2 kView{930, 1370};
inline constexpr Vec2 kCloseAt{230, -770};
inline constexpr Vec2 kBackAt{-230, -770};
inline constexpr Vec2 kFooterButton{380, 104};

// One hand in the list: a plate of three lines.
inline constexpr int kListFont = 31;
inline constexpr float kListLine = 46;
inline constexpr float kItemPad = 14;   // inside the plate, around the lines
inline constexpr float kItemGap = 14;   // between plates
// The whole course of one hand.
inline constexpr int kCourseFont = 33;
inline constexpr float kCourseLine = 50;
inline constexpr float kCourseIndent = 24;
// A card inside a line: a small white face with the rank and suit in the suit's colour.
inline constexpr float kCardPad = 7;    // each side of the text
inline constexpr float kCardInset = 5;  // above and below, inside the line

}  // namespace scenes::hand_log_layout
