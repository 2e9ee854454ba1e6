#pragma once
// The room whose snapshots the table requests. The room list sets it before it opens the table
// scene; the table sets it back to 0 when its polling is switched off.

namespace table {

struct THGameInfo {
  static int m_RoomIdx;
};

}  // namespace table

using table::THGameInfo;
