#pragma once
// Remembers which hand-history entries the table has handled. A snapshot carries the latest
// (at most five) entries; only those numbered after the last one handled are new. A last number
// below the one remembered means the server started counting again: then all are new.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/GameData.h"

namespace table {

class HistoryMgr {
 public:
  using Entries = std::vector<WebSockClient::GameData::GameHistoryData>;

  std::int32_t m_MaxHistory = -1;  // number of the last entry handled

  // The entries of indata not handled yet, in order; none when nothing is new.
  std::optional<Entries> CheckNewHistory(const Entries& indata);

  static std::int32_t GetLastHistoryNum(const Entries& data);
  // Drops entries from the front while they were already handled; none when nothing is left.
  std::optional<Entries> RemoveHis(Entries data) const;
};

}  // namespace table
