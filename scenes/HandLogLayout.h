#pragma once
// Where the hand log stands on the table: its button under the options button, its window over
// the whole table. Canvas pixels from the parent's centre, y up; HandLogPanel.cpp reads only these.

#include "engine/Math.h"

namespace scenes::hand_log_layout {

using engine::Vec2;

inline constexpr Vec2 kButtonAt{425, 785};  // in the table's top bar
inline constexpr Vec2 kButton{200, 80};
// The strip saying the log is away for the player's turn: under the jackpot, above the seats.
inline constexpr Vec2 kAsideAt{0, 770};
inline constexpr Vec2 kAside{560, 64};

inline constexpr Vec2 kWindowAt{0, 10};
inline constexpr Vec2 kWindow{1010, 1700};
// The scrolled list or course (or the graph), under the title and the tool row.
inline constexpr Vec2 kViewAt{0, -85};
inline constexpr Vec2 kView{930, 1230};
// The tool row under the title: the graph and export buttons, the export's line below them.
inline constexpr Vec2 kGraphBtnAt{-240, 640};
inline constexpr Vec2 kExportBtnAt{240, 640};
inline constexpr Vec2 kToolButton{420, 76};
inline constexpr Vec2 kReplayBtnAt{0, 640};  // in the course, in their place
inline constexpr Vec2 kStatusAt{0, 572};
inline constexpr Vec2 kStatus{930, 46};

// The results graph inside the view: a summary line, the range buttons, the plot.
inline constexpr Vec2 kGraphSummaryAt{-120, 570};
inline constexpr Vec2 kGraphSummary{680, 60};
inline constexpr Vec2 kRangeTodayAt{250, 570};
inline constexpr Vec2 kRangeAllAt{250, 490};
inline constexpr Vec2 kRangeButton{400, 68};
inline constexpr Vec2 kPlotAt{70, -90};
inline constexpr Vec2 kPlot{790, 1000};
inline constexpr float kPlotPad = 30;      // inside the plot, around the line
inline constexpr float kLineWidth = 5;
inline constexpr float kPoint = 14;        // the dot of one hand
inline constexpr float kPointHit = 34;     // what a tap on it may miss by
inline constexpr int kAxisFont = 26;
inline constexpr Vec2 kAxisLabel{150, 36};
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
