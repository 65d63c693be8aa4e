#pragma once
#include <cstdint>

namespace cascata::rt {

// Rounds to the nearest integer, a tie going to the even neighbour (2.5 -> 2, -2.5 -> -2),
// for values of magnitude below 2^63. Written out instead of relying on the floating-point
// environment's rounding mode; inline, because start-up builds tables of hundreds of thousands
// of entries with it.
inline std::int64_t roundHalfEven(double value) {
  // Truncation toward zero is the same in every rounding mode; one step down makes it the floor.
  auto lower = static_cast<std::int64_t>(value);
  if (static_cast<double>(lower) > value) --lower;
  const double fraction = value - static_cast<double>(lower);
  if (fraction > 0.5) return lower + 1;
  if (fraction < 0.5) return lower;
  return lower + (lower & 1);
}

}  // namespace cascata::rt
