/*
 * Builds the hand log window over the table and drives its three views: the list of hands, one
 * hand's course and the graph of running results. Handlers for buttons and keys change the view
 * state and set m_Dirty; LateUpdate then redraws an open log, also when the log's revision, the
 * deck colours or the view width differ from what was last drawn. The same per-frame call follows
 * the betting turn, putting the log and its replay away when a turn begins and bringing them back
 * when it ends. Hands come from the running table's log or, for the graph, from day files once
 * AttachHandFiles has run, which needs the panel BuildHandLog makes.
 */
#include "scenes/HandLogPanel.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <string>

#include "art/Art.h"
#include "cards/CardMgr.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/components/Graphic.h"
#include "engine/components/Layout.h"
#include "engine/components/Selectable.h"
#include "scenes/Build.h"
#include "scenes/HandLogLayout.h"
#include "scenes/HandReplay.h"
#include "scenes/Menu.h"
#include "table/HandLogExport.h"
#include "table/HandLogFile.h"
#include "table/HoldemPlayMgr.h"
#include "table/HoldemPlayMgrBetting.h"
#include "table/THLogic.h"
#include "ui/TransformMoney.h"

namespace scenes {

namespace L = hand_log_layout;
using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using namespace menu;

namespace {

const Color kPlate = Color::Hex(0x06261a, 0.9f);
// Marks the newest hand in the list while it is neither finished nor abandoned.
const Color kPlateCurrent = Color::Hex(0x0d3d29, 0.95f);
const Color kCardFace = Color::Hex(0xfbf8f1);

// A child hanging from its parent's top edge, `top` pixels down, as wide as `width`.
SceneObject& Hanging(SceneObject& parent, std::string name, float top, float width, float height) {
  SceneObject& o = AddObject(parent, std::move(name), {0, 0}, {width, height});
  o.SetAnchors({0.5f, 1}, {0.5f, 1});
  // The position places the child's middle, so half its height is added to the offset: top 10 and
  // height 40 give y = -30, which puts the upper edge 10 below the parent's.
  o.SetAnchoredPosition({0, -top - height / 2});
  return o;
}

// Lays out one line of text and cards from the left edge of `row`, which is `width` wide; a
// piece that does not fit goes on under the line. The rows used (at least one).
int DrawLine(SceneObject& row, const table::TextLine& line, float width, int fontSize, float lineHeight,
             const Color& ink, bool fourColour) {
  engine::TextMetrics& metrics = engine::Engine::Current().textMetrics();
  float x = 0;
  int rows = 1;
  int i = 0;
  for (const table::TextPiece& piece : line) {
    // A card code of 0 marks plain text; anything else is drawn as a card face with padding on
    // both sides.
    const bool card = piece.card != 0;
    const float textWidth = metrics.Width(piece.text, fontSize, card);
    const float w = card ? textWidth + 2 * L::kCardPad : textWidth;
    // A piece at the start of a row stays there however wide it is, so no empty row is left above
    // it. A single space does not wrap either, so no row begins with one. With width 100 and x at
    // 80, a piece of 30 moves to the next row.
    if (x > 0 && x + w > width && piece.text != " ") {
      x = 0;
      ++rows;
    }
    // Heights count from the row's middle. In a row 60 high with lines of 30, the first line's
    // centre lies at 30 - 15 = 15 and the second's at 30 - 45 = -15.
    const float y = row.size().y / 2 - lineHeight * (static_cast<float>(rows) - 0.5f);
    // A text piece wider than the whole line gets the line's width (and shrinks into it).
    const float box = card ? w : std::min(w, width);
    // x runs from the left edge while positions count from the middle, hence the shift by half the
    // width.
    const Vec2 center{-width / 2 + x + box / 2, y};
    const std::string name = "Piece" + std::to_string(i++);
    if (card) {
      engine::Image& face = AddImage(row, name, art::names::kRounded, center, {w, lineHeight - 2 * L::kCardInset}, kCardFace);
      face.type = engine::Image::Type::Sliced;
      face.raycastTarget = false;
      // The bits of the card code above the lowest four select the suit's colour.
      AddText(face.object(), "Text", piece.text, {0, 0}, {w, lineHeight}, {fontSize, true, art::SuitColour(piece.card >> 4, fourColour)});
    } else {
      engine::Text& text = AddText(row, name, piece.text, center, {box, lineHeight},
                                   {fontSize, false, ink, engine::TextAnchor::MiddleLeft});
      text.wrap = false;
      text.bestFit = w > width;  // a piece wider than the whole line shrinks rather than spills
    }
    // Advances by the measured width, not by the narrowed box, so after an oversized piece the
    // next one that is not a space starts a new row.
    x += w;
  }
  return rows;
}

// The rows a line will take, measured the way DrawLine places it.
int RowsOf(const table::TextLine& line, float width, int fontSize) {
  // Padding and wrap test must stay equal to DrawLine's. Callers reserve height from this count
  // before drawing, so a difference would make lines overlap or leave gaps.
  engine::TextMetrics& metrics = engine::Engine::Current().textMetrics();
  float x = 0;
  int rows = 1;
  for (const table::TextPiece& piece : line) {
    const bool card = piece.card != 0;
    const float w = metrics.Width(piece.text, fontSize, card) + (card ? 2 * L::kCardPad : 0);
    if (x > 0 && x + w > width && piece.text != " ") {
      x = 0;
      ++rows;
    }
    x += w;
  }
  return rows;
}

// Empties a container before it is filled again; the container itself stays, so the references and
// names that lead to it keep working.
void Clear(SceneObject& content) {
  for (const auto& child : content.children()) engine::Destroy(*child);
}

// Adds a plus sign to gains; zero and losses go to the formatter without one.
std::string Signed(std::int64_t amount) {
  return (amount > 0 ? "+" : "") + TransformMoney::GroupedNumber(amount);
}

// One played hand on the graph: its result and where to find it again.
struct GraphPoint {
  std::int64_t net = 0;
  // The source decides which of the two is set: PointsOfLog fills id, PointsOfFiles fills entry.
  // The tap handler in DrawGraph chooses its route by that.
  std::optional<std::uint64_t> id;          // a hand of the running table's log
  std::optional<table::HandFileEntry> entry;  // a hand of the day files
};

// Keeps the order of the files given and of the entries within them, since the graph adds the
// results up in that order.
std::vector<GraphPoint> PointsOfFiles(const std::vector<std::string>& files) {
  std::vector<GraphPoint> points;
  for (const std::string& file : files) {
    std::ifstream in(file, std::ios::binary);
    // The empty callback drops whatever the reader reports, and entries without a net result are
    // skipped, so they take no place on the graph.
    for (table::HandFileEntry& entry : table::ReadHandFile(in, [](int, const std::string&) {})) {
      if (!entry.net) continue;
      GraphPoint point;
      // The net is copied out before the entry is moved into the point.
      point.net = *entry.net;
      point.entry = std::move(entry);
      points.push_back(std::move(point));
    }
  }
  return points;
}

// The log holds its newest hand first, so it is walked backwards to give the graph its oldest hand
// on the left. Hands without a net result of the player's are left out.
std::vector<GraphPoint> PointsOfLog(const table::HandLog& log) {
  std::vector<GraphPoint> points;
  for (auto hand = log.Hands().rbegin(); hand != log.Hands().rend(); ++hand) {
    if (const auto net = hand->MyNet()) points.push_back({*net, hand->id, std::nullopt});
  }
  return points;
}

// A straight piece of line from a to b, a thin image turned to the slope.
void Segment(SceneObject& parent, const std::string& name, Vec2 a, Vec2 b, const Color& colour) {
  const Vec2 d{b.x - a.x, b.y - a.y};
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  // The image is centred between the ends and made one line width longer than the distance, so
  // neighbouring pieces overlap at the joints. From (0, 0) to (30, 40) the distance is 50.
  engine::Image& line = AddImage(parent, name, art::names::kRounded, {(a.x + b.x) / 2, (a.y + b.y) / 2},
                                 {length + L::kLineWidth, L::kLineWidth}, colour);
  line.raycastTarget = false;
  // atan2 gives radians and the rotation is set in degrees; a rise equal to the run gives 45. Two
  // equal ends give 0.
  line.object().SetLocalRotation(std::atan2(d.y, d.x) * 180.0f / 3.14159265f);
}

}  // namespace

void HandLogPanel::OnClick_Open() {
  if (m_Aside) {  // back as it was, the player's own choice even during his turn
    ComeBack();
    return;
  }
  // A fresh opening starts at the list, whatever was shown when the log was closed.
  if (SceneObject* panel = m_Panel.get()) panel->SetActive(true);
  m_ShownHand.reset();
  m_Picked.reset();
  m_View = View::List;
  m_Dirty = true;
  if (engine::ScrollView* view = m_ListView.get()) view->SetVerticalNormalizedPosition(1);
}

void HandLogPanel::OnClick_Close() {
  // The view and the shown hand are left as they are; OnClick_Open resets them.
  if (SceneObject* panel = m_Panel.get()) panel->SetActive(false);
}

// Runs every frame, also while the log is closed, and acts on the change from no turn to turn.
// Without a table manager or betting panel it counts as no turn, so a log that was put away comes
// back.
void HandLogPanel::FollowTurn() {
  const HoldemPlayMgr* play = m_Play.get();
  const BettingPanel* betting = play ? play->m_Betting.get() : nullptr;
  const bool turn = betting && betting->CanAct();
  // Only a turn that begins puts the log away: opened again during the turn, it stays.
  if (turn && !m_WasTurn && !m_Aside) {
    const HandReplay* replay = m_Replay.get();
    if (IsOpen() || (replay && replay->IsOpen())) StepAside();
  }
  if (!turn && m_Aside) ComeBack();
  // Stored last, because the tests above compare with the previous frame. For the frames no, yes,
  // yes, the log can step aside in the second but not in the third.
  m_WasTurn = turn;
}

void HandLogPanel::StepAside() {
  HandReplay* replay = m_Replay.get();
  // Noted before anything is hidden, so that ComeBack shows the replay again only if it was open
  // now.
  m_ReplayAside = replay && replay->IsOpen();
  if (m_ReplayAside && replay->m_View) replay->m_View->SetActive(false);  // keeps its place and its clock
  if (SceneObject* panel = m_Panel.get()) panel->SetActive(false);
  m_Aside = true;
  if (SceneObject* strip = m_AsideStrip.get()) strip->SetActive(m_Aside);
}

// Called when the turn ends and also when the player opens the log during it. In the second case
// m_WasTurn is already true, so FollowTurn does not put the log away again in the next frame.
void HandLogPanel::ComeBack() {
  m_Aside = false;
  if (SceneObject* strip = m_AsideStrip.get()) strip->SetActive(false);
  if (SceneObject* panel = m_Panel.get()) panel->SetActive(true);
  if (HandReplay* replay = m_Replay.get(); replay && m_ReplayAside && replay->m_View) replay->m_View->SetActive(true);
  m_ReplayAside = false;
  m_Dirty = true;  // hands may have ended meanwhile
}

// Works in two steps. With a replay put away, the first call closes it and leaves m_Aside set; the
// next call clears m_Aside, after which FollowTurn has nothing to bring back.
void HandLogPanel::Dismiss() {
  if (HandReplay* replay = m_Replay.get(); replay && m_ReplayAside) {
    replay->OnClick_Close();  // the log itself still comes back
    m_ReplayAside = false;
    return;
  }
  m_Aside = false;
  if (SceneObject* strip = m_AsideStrip.get()) strip->SetActive(false);
}

void HandLogPanel::OnClick_Back() {
  // From a hand picked on the graph, back to the graph; from the graph or a course, the list.
  m_View = m_View == View::Course && m_Picked ? View::Graph : View::List;
  // The view was chosen above from m_Picked, so these resets have to follow it.
  m_ShownHand.reset();
  m_Picked.reset();
  m_Dirty = true;
}

void HandLogPanel::OnClick_Graph() {
  m_View = View::Graph;
  m_ShownHand.reset();
  m_Picked.reset();
  m_Dirty = true;
}

void HandLogPanel::OnClick_GraphToday() {
  // The chosen range is not reset by OnClick_Open, so it holds the next time the graph is shown.
  m_GraphAllDays = false;
  m_Dirty = true;
}

void HandLogPanel::OnClick_GraphAllDays() {
  m_GraphAllDays = true;
  m_Dirty = true;
}

void HandLogPanel::OnClick_Export() {
  engine::Text* status = m_Status.get();
  if (m_HandsDir.empty()) {
    if (status) status->SetText("Гарын файл хадгалагддаггүй тул экспорт хийх боломжгүй.");
    return;
  }
  // The export runs even when there is no status label; the label is needed just for the message.
  // An empty result means there was nothing to export for the day.
  const auto done = table::ExportDay(table::HandLogFiles(m_HandsDir), std::time(nullptr));
  if (!status) return;
  if (!done) status->SetText("Өнөөдөр хадгалсан гар алга.");
  else status->SetText("Экспорт: " + done->path + " (" + std::to_string(done->hands) + " гар)");
}

// A hand picked from the files goes before the log's own. The pointer leads into m_Picked or into
// the log's container, so use it at once and do not keep it across changes to either. Null means
// no hand is shown or the log no longer holds it.
const table::HandRecord* HandLogPanel::ShownRecord() const {
  if (m_Picked) return &*m_Picked;
  const THLogic* logic = m_Logic.get();
  if (!logic || !m_ShownHand) return nullptr;
  for (const table::HandRecord& h : logic->m_HandLog.Hands()) {
    if (h.id == *m_ShownHand) return &h;
  }
  return nullptr;
}

void HandLogPanel::OnClick_Replay() {
  const table::HandRecord* hand = ShownRecord();
  if (HandReplay* replay = m_Replay.get(); replay && hand) replay->Play(*hand);
}

void HandLogPanel::ShowRecord(table::HandRecord hand) {
  // The id is read before the record is moved away. It must be set although m_Picked holds the
  // whole hand, because Redraw falls back to the list when m_ShownHand is empty.
  m_ShownHand = hand.id;
  m_Picked = std::move(hand);
  m_View = View::Course;
  m_Dirty = true;
  if (engine::ScrollView* view = m_CourseView.get()) view->SetVerticalNormalizedPosition(1);
}

// Keeps the id alone and looks the hand up at each drawing, so a hand still in play shows its new
// actions. A record picked earlier is dropped because DrawCourse would prefer it.
void HandLogPanel::ShowHand(std::uint64_t id) {
  m_ShownHand = id;
  m_Picked.reset();
  m_View = View::Course;
  m_Dirty = true;
  if (engine::ScrollView* view = m_CourseView.get()) view->SetVerticalNormalizedPosition(1);
}

bool HandLogPanel::IsOpen() const { return m_Panel && m_Panel->activeSelf(); }

// Returns true when the key is used up here. While closed, the log takes H, and Escape if it has
// stepped aside; while open it takes every key pressed without Ctrl or Alt.
bool HandLogPanel::OnKey(engine::Key key, engine::KeyMods mods) {
  if (mods.ctrl || mods.alt) return false;
  if (!IsOpen()) {
    if (m_Aside && key == engine::Key::Escape) {  // as when open: the replay first, then the log
      Dismiss();
      return true;
    }
    if (key != engine::Key::H) return false;
    OnClick_Open();
    return true;
  }
  // An open replay goes first: Escape closes it and leaves the log open beneath, and keys without
  // a meaning to it are swallowed as well.
  if (HandReplay* replay = m_Replay.get(); replay && replay->IsOpen()) {
    if (key == engine::Key::Escape) replay->OnClick_Close();
    if (key == engine::Key::Space) replay->OnClick_Pause();
    if (key == engine::Key::Right) replay->OnClick_Next();
    return true;
  }
  if (key == engine::Key::H || key == engine::Key::Escape) OnClick_Close();
  // The scrolled view has had its keys already; the table's own keys wait until the log closes.
  return true;
}

bool HandLogPanel::FourColour() const { return m_CardMgr && m_CardMgr->IsFourColour(); }

void HandLogPanel::LateUpdate() {
  // Has to come before the test for an open log, since a log that stepped aside is hidden and
  // would otherwise not return.
  FollowTurn();
  if (!IsOpen()) return;
  const THLogic* logic = m_Logic.get();
  const std::uint64_t revision = logic ? logic->m_HandLog.Revision() : 0;
  // The list's width stands for the course as well, since both views are built with the same size.
  const float width = m_ListView ? m_ListView->object().size().x : 0;
  if (!m_Dirty && revision == m_DrawnRevision && FourColour() == m_DrawnFourColour && width == m_DrawnWidth) return;
  m_DrawnRevision = revision;
  // Stored before Redraw because the drawing methods read m_DrawnFourColour for the suits.
  m_DrawnFourColour = FourColour();
  m_DrawnWidth = width;
  m_Dirty = false;
  Redraw();
}

void HandLogPanel::Redraw() {
  // A course needs a hand, and DrawCourse dereferences m_ShownHand on the strength of this line.
  if (m_View == View::Course && !m_ShownHand) m_View = View::List;
  if (m_ListView) m_ListView->object().SetActive(m_View == View::List);
  if (m_CourseView) m_CourseView->object().SetActive(m_View == View::Course);
  if (m_Graph) m_Graph->SetActive(m_View == View::Graph);
  if (m_Back) m_Back->SetActive(m_View != View::List);
  if (m_GraphBtn) m_GraphBtn->SetActive(m_View != View::Course);
  if (m_ExportBtn) m_ExportBtn->SetActive(m_View != View::Course);
  if (m_ReplayBtn) m_ReplayBtn->SetActive(m_View == View::Course);
  if (m_View == View::Course) DrawCourse();
  else if (m_View == View::Graph) DrawGraph();
  else DrawList();
}

void HandLogPanel::DrawGraph() {
  SceneObject* graph = m_Graph.get();
  const THLogic* logic = m_Logic.get();
  if (!graph || !logic) return;
  if (m_Title) m_Title->SetText(m_GraphAllDays ? "Үр дүн · бүх өдөр" : "Үр дүн · өнөөдөр");
  if (m_Empty) m_Empty->object().SetActive(false);
  SceneObject* plot = graph->Find("Plot");
  if (!plot) return;
  Clear(*plot);

  std::vector<GraphPoint> points;
  // Without a folder the graph covers the hands this table's log still holds, and the chosen range
  // changes nothing but the title.
  if (m_HandsDir.empty()) {
    points = PointsOfLog(logic->m_HandLog);
  } else {
    const table::HandLogFiles files(m_HandsDir);
    points = PointsOfFiles(m_GraphAllDays ? files.DayFiles()
                                          : std::vector<std::string>{m_HandsDir + "/" +
                                                                     table::HandLogFiles::FileName(std::time(nullptr))});
  }
  // The running result, starting from 0 before the first hand.
  std::vector<std::int64_t> running = {0};
  // Holds one value more than there are points: running[i] is the result after points[i - 1]. Nets
  // of +50 and -20 give 0, 50, 30.
  for (const GraphPoint& p : points) running.push_back(running.back() + p.net);
  const std::int64_t low = *std::min_element(running.begin(), running.end());
  // At least one above low, so the scaling below does not divide by zero when every result is 0.
  const std::int64_t high = std::max<std::int64_t>(*std::max_element(running.begin(), running.end()), low + 1);
  if (engine::Text* summary = graph->Find("Summary") ? graph->Find("Summary")->GetComponent<engine::Text>() : nullptr) {
    summary->SetText(points.empty() ? "Тоглосон гар алга."
                                    : std::to_string(points.size()) + " гар · дүн " + Signed(running.back()));
  }
  const Vec2 size = plot->size();
  const float w = size.x - 2 * L::kPlotPad, h = size.y - 2 * L::kPlotPad;
  // Maps a hand's index and running value to a place in the plot, measured from its middle. For 0,
  // 50, 30 the last value lies at the right edge, at 30 / 50 = 0.6 of the height. With no hands
  // there is one value, placed halfway across.
  auto at = [&](std::size_t i, std::int64_t value) {
    const float x = running.size() > 1 ? static_cast<float>(i) / static_cast<float>(running.size() - 1) : 0.5f;
    // The division is done in double so that large amounts do not lose their small differences
    // before scaling.
    const float y = static_cast<float>(static_cast<double>(value - low) / static_cast<double>(high - low));
    return Vec2{-w / 2 + x * w, -h / 2 + y * h};
  };
  // The zero line and the figures at the top and the bottom.
  AddImage(*plot, "Zero", "", {0, at(0, 0).y}, {w, 2}, Color::Hex(0xdcefe3, 0.35f)).raycastTarget = false;
  // Puts the labels' right edge 6 pixels outside the plot's left edge.
  const float left = -size.x / 2 - L::kAxisLabel.x / 2 - 6;
  Label(*plot, "High", Signed(high), {left, h / 2}, L::kAxisLabel, {L::kAxisFont, false, kSoft, engine::TextAnchor::MiddleRight});
  Label(*plot, "Low", Signed(low), {left, -h / 2}, L::kAxisLabel, {L::kAxisFont, false, kSoft, engine::TextAnchor::MiddleRight});
  // The running values include the starting 0, so zero lies within the range. If it is itself the
  // lowest or highest value, that label already shows it.
  if (low < 0 && high > 0)
    Label(*plot, "ZeroLabel", "0", {left, at(0, 0).y}, L::kAxisLabel, {L::kAxisFont, false, kSoft, engine::TextAnchor::MiddleRight});

  const Color up = Color::Hex(0x7fe0a0), down = Color::Hex(0xff8a7a);
  // An unchanged result takes the rising colour.
  for (std::size_t i = 1; i < running.size(); ++i) {
    Segment(*plot, "Line" + std::to_string(i), at(i - 1, running[i - 1]), at(i, running[i]),
            running[i] >= running[i - 1] ? up : down);
  }
  // One dot per hand, a tap on it opens the hand.
  for (std::size_t i = 1; i < running.size(); ++i) {
    SceneObject& hit = AddObject(*plot, "Hand" + std::to_string(i - 1), at(i, running[i]), {L::kPointHit, L::kPointHit});
    engine::Image& target = hit.AddComponent<engine::Image>();
    // Fully transparent: this image is there to catch the tap over the whole hit square, while the
    // dot inside lets the pointer through.
    target.color = Color::Hex(0x000000, 0.0f);
    engine::Image& dot = AddImage(hit, "Dot", art::names::kRounded, {0, 0}, {L::kPoint, L::kPoint}, kGold);
    dot.raycastTarget = false;
    // The handler outlives this method and its points, so it captures a copy. It also holds a Ref
    // to the panel and does nothing if the panel has gone.
    GraphPoint point = points[i - 1];
    hit.AddComponent<engine::Button>().onClick.AddListener([self = engine::Ref<HandLogPanel>(this), point] {
      HandLogPanel* panel = self.get();
      if (!panel) return;
      if (point.id) {
        panel->ShowHand(*point.id);
      } else if (point.entry) {
        std::string why;
        // The full record is built from the entry at the tap. If that fails the graph stays as it
        // is, and the reason in why is not shown.
        if (auto hand = table::RecordOfEntry(*point.entry, why)) panel->ShowRecord(std::move(*hand));
      }
    });
  }
}

void HandLogPanel::DrawList() {
  SceneObject* list = m_List.get();
  const THLogic* logic = m_Logic.get();
  if (!list || !logic) return;
  Clear(*list);
  const auto& hands = logic->m_HandLog.Hands();
  if (m_Title) m_Title->SetText("Гарын түүх");
  if (m_Empty) m_Empty->object().SetActive(hands.empty());
  const float width = list->size().x;
  const float inner = width - 2 * L::kItemPad;
  float top = 0;
  int index = 0;
  for (const table::HandRecord& hand : hands) {
    const auto lines = table::SummaryLines(hand);
    int rows = 0;
    // Rows are counted first because the plate needs its height before its lines are placed. Lines
    // of one and two rows give three line heights plus the padding above and below.
    for (const auto& line : lines) rows += RowsOf(line, inner, L::kListFont);
    const float height = static_cast<float>(rows) * L::kListLine + 2 * L::kItemPad;
    const bool current = index == 0 && !hand.finished && !hand.abandoned;
    engine::Image& plate = AddImage(Hanging(*list, "Item" + std::to_string(index), top, width, height), "Plate",
                                    art::names::kRounded, {0, 0}, {width, height}, current ? kPlateCurrent : kPlate);
    plate.type = engine::Image::Type::Sliced;
    SceneObject& item = plate.object();
    // Captures the id instead of the record, since the log may drop the hand before the tap;
    // DrawCourse then returns to the list.
    item.AddComponent<engine::Button>().onClick.AddListener([self = engine::Ref<HandLogPanel>(this), id = hand.id] {
      if (HandLogPanel* panel = self.get()) panel->ShowHand(id);
    });
    float lineTop = L::kItemPad;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const int lineRows = RowsOf(lines[i], inner, L::kListFont);
      SceneObject& row = Hanging(item, "Line" + std::to_string(i), lineTop, inner, lineRows * L::kListLine);
      DrawLine(row, lines[i], inner, L::kListFont, L::kListLine, i == 0 ? kGold : kCream, m_DrawnFourColour);
      lineTop += static_cast<float>(lineRows) * L::kListLine;
    }
    top += height + L::kItemGap;
    ++index;
  }
  // The content's height decides how far the view scrolls; it includes the gap after the last
  // item.
  list->SetSizeDelta({0, top});
}

