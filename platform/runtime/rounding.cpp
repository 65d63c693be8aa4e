#include "platform/runtime/rounding.hpp"

#include <cmath>

namespace cascata::rt {

std::int64_t roundHalfEven(double value) {
  // Written out instead of relying on the floating-point environment's rounding mode.
  double floorValue = std::floor(value);
  double fraction = value - floorValue;
  if (fraction > 0.5) return static_cast<std::int64_t>(floorValue) + 1;
  if (fraction < 0.5) return static_cast<std::int64_t>(floorValue);
  auto lower = static_cast<std::int64_t>(floorValue);
  return (lower % 2 == 0) ? lower : lower + 1;
}

}  // namespace cascata::rt
