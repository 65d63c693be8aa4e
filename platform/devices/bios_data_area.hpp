#pragma once
#include <cstdint>

#include "platform/machine/memory.hpp"

namespace cascata::dev {

// The serial part of the BIOS data area at 0040:0000 as programs read it: the base addresses
// of COM1..COM4 (0 where there is no port), the count of serial ports in the equipment word at
// 0040:0010 (bits 9-11), and the serial service's time-out per port at 0040:007C.
class BiosDataArea {
 public:
  static constexpr std::uint32_t kComBasesLinear = 0x400;
  static constexpr std::uint32_t kEquipmentLinear = 0x410;
  static constexpr std::uint32_t kSerialTimeoutsLinear = 0x47C;
  static constexpr int kComPorts = 4;

  explicit BiosDataArea(machine::ConventionalMemory& memory) : memory_(memory) {}

  std::uint16_t comBase(int index) const { return memory_.readWord(kComBasesLinear + 2 * index); }
  void setComBase(int index, std::uint16_t base) { memory_.writeWord(kComBasesLinear + 2 * index, base); }
  int serialPortCount() const { return (memory_.readWord(kEquipmentLinear) >> 9) & 7; }
  void setSerialPortCount(int count) {
    auto word = static_cast<std::uint16_t>((memory_.readWord(kEquipmentLinear) & ~0x0E00) | ((count & 7) << 9));
    memory_.writeWord(kEquipmentLinear, word);
  }
  // In our BIOS a unit of the serial time-out is 100 ms of waiting for the port.
  std::uint8_t serialTimeout(int index) const { return memory_.readByte(kSerialTimeoutsLinear + index); }
  void setSerialTimeout(int index, std::uint8_t units) { memory_.writeByte(kSerialTimeoutsLinear + index, units); }

 private:
  machine::ConventionalMemory& memory_;
};

}  // namespace cascata::dev
