#pragma once
#include <cstdint>

#include "platform/machine/machine.hpp"

namespace cascata::dev {

// The BIOS serial service at interrupt 14h, DX the port number 0..3, reaching the UART only
// through the port bus at the base the data area lists:
//   00h initialise with AL's line settings (bits 7-5 rate 110..9600, 4-3 parity, 2 stop bits,
//       1-0 word length); AH line status, AL modem status
//   01h send AL: raises DTR and RTS, waits for DSR and CTS, then for an empty transmitter,
//       and sends; AH line status, bit 7 set when a wait ran out
//   02h receive into AL: raises DTR, waits for DSR, then for a byte; AH line status (errors
//       only), bit 7 set when a wait ran out
//   03h status: AH line status, AL modem status
// A port the table does not list answers AH = 80h at once. Each wait lasts at most the port's
// time-out of the data area, letting the devices run meanwhile.
class BiosSerialService {
 public:
  static constexpr std::uint8_t kVector = 0x14;
  static constexpr std::int64_t kTimeoutUnitUs = 100'000;

  explicit BiosSerialService(machine::Machine& machine);
  ~BiosSerialService();
  BiosSerialService(const BiosSerialService&) = delete;
  BiosSerialService& operator=(const BiosSerialService&) = delete;

 private:
  void serve(machine::Registers& registers);
  void initialise(std::uint16_t base, machine::Registers& registers);
  void send(std::uint16_t base, int index, machine::Registers& registers);
  void receive(std::uint16_t base, int index, machine::Registers& registers);
  // Waits until the register at port has every bit of mask set; false when the time-out came.
  bool waitFor(std::uint16_t port, std::uint8_t mask, int index);

  machine::Machine& machine_;
  machine::InstalledRoutine routine_;
  machine::FarPointer previous_{};
};

}  // namespace cascata::dev
