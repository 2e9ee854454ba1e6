#pragma once
// The kinds of betting action, shared by the betting controls, the table manager and the seats.

#include <cstdint>

enum class BettingType : std::int32_t {
  Fold = 0,
  Check = 1,
  Call = 2,
  Raise = 3,
  Allin = 4,
  None = 5,
  CheckFold = 6,
};
