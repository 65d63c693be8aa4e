/*
 * Carries the tester's port requests to the machine: base addresses come from its BIOS data area,
 * bytes go over its port bus, and usePort() asks the link behind a UART for its fault.
 */
#include "pinoscom/machine_port_io.hpp"

#include "pinoscom/control_lines.hpp"
#include "platform/devices/bios_data_area.hpp"

namespace cascata::pinoscom {

std::array<std::uint16_t, 4> MachinePortIo::readComBases() {
  dev::BiosDataArea bios(pc_.machine.memory());
  std::array<std::uint16_t, 4> bases{};
  for (int index = 0; index < dev::BiosDataArea::kComPorts; ++index) bases[index] = bios.comBase(index);
  return bases;
}

std::uint8_t MachinePortIo::readPort(std::uint16_t port) { return pc_.machine.ports().readByte(port); }

void MachinePortIo::writePort(std::uint16_t port, std::uint8_t value) { pc_.machine.ports().writeByte(port, value); }

std::string MachinePortIo::usePort(std::uint16_t base) {
  for (int index = 0; index < dev::BiosDataArea::kComPorts; ++index) {
    dev::Uart8250* uart = pc_.devices.serialPort(index);
    // A base that matches no UART with a link ends in the empty string, which the caller takes as
    // usable.
    if (uart == nullptr || uart->config().basePort != base || uart->link() == nullptr) continue;
    // A host device opens at its first use, and a status read is a use that changes nothing.
    readPort(static_cast<std::uint16_t>(base + kModemStatusOffset));
    return dev::linkFaultText(uart->link()->fault());
  }
  return {};
}

}  // namespace cascata::pinoscom
