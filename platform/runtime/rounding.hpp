#pragma once
#include <cstdint>

namespace cascata::rt {

// Rounds to the nearest integer, a tie going to the even neighbour (2.5 -> 2, -2.5 -> -2).
std::int64_t roundHalfEven(double value);

}  // namespace cascata::rt
