#include "scenes/HandLogPanel.h"

#include <algorithm>
#include <string>

#include "art/Art.h"
#include "cards/CardMgr.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/components/Graphic.h"
#include "engine/components/Layout.h"
#include "engine/components/Selectable.h"
#include "scenes/Build.h"
#include "scenes/HandLogLayout.h"
#include "scenes/Menu.h"
#include "table/THLogic.h"

namespace scenes {

namespace L = hand_log_layout;
using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using namespace menu;

namespace {

const Color kPlate = Color::Hex(0x06261a, 0.9f);
const Color kPlateCurrent = Color::Hex(0x0d3d29, 0.95f);
const Color kCardFace = Color::Hex(0xfbf8f1);

// A child hanging from its parent's top edge, `top` pixels down, as wide as `width`.
SceneObject& Hanging(SceneObject& parent, std::string name, float top, float width, float height) {
  SceneObject& o = AddObject(parent, std::move(name), {0, 0}, {width, height});
  o.SetAnchors({0.5f, 1}, {0.5f, 1});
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
    const bool card = piece.card != 0;
    const float textWidth = metrics.Width(piece.text, fontSize, card);
    const float w = card ? textWidth + 2 * L::kCardPad : textWidth;
    if (x > 0 && x + w > width && piece.text != " ") {
      x = 0;
      ++rows;
    }
    const float y = row.size().y / 2 - lineHeight * (static_cast<float>(rows) - 0.5f);
    const Vec2 center{-width / 2 + x + w / 2, y};
    const std::string name = "Piece" + std::to_string(i++);
    if (card) {
      engine::Image& face = AddImage(row, name, art::names::kRounded, center, {w, lineHeight - 2 * L::kCardInset}, kCardFace);
      face.type = engine::Image::Type::Sliced;
      face.raycastTarget = false;
      AddText(face.object(), "Text", piece.text, {0, 0}, {w, lineHeight}, {fontSize, true, art::SuitColour(piece.card >> 4, fourColour)});
    } else {
      engine::Text& text = AddText(row, name, piece.text, center, {std::min(w, width), lineHeight},
                                   {fontSize, false, ink, engine::TextAnchor::MiddleLeft});
      text.wrap = false;
      text.bestFit = w > width;  // a piece wider than the whole line shrinks rather than spills
    }
    x += w;
  }
  return rows;
}

// The rows a line will take, measured the way DrawLine places it.
int RowsOf(const table::TextLine& line, float width, int fontSize) {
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

void Clear(SceneObject& content) {
  for (const auto& child : content.children()) engine::Destroy(*child);
}

}  // namespace

void HandLogPanel::OnClick_Open() {
  if (SceneObject* panel = m_Panel.get()) panel->SetActive(true);
  m_ShownHand.reset();
  m_Dirty = true;
  if (engine::ScrollView* view = m_ListView.get()) view->SetVerticalNormalizedPosition(1);
}

void HandLogPanel::OnClick_Close() {
  if (SceneObject* panel = m_Panel.get()) panel->SetActive(false);
}

void HandLogPanel::OnClick_Back() {
  m_ShownHand.reset();
  m_Dirty = true;
}

void HandLogPanel::ShowHand(std::uint64_t id) {
  m_ShownHand = id;
  m_Dirty = true;
  if (engine::ScrollView* view = m_CourseView.get()) view->SetVerticalNormalizedPosition(1);
}

bool HandLogPanel::IsOpen() const { return m_Panel && m_Panel->activeSelf(); }

bool HandLogPanel::OnKey(engine::Key key, engine::KeyMods mods) {
  if (mods.ctrl || mods.alt) return false;
  if (!IsOpen()) {
    if (key != engine::Key::H) return false;
    OnClick_Open();
    return true;
  }
  if (key == engine::Key::H || key == engine::Key::Escape) OnClick_Close();
  // The scrolled view has had its keys already; the table's own keys wait until the log closes.
  return true;
}

bool HandLogPanel::FourColour() const { return m_CardMgr && m_CardMgr->IsFourColour(); }

void HandLogPanel::LateUpdate() {
  if (!IsOpen()) return;
  const THLogic* logic = m_Logic.get();
  const std::uint64_t revision = logic ? logic->m_HandLog.Revision() : 0;
  if (!m_Dirty && revision == m_DrawnRevision && FourColour() == m_DrawnFourColour) return;
  m_DrawnRevision = revision;
  m_DrawnFourColour = FourColour();
  m_Dirty = false;
  Redraw();
}

void HandLogPanel::Redraw() {
  const bool course = m_ShownHand.has_value();
  if (m_ListView) m_ListView->object().SetActive(!course);
  if (m_CourseView) m_CourseView->object().SetActive(course);
  if (m_Back) m_Back->SetActive(course);
  if (course) DrawCourse();
  else DrawList();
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
    for (const auto& line : lines) rows += RowsOf(line, inner, L::kListFont);
    const float height = static_cast<float>(rows) * L::kListLine + 2 * L::kItemPad;
    const bool current = index == 0 && !hand.finished && !hand.abandoned;
    engine::Image& plate = AddImage(Hanging(*list, "Item" + std::to_string(index), top, width, height), "Plate",
                                    art::names::kRounded, {0, 0}, {width, height}, current ? kPlateCurrent : kPlate);
    plate.type = engine::Image::Type::Sliced;
    SceneObject& item = plate.object();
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
  list->SetSizeDelta({0, top});
}

void HandLogPanel::DrawCourse() {
  SceneObject* course = m_Course.get();
  const THLogic* logic = m_Logic.get();
  if (!course || !logic) return;
  Clear(*course);
  const table::HandRecord* hand = nullptr;
  for (const table::HandRecord& h : logic->m_HandLog.Hands()) {
    if (h.id == *m_ShownHand) hand = &h;
  }
  if (!hand) {  // scrolled out of the log meanwhile
    m_ShownHand.reset();
    Redraw();
    return;
  }
  if (m_Title) m_Title->SetText("Гар #" + std::to_string(hand->id) + " · " + table::LocalTimeText(hand->startTime).substr(11, 5));
  const float width = course->size().x - L::kCourseIndent;
  float top = 0;
  int index = 0;
  for (const auto& line : table::CourseLines(*hand)) {
    const int rows = RowsOf(line, width, L::kCourseFont);
    SceneObject& row = Hanging(*course, "Line" + std::to_string(index++), top, width, rows * L::kCourseLine);
    row.SetAnchoredPosition(row.anchoredPosition() + Vec2{L::kCourseIndent / 2, 0});
    DrawLine(row, line, width, L::kCourseFont, L::kCourseLine, kCream, m_DrawnFourColour);
    top += static_cast<float>(rows) * L::kCourseLine;
  }
  course->SetSizeDelta({0, top});
}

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
}

