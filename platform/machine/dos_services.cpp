/*
 * Installs one host routine behind interrupt 21h that reads and writes the CPU's vector table for
 * its callers.
 */
#include "platform/machine/dos_services.hpp"

namespace cascata::machine {

DosServices::DosServices(Cpu& cpu) : cpu_(cpu) {
  routine_ = cpu.install([this](Registers& registers) { serve(registers); });
  cpu.setVector(kVector, routine_.address());
}

void DosServices::serve(Registers& registers) {
  switch (registers.ah()) {
    case 0x25:
      // AX = 2508h, for example, points vector 8 at DS:DX, replacing the default handler.
      cpu_.setVector(registers.al(), {registers.ds, registers.dx});
      registers.carry = false;
      break;
    case 0x35: {
      FarPointer handler = cpu_.vector(registers.al());
      registers.es = handler.segment;
      registers.bx = handler.offset;
      registers.carry = false;
      break;
    }
    default:
      registers.ax = 1;
      registers.carry = true;
      break;
  }
}

}  // namespace cascata::machine
