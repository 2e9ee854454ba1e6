// The picker wheel and the date picker: selection rounding, the one-row overshoot of a drag and
// the settling at 2 rows per second on the manual clock, the day wheel following the month, and
// the 12-hour wheels both ways.

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "ui/DateTimePicker.h"
#include "ui/TextScroll.h"

using namespace engine;
using ui::DateTime;
using ui::DateTimePicker;
using ui::TextScroll;

namespace {

struct Picker : ::testing::Test {
  Picker() {
    engine.scenes().Register("s", [this](Scene& s) {
      SceneObject& root = s.CreateRoot("Canvas");
      root.Stretch();
      SceneObject& w = root.AddChild("Wheel");
      w.SetSizeDelta({200, 300});  // rows of 100
      wheel = &w.AddComponent<TextScroll>();
      SceneObject& p = root.AddChild("Picker");
      picker = &p.AddComponent<DateTimePicker>();
      for (Ref<TextScroll>* r : {&picker->m_Year, &picker->m_Month, &picker->m_Day, &picker->m_APM, &picker->m_Hour,
                                 &picker->m_Minute}) {
        SceneObject& o = p.AddChild("W");
        o.SetSizeDelta({100, 300});
        *r = &o.AddComponent<TextScroll>();
      }
    });
    engine.scenes().LoadSceneNow("s");
  }
  void Drag(float fromY, float toY) {
    PointerEvent e;
    e.position = {0, fromY};
    wheel->OnBeginDrag(e);
    e.position = {0, toY};
    wheel->OnDrag(e);
    wheel->OnEndDrag(e);
  }
  void Items(int n) {
    wheel->m_Datas.clear();
    for (int i = 0; i < n; ++i) wheel->m_Datas.push_back(std::to_string(i));
    wheel->Init();
  }
  Engine engine;
  TextScroll* wheel = nullptr;
  DateTimePicker* picker = nullptr;
};

TEST_F(Picker, SelectionIsTheNearestRowWithAHalfRoundingDownAndClampedToTheItems) {
  Items(5);
  const struct {
    float position;
    int item;
  } cases[] = {{0, 0}, {0.7f, 0}, {-2.5f, 2}, {-2.51f, 3}, {-2.49f, 2}, {-3.5f, 3}, {-4, 4}, {-9, 4}};
  for (const auto& c : cases) {
    wheel->m_Position = c.position;
    EXPECT_EQ(wheel->ItemPosition(), c.item) << c.position;
  }
  wheel->SetItemPosition(12);  // beyond the last item: stored as it is, read as the last
  EXPECT_EQ(wheel->m_Position, -12);
  EXPECT_EQ(wheel->ItemString(), "4");
}

TEST_F(Picker, ADragStopsOneRowBeyondEitherEndAndSettlesBackAtTwoRowsPerSecond) {
  Items(3);
  Drag(0, -1000);  // pulled far down: earlier items, at most one row before the first
  EXPECT_FLOAT_EQ(wheel->m_Position, 1);
  engine.Step(0.25);
  EXPECT_FLOAT_EQ(wheel->m_Position, 0.5f);
  engine.Step(0.25);
  EXPECT_FLOAT_EQ(wheel->m_Position, 0);
  engine.Step(0.25);
  EXPECT_FLOAT_EQ(wheel->m_Position, 0);

  Drag(0, 1000);  // pulled far up: one row after the last
  EXPECT_FLOAT_EQ(wheel->m_Position, -3);
  engine.Step(1);
  EXPECT_FLOAT_EQ(wheel->m_Position, -2);
  EXPECT_EQ(wheel->ItemString(), "2");
  // The rows follow: row i at SY * (-i - position).
  EXPECT_FLOAT_EQ(wheel->m_Nodes[2]->anchoredPosition().y, 0);
  EXPECT_FLOAT_EQ(wheel->m_Nodes[0]->anchoredPosition().y, 200);

  Items(1);  // a single item settles on itself from either side
  Drag(0, 170);
  EXPECT_FLOAT_EQ(wheel->m_Position, -1);
  engine.Step(0.6);
  EXPECT_FLOAT_EQ(wheel->m_Position, 0);
  EXPECT_EQ(wheel->ItemString(), "0");
}

TEST_F(Picker, TheDayWheelHasTheSelectedMonthsDays) {
  const struct {
    DateTime at;
    size_t days;
  } cases[] = {{{2024, 2, 10, 9, 0}, 29}, {{2023, 2, 10, 9, 0}, 28}, {{2100, 2, 1, 0, 0}, 28},
               {{2000, 2, 1, 0, 0}, 29}, {{2026, 4, 30, 0, 0}, 30}, {{2026, 12, 31, 0, 0}, 31}};
  for (const auto& c : cases) {
    picker->Init(c.at);
    EXPECT_EQ(picker->m_Day->m_Datas.size(), c.days) << c.at.year << "/" << c.at.month;
    EXPECT_EQ(picker->Chosen().day, c.at.day);
  }
  // 31 March, then the month wheel dragged to February of a leap year: the day reads as the 29th.
  picker->Init({2024, 3, 31, 8, 0});
  picker->m_Month->SetItemPosition(1);
  picker->m_Month->m_EndDrag(*picker->m_Month.get());
  EXPECT_EQ(picker->m_Day->m_Datas.size(), 29u);
  EXPECT_EQ(picker->m_Day->ItemString(), "29");
  // The year wheel holds last year and this one.
  EXPECT_EQ(picker->m_Year->m_Datas, (std::vector<std::string>{"2023", "2024"}));
}

TEST_F(Picker, HoursShowOnTwelveHourWheelsAndComeBackAsTheSameMoment) {
  const struct {
    int hour;
    const char* wheel;
    const char* half;
  } cases[] = {{0, "12", "AM"}, {12, "12", "PM"}, {15, "3", "PM"}, {1, "1", "AM"}, {11, "11", "AM"}, {23, "11", "PM"}};
  for (const auto& c : cases) {
    const DateTime at{2019, 3, 7, c.hour, 30, 42};
    picker->Init(at);
    EXPECT_EQ(picker->m_Hour->ItemString(), c.wheel) << c.hour;
    EXPECT_EQ(picker->m_APM->ItemString(), c.half) << c.hour;
    DateTime back = at;
    back.second = 0;
    EXPECT_EQ(picker->Chosen(), back) << c.hour;
  }
  picker->Init({2019, 3, 7, 16, 5});
  EXPECT_EQ(picker->OutputString(), "2019/3/7 - PM 4 : 5");

  DateTime reported;
  picker->m_OnOK = [&](const DateTime& dt) { reported = dt; };
  picker->OnClick_OK();
  EXPECT_FALSE(picker->Show());
  EXPECT_EQ(reported, (DateTime{2019, 3, 7, 16, 5, 0}));
}

}  // namespace