void HandLogPanel::DrawCourse() {
  SceneObject* course = m_Course.get();
  const THLogic* logic = m_Logic.get();
  if (!course || !logic) return;
  Clear(*course);
  const table::HandRecord* hand = m_Picked ? &*m_Picked : nullptr;
  for (const table::HandRecord& h : logic->m_HandLog.Hands()) {
    // A picked record is already in hand here, so the log is searched just for hands known by id.
    if (!hand && h.id == *m_ShownHand) hand = &h;
  }
  if (!hand) {  // scrolled out of the log meanwhile
    m_ShownHand.reset();
    m_View = View::List;
    // Goes one level deep at most, as the view is now the list.
    Redraw();
    return;
  }
  // Takes five characters from index 11 of the time text for the hour and minute. substr throws if
  // the text is shorter than 11 characters.
  if (m_Title) m_Title->SetText("Гар #" + std::to_string(hand->id) + " · " + table::LocalTimeText(hand->startTime).substr(11, 5));
  const float width = course->size().x - L::kCourseIndent;
  float top = 0;
  int index = 0;
  for (const auto& line : table::CourseLines(*hand)) {
    const int rows = RowsOf(line, width, L::kCourseFont);
    SceneObject& row = Hanging(*course, "Line" + std::to_string(index++), top, width, rows * L::kCourseLine);
    // Rows are centred, so the width saved for the indent would be split between both sides;
    // moving right by half puts it all on the left. With 500 wide and an indent of 20, the 480 row
    // shifts by 10.
    row.SetAnchoredPosition(row.anchoredPosition() + Vec2{L::kCourseIndent / 2, 0});
    DrawLine(row, line, width, L::kCourseFont, L::kCourseLine, kCream, m_DrawnFourColour);
    top += static_cast<float>(rows) * L::kCourseLine;
  }
  course->SetSizeDelta({0, top});
}

