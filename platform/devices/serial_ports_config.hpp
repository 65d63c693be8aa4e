#pragma once
#include <array>
#include <optional>

#include "platform/devices/uart_8250.hpp"

namespace cascata::dev {

// The serial ports of a PC, COM1..COM4 as index 0..3: a UART each, or none.
using SerialPortsConfig = std::array<std::optional<Uart8250::Config>, 4>;

// The UART of COMn (index n - 1) on a PC: bases 3F8h, 2F8h, 3E8h and 2E8h; COM1 and COM3
// share IRQ 4, COM2 and COM4 IRQ 3.
inline Uart8250::Config standardSerialPort(int index) {
  static constexpr std::array<std::uint16_t, 4> kBases = {0x3F8, 0x2F8, 0x3E8, 0x2E8};
  return Uart8250::Config{kBases.at(static_cast<std::size_t>(index)), index % 2 == 0 ? 4 : 3};
}

}  // namespace cascata::dev
