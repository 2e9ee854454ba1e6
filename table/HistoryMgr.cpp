/*
 * Reduces a snapshot's history entries to the unhandled ones by comparing the last entry's number
 * with the remembered one, which then takes that number.
 */
#include "table/HistoryMgr.h"

#include <algorithm>

namespace table {

std::optional<HistoryMgr::Entries> HistoryMgr::CheckNewHistory(const Entries& indata) {
  Entries copy = indata;
  const std::int32_t last = GetLastHistoryNum(copy);
  if (last == m_MaxHistory) return std::nullopt;
  if (last > m_MaxHistory) {
    // RemoveHis compares against the old m_MaxHistory, so it runs before the update: with 7
    // remembered, entries 6 to 9 leave 8 and 9.
    std::optional<Entries> rest = RemoveHis(std::move(copy));
    m_MaxHistory = last;
    return rest;
  }
  m_MaxHistory = last;  // renumbered: everything carried is new
  return copy;
}

std::int32_t HistoryMgr::GetLastHistoryNum(const Entries& data) { return data.empty() ? -1 : data.back().HistoryNum; }

std::optional<HistoryMgr::Entries> HistoryMgr::RemoveHis(Entries data) const {
  const auto firstNew = std::find_if(data.begin(), data.end(),
                                     [this](const auto& entry) { return entry.HistoryNum > m_MaxHistory; });
  data.erase(data.begin(), firstNew);
  if (data.empty()) return std::nullopt;
  return data;
}

}  // namespace table
