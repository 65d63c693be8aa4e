#pragma once
#include <array>
#include <cstdint>

#include "platform/devices/serial_link.hpp"

namespace cascata::pinoscom {

// What the tester needs of the machine: the firmware's serial-port table and byte I/O to the
// UART registers.
class PortIo {
 public:
  virtual ~PortIo() = default;
  // The four base addresses of the firmware's table, COM1 first; 0 where there is no port.
  virtual std::array<std::uint16_t, 4> readComBases() = 0;
  virtual std::uint8_t readPort(std::uint16_t port) = 0;
  virtual void writePort(std::uint16_t port, std::uint8_t value) = 0;
  // Makes the port at base ready for use and tells why it cannot be used (a host device that
  // is missing, busy or not ours), or None when it can.
  virtual dev::LinkFault usePort(std::uint16_t base) = 0;
};

}  // namespace cascata::pinoscom
