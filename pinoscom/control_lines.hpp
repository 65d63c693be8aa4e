#pragma once
#include <cstdint>

namespace cascata::pinoscom {

// The UART registers the tester reads, as offsets from the port's base.
inline constexpr std::uint16_t kModemControlOffset = 4;
inline constexpr std::uint16_t kModemStatusOffset = 6;
inline constexpr std::uint8_t kDtrBit = 0x01;
inline constexpr std::uint8_t kRtsBit = 0x02;

// The four input lines of the modem status register, each 0 or 1.
struct InputLines {
  int cts, dsr, ri, dcd;
  bool operator==(const InputLines&) const = default;
};

constexpr InputLines inputLinesOf(std::uint8_t modemStatus) {
  return {(modemStatus >> 4) & 1, (modemStatus >> 5) & 1, (modemStatus >> 6) & 1, (modemStatus >> 7) & 1};
}
constexpr int rtsOf(std::uint8_t modemControl) { return (modemControl & kRtsBit) != 0 ? 1 : 0; }
constexpr int dtrOf(std::uint8_t modemControl) { return (modemControl & kDtrBit) != 0 ? 1 : 0; }

}  // namespace cascata::pinoscom
