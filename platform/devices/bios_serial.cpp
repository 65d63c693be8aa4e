/*
 * Answers a program's BIOS serial calls by driving the UART through the port bus. serve finds the
 * port's base in the BIOS data area and picks the operation by AH; results go back in the caller's
 * registers. Sending and receiving poll through waitFor, which lets the machine run between looks,
 * and neither lowers the lines it raised before it returns.
 */
#include "platform/devices/bios_serial.hpp"

#include "platform/devices/bios_data_area.hpp"

namespace cascata::dev {

namespace {
// Each divisor is 115200 over the rate: 115200 / 9600 = 12, and 115200 / 110 gives 1047, rounded
// down.
constexpr std::uint16_t kRateDivisors[8] = {1047, 768, 384, 192, 96, 48, 24, 12};  // 110 .. 9600 baud
constexpr std::uint8_t kTimedOut = 0x80;
constexpr std::uint8_t kMsrDsr = 0x20, kMsrCts = 0x10, kLsrDataReady = 0x01, kLsrTransmitterEmpty = 0x20;
enum Offset : std::uint16_t { kData = 0, kInterruptEnable = 1, kLineControl = 3, kModemControl = 4, kLineStatus = 5,
                              kModemStatus = 6 };
constexpr std::int64_t kLinePollUs = 1000;
}  // namespace

BiosSerialService::BiosSerialService(machine::Machine& machine) : machine_(machine) {
  routine_ = machine.cpu().install([this](machine::Registers& registers) { serve(registers); });
  // With interrupts off, nothing can come between reading the old vector and setting the new one.
  machine::InterruptsDisabled noInterrupts(machine.cpu());
  previous_ = machine.cpu().vector(kVector);
  machine.cpu().setVector(kVector, routine_.address());
}

BiosSerialService::~BiosSerialService() {
  machine::InterruptsDisabled noInterrupts(machine_.cpu());
  // The old vector goes back only while this routine still holds the place; a handler set over it
  // later is left alone.
  if (machine_.cpu().vector(kVector) == routine_.address()) machine_.cpu().setVector(kVector, previous_);
}

void BiosSerialService::serve(machine::Registers& registers) {
  const int index = registers.dx;
  // The index is tested first, so a DX above 3 never reads past the table. The base is looked up
  // at every call, so a change to the table counts from the next one.
  const std::uint16_t base = index < BiosDataArea::kComPorts ? BiosDataArea(machine_.memory()).comBase(index) : 0;
  if (base == 0) {
    registers.setAh(kTimedOut);
    return;
  }
  machine::PortBus& ports = machine_.ports();
  switch (registers.ah()) {
    case 0x00: initialise(base, registers); break;
    case 0x01: send(base, index, registers); break;
    case 0x02: receive(base, index, registers); break;
    case 0x03:
      registers.setAh(ports.readByte(base + kLineStatus));
      registers.setAl(ports.readByte(base + kModemStatus));
      break;
    default: break;
  }
}

void BiosSerialService::initialise(std::uint16_t base, machine::Registers& registers) {
  machine::PortBus& ports = machine_.ports();
  const std::uint8_t settings = registers.al();
  // AL = E3h gives index 7, divisor 12 and so 9600 baud; its low five bits, 03h, become the line
  // control: 8 data bits, no parity, 1 stop bit.
  const std::uint16_t divisor = kRateDivisors[settings >> 5];
  // Bit 7 of the line control turns the data and interrupt enable registers into the divisor's low
  // and high byte. It must be cleared again before either is used as itself.
  ports.writeByte(base + kLineControl, 0x80);
  ports.writeByte(base + kData, static_cast<std::uint8_t>(divisor & 0xFF));
  ports.writeByte(base + kInterruptEnable, static_cast<std::uint8_t>(divisor >> 8));
  ports.writeByte(base + kLineControl, settings & 0x1F);
  ports.writeByte(base + kInterruptEnable, 0);
  registers.setAh(ports.readByte(base + kLineStatus));
  registers.setAl(ports.readByte(base + kModemStatus));
}

void BiosSerialService::send(std::uint16_t base, int index, machine::Registers& registers) {
  machine::PortBus& ports = machine_.ports();
  ports.writeByte(base + kModemControl, 0x03);
  // Each wait has a deadline of its own, so a send can take up to two time-outs; if the first
  // fails, the second is not begun.
  if (!waitFor(base + kModemStatus, kMsrDsr | kMsrCts, index) ||
      !waitFor(base + kLineStatus, kLsrTransmitterEmpty, index)) {
    registers.setAh(static_cast<std::uint8_t>(ports.readByte(base + kLineStatus) | kTimedOut));
    return;
  }
  ports.writeByte(base + kData, registers.al());
  registers.setAh(ports.readByte(base + kLineStatus));
}

void BiosSerialService::receive(std::uint16_t base, int index, machine::Registers& registers) {
  machine::PortBus& ports = machine_.ports();
  ports.writeByte(base + kModemControl, 0x01);
  if (!waitFor(base + kModemStatus, kMsrDsr, index) || !waitFor(base + kLineStatus, kLsrDataReady, index)) {
    registers.setAh(static_cast<std::uint8_t>(ports.readByte(base + kLineStatus) | kTimedOut));
    return;
  }
  // The mask drops data ready and bit 7, so a received byte cannot look like a time-out.
  registers.setAh(ports.readByte(base + kLineStatus) & 0x1E);
  registers.setAl(ports.readByte(base + kData));
}

bool BiosSerialService::waitFor(std::uint16_t port, std::uint8_t mask, int index) {
  rt::Clock& clock = machine_.runtime().clock();
  const std::int64_t deadlineUs =
      clock.nowUs() + BiosDataArea(machine_.memory()).serialTimeout(index) * kTimeoutUnitUs;
  // The port is read before the clock, so a time-out of 0 still gets one look. All bits of the
  // mask must be set in the same read: for 30h, a reading of 20h keeps waiting.
  while ((machine_.ports().readByte(port) & mask) != mask) {
    if (clock.nowUs() >= deadlineUs) return false;
    // A host port's lines are read as they are, not brought by an event: looked at often.
    machine_.idle(kLinePollUs);
  }
  return true;
}

}  // namespace cascata::dev
