#pragma once
// Where the hand log stands on the table: its button under the options button, its window over
// the whole table. Canvas pixels from the parent's centre, y up; HandLogPanel.cpp reads only these.
// On the landscape canvas the log and its replay stand in a column at the left edge instead, so
// the felt's middle and the betting panel at the bottom right stay in sight.

#include <string>

#include "engine/Math.h"
#include "engine/components/Layout.h"
#include "scenes/HandReplayLayout.h"

namespace scenes::hand_log_layout {

using engine::Vec2;

inline constexpr Vec2 kButtonAt{425, 785};  // in the table's top bar
inline constexpr Vec2 kButton{200, 80};
// The strip saying the log is away for the player's turn: under the jackpot, above the seats.
inline constexpr Vec2 kAsideAt{0, 770};
inline constexpr Vec2 kAside{560, 64};
inline constexpr Vec2 kWideAsideAt{-705, -480};
inline constexpr float kWideAsideScale = 0.85f;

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
inline constexpr Vec2 kEmptyAt{0, 300};  // "no hands yet", over the empty list
inline constexpr Vec2 kEmpty{800, 60};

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

// --- the landscape canvas: a column at the left edge under the top bar, the table's height
// minus the bar, so the board, the pot and the betting panel at the bottom right stay in sight.
// The texts keep their portrait sizes and the list and course wrap to the narrower view; only the
// buttons, two abreast where the portrait window has room for them, are shrunk whole.
inline constexpr Vec2 kWideColumnAt{-640, -50};
inline constexpr Vec2 kWideColumn{620, 960};
inline constexpr Vec2 kWideViewAt{0, -45};
inline constexpr Vec2 kWideView{580, 600};
inline constexpr float kWideToolY = 326, kWideFooterY = -412, kWideButtonX = 145;
inline constexpr float kWideToolScale = 0.66f;    // the tool and range buttons: 277 x 50
inline constexpr float kWideFooterScale = 0.72f;  // "Буцах" and "Хаах": 274 x 75
// The replay is a whole table of portrait shape, shrunk whole into the column; its caption and
// controls come a little closer to the seats to fit the column's shape.
inline constexpr float kWideReplayScale = kWideColumn.x / 1080;
inline constexpr Vec2 kWideReplay{1080, kWideColumn.y / kWideReplayScale};
inline constexpr float kWideReplayInset = 50;  // the caption and the buttons
inline constexpr float kWideStepInset = 45;      // the step line, clear of the top seats' cards

// The lines for the table scene's wide table, paths from its root.
inline void WideTable(engine::LayoutRules& rules) {
  auto place = [&rules](std::string path, Vec2 center, std::optional<Vec2> size = std::nullopt,
                        std::optional<float> scale = std::nullopt) {
    rules.push_back({std::move(path), center, size, scale, {}});
  };
  const std::string log = "HandLog/HandLogPanel";
  const std::string window = log + "/Window";
  // The dialog's dimming shrinks to the column: the table beside it is not darkened.
  place(log, kWideColumnAt, kWideColumn);
  place(log + "/Shadow", {0, -20}, Vec2{kWideColumn.x + 80, kWideColumn.y + 80});
  place(window, {0, 0}, kWideColumn);
  const float top = kWideColumn.y / 2;
  place(window + "/Title", {0, top - 56}, Vec2{kWideView.x, 70});
  place(window + "/TitleRule", {0, top - 104}, Vec2{kWideView.x - 40, 3});
  place(window + "/HandLogGraph", {-kWideButtonX, kWideToolY}, std::nullopt, kWideToolScale);
  place(window + "/HandLogExport", {kWideButtonX, kWideToolY}, std::nullopt, kWideToolScale);
  place(window + "/HandLogReplay", {0, kWideToolY}, std::nullopt, kWideToolScale);
  place(window + "/HandLogStatus", {0, kWideToolY - 48}, Vec2{kWideView.x, 40});
  place(window + "/List", kWideViewAt, kWideView);
  place(window + "/Course", kWideViewAt, kWideView);
  place(window + "/Empty", {0, 150}, Vec2{kWideView.x, 100});
  place(window + "/HandLogBack", {-kWideButtonX, kWideFooterY}, std::nullopt, kWideFooterScale);
  place(window + "/HandLogClose", {kWideButtonX, kWideFooterY}, std::nullopt, kWideFooterScale);
  // The graph in the same view: its summary and range buttons above a narrower plot whose
  // figures stand at its left inside the window.
  const std::string graph = window + "/Graph";
  place(graph, kWideViewAt, kWideView);
  place(graph + "/Summary", {0, 268}, Vec2{kWideView.x, 56});
  place(graph + "/GraphToday", {-140, 200}, std::nullopt, kWideToolScale);
  place(graph + "/GraphAllDays", {140, 200}, std::nullopt, kWideToolScale);
  place(graph + "/Plot", {77, -65}, Vec2{405, 460});

  // The strip saying the log is away: in the lower left corner where the column stood, left of
  // the card toggles (higher up it would cover a seat or its cards, which the column hid).
  place("HandLog/HandLogAside", kWideAsideAt, std::nullopt, kWideAsideScale);

  namespace R = hand_replay_layout;
  const std::string replay = "HandLog/Replay";
  place(replay, kWideColumnAt, kWideReplay, kWideReplayScale);
  place(replay + "/Felt", {0, 0}, kWideReplay);
  place(replay + "/Caption", {0, R::kCaptionAt.y - kWideReplayInset});
  place(replay + "/Step", {0, R::kStepAt.y - kWideStepInset});
  place(replay + "/ReplayClose", {R::kCloseAt.x, R::kCloseAt.y + kWideReplayInset});
  place(replay + "/ReplayPause", {R::kPauseAt.x, R::kPauseAt.y + kWideReplayInset});
  place(replay + "/ReplayNext", {R::kNextAt.x, R::kNextAt.y + kWideReplayInset});
}

}  // namespace scenes::hand_log_layout