// In a cloned scene these references must lead to the copies instead of the originals. A new Ref
// member needs its line here; plain values such as m_HandsDir do not.
void HandLogPanel::RemapReferences(const engine::CloneMap& map) {
  m_Logic = map.Map(m_Logic);
  m_CardMgr = map.Map(m_CardMgr);
  m_Panel = map.Map(m_Panel);
  m_Title = map.Map(m_Title);
  m_ListView = map.Map(m_ListView);
  m_CourseView = map.Map(m_CourseView);
  m_List = map.Map(m_List);
  m_Course = map.Map(m_Course);
  m_Back = map.Map(m_Back);
  m_Empty = map.Map(m_Empty);
  m_Graph = map.Map(m_Graph);
  m_Status = map.Map(m_Status);
  m_Replay = map.Map(m_Replay);
  m_GraphBtn = map.Map(m_GraphBtn);
  m_ExportBtn = map.Map(m_ExportBtn);
  m_ReplayBtn = map.Map(m_ReplayBtn);
  m_Play = map.Map(m_Play);
  m_AsideStrip = map.Map(m_AsideStrip);
}

namespace {

// A scrolled view at the window's middle; its content hangs from the top.
engine::ScrollView& ScrolledView(SceneObject& window, const std::string& name, engine::Ref<SceneObject>& content) {
  engine::ScrollView& scroll = AddVerticalScroll(window, name, L::kViewAt, L::kView, "Content");
  // Hands back the object that DrawList or DrawCourse clears and fills, and whose height they set.
  content = scroll.content;
  return scroll;
}

}  // namespace

