#pragma once
#include "platform/machine/cpu.hpp"

namespace cascata::machine {

// The two operating-system services a driver needs at interrupt 21h: set vector (AH = 25h,
// AL = number, DS:DX = handler) and get vector (AH = 35h, AL = number, answer in ES:BX).
// Any other function comes back with the carry set and AX = 1 (invalid function).
class DosServices {
 public:
  static constexpr std::uint8_t kVector = 0x21;

  explicit DosServices(Cpu& cpu);

 private:
  void serve(Registers& registers);

  Cpu& cpu_;
  InstalledRoutine routine_;
};

}  // namespace cascata::machine
