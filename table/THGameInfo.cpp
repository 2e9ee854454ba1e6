#include "table/THGameInfo.h"

namespace table {

int THGameInfo::m_RoomIdx = 0;

}  // namespace table