namespace {

// A scrolled view at the window's middle; its content hangs from the top.
engine::ScrollView& ScrolledView(SceneObject& window, const std::string& name, engine::Ref<SceneObject>& content) {
  engine::ScrollView& scroll = AddVerticalScroll(window, name, L::kViewAt, L::kView, "Content");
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

  SceneObject& window = Dialog(holder, "HandLogPanel", "Гарын түүх", L::kWindowAt, L::kWindow);
  DialogServedBy(window, panel);
  panel.m_Panel = window.parent();
  panel.m_Title = window.Find("Title")->GetComponent<engine::Text>();
  panel.m_ListView = &ScrolledView(window, "List", panel.m_List);
  panel.m_CourseView = &ScrolledView(window, "Course", panel.m_Course);
  panel.m_CourseView->object().SetActive(false);
  panel.m_Empty = &Label(window, "Empty", "Энэ ширээнд тоглосон гар алга.", {0, 300}, {800, 60}, {34, false, kSoft});
  panel.m_Back = &Wire(PillButton(window, "HandLogBack", "‹ Буцах", L::kBackAt, L::kFooterButton, 44), panel,
                       &HandLogPanel::OnClick_Back);
  panel.m_Back->SetActive(false);
  Wire(GoldButton(window, "HandLogClose", "Хаах", L::kCloseAt, L::kFooterButton, 48), panel, &HandLogPanel::OnClick_Close);

  Wire(PillButton(top, "HandLogBtn", "Түүх (H)", L::kButtonAt, L::kButton, 30), panel, &HandLogPanel::OnClick_Open);
  return panel;
}

}  // namespace scenes
