#pragma once
#include <cstdint>

namespace cascata::host::extended_keys {

// Scan codes, after a 0, of keys the console's key list does not name; the terminal decoders
// give them for keys a PC keyboard has and the programs may see.
constexpr std::uint8_t kShiftTab = 15;
constexpr std::uint8_t kF11 = 133;
constexpr std::uint8_t kF12 = 134;

}  // namespace cascata::host::extended_keys
