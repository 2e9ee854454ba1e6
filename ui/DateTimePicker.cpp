/*
 * Converts between a 24-hour DateTime and the text items of six scroll wheels. Init fills the
 * wheels and selects the given moment, and Chosen reads the selected items back as numbers, so the
 * wheels themselves hold the choice. The day list depends on year and month, so it is filled after
 * them and rebuilt when either is dragged. While the picker is shown, Update copies the wheels
 * into the read-out each frame.
 */
#include "ui/DateTimePicker.h"

#include <chrono>
#include <ctime>

namespace ui {

namespace {

std::vector<std::string> Numbers(int from, int to) {
  std::vector<std::string> items;
  for (int i = from; i <= to; ++i) items.push_back(std::to_string(i));
  return items;
}

// `selected` is an index into items, not the value shown. The list is set before Init and the
// position after it.
void Fill(TextScroll* wheel, std::vector<std::string> items, int selected) {
  if (!wheel) return;
  wheel->m_Datas = std::move(items);
  wheel->Init();
  wheel->SetItemPosition(selected);
}

int Selected(const engine::Ref<TextScroll>& wheel, int fallback) {
  const TextScroll* w = wheel.get();
  if (!w || w->m_Datas.empty()) return fallback;
  // std::stoi throws on text that is not a number, so only the numeric wheels are read this way;
  // AM/PM is compared as text.
  return std::stoi(w->ItemString());
}

}  // namespace

DateTime DateTime::Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // std::tm counts years from 1900 and months from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// February gives 29 for 2024 and 28 for 2023.
int DaysInMonth(int year, int month) {
  using namespace std::chrono;
  return static_cast<int>(static_cast<unsigned>(
      year_month_day_last{std::chrono::year{year}, month_day_last{std::chrono::month{static_cast<unsigned>(month)}}}.day()));
}

void DateTimePicker::SetShow(bool show) {
  m_Show = show;
  for (const engine::Ref<engine::SceneObject>& o : m_Root) {
    if (engine::SceneObject* p = o.get()) p->SetActive(show);
  }
}

void DateTimePicker::Start() {
  // The picker opens on the current time unless its owner filled it already.
  if (!m_Filled) Init(DateTime::Now());
}

void DateTimePicker::Init(const DateTime& dt) {
  m_Filled = true;
  // Offers the previous year and the given one, with the given one selected: 2019 lists 2018 and
  // 2019.
  Fill(m_Year.get(), Numbers(dt.year - 1, dt.year), 1);
  Fill(m_Month.get(), Numbers(1, 12), dt.month - 1);
  // Hours 0 and 12 both read as 12, at index 11; hour 15 reads as 3, at index 2.
  Fill(m_Hour.get(), Numbers(1, 12), (dt.hour % 12 == 0 ? 12 : dt.hour % 12) - 1);
  Fill(m_Minute.get(), Numbers(0, 59), dt.minute);
  Fill(m_APM.get(), {"AM", "PM"}, dt.hour < 12 ? 0 : 1);
  // The days follow the year and month now on the wheels.
  Fill(m_Day.get(), Numbers(1, DaysInMonth(Selected(m_Year, dt.year), Selected(m_Month, dt.month))), dt.day - 1);
  for (engine::Ref<TextScroll>* wheel : {&m_Year, &m_Month, &m_Day, &m_APM, &m_Hour, &m_Minute}) {
    if (TextScroll* w = wheel->get()) {
      // The handler holds a Ref and checks it on each call instead of keeping a bare `this`.
      w->m_EndDrag = [ref = engine::Ref<DateTimePicker>(this)](TextScroll& moved) {
        if (DateTimePicker* picker = ref.get()) picker->OnEndDrag(moved);
      };
    }
  }
}

void DateTimePicker::OnEndDrag(TextScroll& wheel) {
  if (&wheel == m_Year.get() || &wheel == m_Month.get()) FillDays();
}

void DateTimePicker::FillDays() {
  TextScroll* day = m_Day.get();
  if (!day) return;
  day->m_Datas = Numbers(1, DaysInMonth(Selected(m_Year, 2000), Selected(m_Month, 1)));
  day->Init();
}

DateTime DateTimePicker::Chosen() const {
  DateTime dt;
  dt.year = Selected(m_Year, dt.year);
  dt.month = Selected(m_Month, dt.month);
  dt.day = Selected(m_Day, dt.day);
  const int h = Selected(m_Hour, 12);
  const bool pm = m_APM.get() && m_APM->ItemString() == "PM";
  // Undoes the 12-hour split of Init: 12 AM is 0, 12 PM stays 12, and 4 PM is 16.
  dt.hour = h == 12 ? (pm ? 12 : 0) : (pm ? h + 12 : h);
  dt.minute = Selected(m_Minute, 0);
  dt.second = 0;
  return dt;
}

void DateTimePicker::OnClick_OK() {
  // Hiding comes first, so an owner that shows the picker again from m_OnOK is not overruled.
  SetShow(false);
  if (m_OnOK) m_OnOK(Chosen());
}

std::string DateTimePicker::OutputString() const {
  auto item = [](const engine::Ref<TextScroll>& w) { return w.get() ? w->ItemString() : std::string(); };
  return item(m_Year) + "/" + item(m_Month) + "/" + item(m_Day) + " - " + item(m_APM) + " " + item(m_Hour) + " : " +
         item(m_Minute);
}

void DateTimePicker::Update() {
  if (!m_Show) return;
  if (engine::Text* t = m_OutputText.get()) t->SetText(OutputString());
}

void DateTimePicker::RemapReferences(const engine::CloneMap& map) {
  for (engine::Ref<engine::SceneObject>& o : m_Root) o = map.Map(o);
  for (engine::Ref<TextScroll>* wheel : {&m_Year, &m_Month, &m_Day, &m_APM, &m_Hour, &m_Minute}) *wheel = map.Map(*wheel);
  m_OutputText = map.Map(m_OutputText);
}

}  // namespace ui