HandLogPanel& BuildHandLog(SceneObject& canvas, SceneObject& top, THLogic& logic, CardMgr& cards) {
  // The holder stays active so that H reaches the panel while it is closed; it is laid over the
  // rest of the table, so its keys come first while it is open.
  SceneObject& holder = AddStretched(canvas, "HandLog");
  HandLogPanel& panel = holder.AddComponent<HandLogPanel>();
  panel.m_Logic = &logic;
  panel.m_CardMgr = &cards;
  // The table manager sits with the scene's other scripts.
  if (SceneObject* scripts = canvas.Find("Scripts")) panel.m_Play = scripts->GetComponent<HoldemPlayMgr>();

  SceneObject& window = Dialog(holder, "HandLogPanel", "Гарын түүх", L::kWindowAt, L::kWindow);
  DialogServedBy(window, panel);
  // The window's parent is what gets shown and hidden, so everything Dialog put around the window
  // goes with it.
  panel.m_Panel = window.parent();
  panel.m_Title = window.Find("Title")->GetComponent<engine::Text>();
  panel.m_ListView = &ScrolledView(window, "List", panel.m_List);
  panel.m_CourseView = &ScrolledView(window, "Course", panel.m_Course);
  panel.m_CourseView->object().SetActive(false);
  panel.m_Empty = &Label(window, "Empty", "Энэ ширээнд тоглосон гар алга.", L::kEmptyAt, L::kEmpty, {34, false, kSoft});
  panel.m_Back = &Wire(PillButton(window, "HandLogBack", "‹ Буцах", L::kBackAt, L::kFooterButton, 44), panel,
                       &HandLogPanel::OnClick_Back);
  panel.m_Back->SetActive(false);
  Wire(GoldButton(window, "HandLogClose", "Хаах", L::kCloseAt, L::kFooterButton, 48), panel, &HandLogPanel::OnClick_Close);
  panel.m_GraphBtn = &Wire(PillButton(window, "HandLogGraph", "График", L::kGraphBtnAt, L::kToolButton, 36), panel,
                            &HandLogPanel::OnClick_Graph);
  panel.m_ExportBtn = &Wire(PillButton(window, "HandLogExport", "Экспорт", L::kExportBtnAt, L::kToolButton, 36), panel,
                             &HandLogPanel::OnClick_Export);
  panel.m_ReplayBtn = &Wire(GoldButton(window, "HandLogReplay", "▶ Давтах", L::kReplayBtnAt, L::kToolButton, 38), panel,
                             &HandLogPanel::OnClick_Replay);
  panel.m_ReplayBtn->SetActive(false);
  engine::Text& status = Label(window, "HandLogStatus", "", L::kStatusAt, L::kStatus, {28, false, kSoft});
  panel.m_Status = &status;

  SceneObject& graph = AddObject(window, "Graph", L::kViewAt, L::kView);
  graph.SetActive(false);
  panel.m_Graph = &graph;
  // DrawGraph finds this label and the plot below by the names Summary and Plot, so the names must
  // match there.
  Label(graph, "Summary", "", L::kGraphSummaryAt, L::kGraphSummary, {36, true, kGold, engine::TextAnchor::MiddleLeft});
  Wire(PillButton(graph, "GraphToday", "Өнөөдөр", L::kRangeTodayAt, L::kRangeButton, 32), panel,
       &HandLogPanel::OnClick_GraphToday);
  Wire(PillButton(graph, "GraphAllDays", "Бүх өдөр", L::kRangeAllAt, L::kRangeButton, 32), panel,
       &HandLogPanel::OnClick_GraphAllDays);
  engine::Image& plot = AddImage(graph, "Plot", art::names::kRounded, L::kPlotAt, L::kPlot, kPlate);
  plot.type = engine::Image::Type::Sliced;

  Wire(PillButton(top, "HandLogBtn", "Түүх (H)", L::kButtonAt, L::kButton, 30), panel, &HandLogPanel::OnClick_Open);
  // While the turn has put the log away: a strip under the top bar, clear of the seats; a tap
  // (or H) brings the log back at once.
  SceneObject& strip = Wire(PillButton(holder, "HandLogAside", "Түүх: ээлжийн дараа буцна (H)", L::kAsideAt, L::kAside, 28),
                            panel, &HandLogPanel::OnClick_Open);
  // The strip hangs from the holder, not the window, so it can show while the dialog is hidden.
  strip.SetActive(false);
  panel.m_AsideStrip = &strip;
  // The replay also sits on the holder, beside the dialog, which is why StepAside and ComeBack
  // switch its view separately.
  panel.m_Replay = &BuildHandReplay(holder, cards);
  // Over the log while it plays: the replay's controls take the pointer, the log's keys drive it.
  panel.m_Replay->object().AddComponent<engine::Modal>().AddKeys(panel);
  return panel;
}

void AttachHandFiles(engine::Scene& scene, const std::string& handsDir) {
  // The path relies on the holder's name given in BuildHandLog. Without the panel or a folder name
  // nothing changes, and no files are removed.
  SceneObject* holder = scene.Find("Canvas/HandLog");
  HandLogPanel* panel = holder ? holder->GetComponent<HandLogPanel>() : nullptr;
  if (!panel || handsDir.empty()) return;
  panel->m_HandsDir = handsDir;
  const table::HandLogFiles files(handsDir, table::HandLogFiles::KeepDays(engine::Engine::Current().settings()));
  // Old day files are cleared once at attaching, counted from the current time, and a log line is
  // written only if some were removed.
  if (const int removed = files.RemoveOld(std::time(nullptr)); removed > 0)
    engine::Log::Debug("Hand log: " + std::to_string(removed) + " day files past the days to keep removed");
}

}  // namespace scenes
