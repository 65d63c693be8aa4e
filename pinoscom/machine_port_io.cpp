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

dev::LinkFault MachinePortIo::usePort(std::uint16_t base) {
  // A host device opens at its first use, and a status read is a use that changes nothing.
  readPort(static_cast<std::uint16_t>(base + kModemStatusOffset));
  return pc_.devices.serialFaultAt(base);
}

}  // namespace cascata::pinoscom
