#pragma once
#include "pinoscom/port_io.hpp"
#include "platform/pc.hpp"

namespace cascata::pinoscom {

// The tester's ports on the machine: the table of the BIOS data area, the UARTs on the port
// bus, and the host serial backends behind them.
class MachinePortIo final : public PortIo {
 public:
  explicit MachinePortIo(Pc& pc) : pc_(pc) {}

  std::array<std::uint16_t, 4> readComBases() override;
  std::uint8_t readPort(std::uint16_t port) override;
  void writePort(std::uint16_t port, std::uint8_t value) override;
  dev::LinkFault usePort(std::uint16_t base) override;

 private:
  Pc& pc_;
};

}  // namespace cascata::pinoscom
