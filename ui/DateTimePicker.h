#pragma once
// A date-and-time picker of six wheels (year, month, day, AM/PM, hour, minute) with a live
// read-out "2019/3/7 - PM 4 : 5" and an OK button that hands the chosen moment to its owner.

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/components/Graphic.h"
#include "ui/TextScroll.h"

namespace ui {

// A local date and time to the second, as the picker and its owners hold it.
struct DateTime {
  int year = 2000, month = 1, day = 1;  // month and day from 1
  int hour = 0, minute = 0, second = 0;  // hour 0..23

  static DateTime Now();  // the local time
  bool operator==(const DateTime&) const = default;
};

// Days of the month (1..12) of the year, leap years counted.
int DaysInMonth(int year, int month);

class DateTimePicker : public engine::Cloneable<DateTimePicker, engine::Behaviour> {
 public:
  std::vector<engine::Ref<engine::SceneObject>> m_Root;  // shown and hidden with the picker
  engine::Ref<TextScroll> m_Year, m_Month, m_Day, m_APM, m_Hour, m_Minute;
  engine::Ref<engine::Text> m_OutputText;
  bool m_Show = true;
  std::function<void(const DateTime&)> m_OnOK;

  bool Show() const { return m_Show; }
  void SetShow(bool show);
  // Fills the wheels for `dt` and selects it.
  void Init(const DateTime& dt);
  // The moment the wheels show, seconds 0.
  DateTime Chosen() const;
  // Hides the picker and reports the chosen moment.
  void OnClick_OK();

  // The read-out of the wheels.
  std::string OutputString() const;

  void Start() override;
  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  // After a drag of the year or month wheel the day wheel gets the new month's days; its
  // position stays, so a day beyond the new month reads as its last day.
  void OnEndDrag(TextScroll& wheel);
  void FillDays();
  bool m_Filled = false;
};

}  // namespace ui
