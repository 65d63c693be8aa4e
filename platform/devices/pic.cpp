/*
 * Models two chained interrupt controllers and tells the processor when an interrupt is due.
 * Devices raise and lower their lines through setLine, pendingOn weighs requests against masks and
 * the interrupts in service, and the processor collects a vector with acknowledge. The handler
 * later ends the interrupt with a command write. Each of these steps finishes in updateCpuLine,
 * and a new one that changes requests, masks or service bits has to do the same, or the
 * processor's line goes stale.
 */
#include "platform/devices/pic.hpp"

namespace cascata::dev {

namespace {
constexpr int kCascadeInput = 2;

// Lowest set bit, or -1.
int lowestBit(std::uint8_t bits) {
  for (int bit = 0; bit < 8; ++bit)
    if (bits & (1u << bit)) return bit;
  return -1;
}
}  // namespace

void IrqLine::raise() { controllers_->setLine(irq_, true); }
void IrqLine::lower() { controllers_->setLine(irq_, false); }

InterruptControllers::InterruptControllers(machine::PortBus& ports, machine::Cpu& cpu) : cpu_(cpu) {
  // As the firmware leaves them: vectors 08h and 70h; timer, keyboard and cascade open.
  chips_[0].vectorBase = 0x08;
  // A set bit shuts its line: B8h leaves 0, 1, 2 and 6 open.
  chips_[0].mask = 0xB8;
  chips_[1].vectorBase = 0x70;
  chips_[1].mask = 0xFF;
  masterClaim_ = machine::PortClaim(ports, 0x20, 2, ports_);
  slaveClaim_ = machine::PortClaim(ports, 0xA0, 2, ports_);
  // Connected last, once both chips hold their starting state.
  cpu_.connectInterruptController(this);
}

InterruptControllers::~InterruptControllers() {
  cpu_.setInterruptLine(false);
  cpu_.connectInterruptController(nullptr);
}

bool InterruptControllers::inService(int irq) const {
  if (irq < 0 || irq >= kLineCount) return false;
  return (chips_[irq / 8].inService >> (irq % 8)) & 1;
}

void InterruptControllers::setLine(int irq, bool high) {
  if (irq < 0 || irq >= kLineCount) return;
  Chip& chip = chips_[irq / 8];
  std::uint8_t bit = static_cast<std::uint8_t>(1u << (irq % 8));
  bool wasHigh = chip.lines & bit;
  if (high) {
    chip.lines |= bit;
    // Only a rising edge makes a request: a line that stays high after its acknowledge asks no
    // second time until it has been lowered. Lowering it early withdraws the request.
    if (!wasHigh) chip.requests |= bit;
  } else {
    chip.lines &= static_cast<std::uint8_t>(~bit);
    chip.requests &= static_cast<std::uint8_t>(~bit);
  }
  updateCpuLine();
}

std::uint8_t InterruptControllers::effectiveRequests(int chip) const {
  std::uint8_t requests = chips_[chip].requests;
  // The second chip's request is worked out on demand and not stored in the first chip. The
  // recursion ends there, as chip 1 has no chip below it.
  if (chip == 0 && pendingOn(1) >= 0) requests |= 1u << kCascadeInput;
  return requests;
}

int InterruptControllers::pendingOn(int chip) const {
  const Chip& state = chips_[chip];
  int candidate = lowestBit(static_cast<std::uint8_t>(effectiveRequests(chip) & ~state.mask));
  if (candidate < 0) return -1;
  int serving = lowestBit(state.inService);
  // Only a strictly higher priority interrupts a running handler: with 5 in service, 3 gets
  // through while 5 and 7 wait. On the first chip all lines of the second count as input 2, so
  // they do not interrupt each other.
  if (serving >= 0 && serving <= candidate) return -1;
  return candidate;
}

std::optional<std::uint8_t> InterruptControllers::acknowledge() {
  int masterBit = pendingOn(0);
  if (masterBit < 0) {
    // The request may have been withdrawn or masked since the processor's line went up; the line
    // is brought up to date and no vector is given.
    updateCpuLine();
    return std::nullopt;
  }
  Chip& master = chips_[0];
  master.inService |= static_cast<std::uint8_t>(1u << masterBit);
  std::uint8_t vector;
  // An interrupt from the second chip is marked in service on both, so its handler has to end it
  // on both. IRQ 10 gives 70h + 2 = 72h, while IRQ 5 gives 08h + 5 = 0Dh.
  if (masterBit == kCascadeInput && pendingOn(1) >= 0) {
    Chip& slave = chips_[1];
    int slaveBit = pendingOn(1);
    slave.inService |= static_cast<std::uint8_t>(1u << slaveBit);
    slave.requests &= static_cast<std::uint8_t>(~(1u << slaveBit));
    vector = static_cast<std::uint8_t>(slave.vectorBase + slaveBit);
  } else {
    master.requests &= static_cast<std::uint8_t>(~(1u << masterBit));
    vector = static_cast<std::uint8_t>(master.vectorBase + masterBit);
  }
  updateCpuLine();
  return vector;
}

void InterruptControllers::writeCommand(int chip, std::uint8_t value) {
  Chip& state = chips_[chip];
  if (value & 0x10) {  // ICW1
    state.mask = 0;
    state.inService = 0;
    // A line that is still high is forgotten too, and needs a new edge to ask again.
    state.requests = 0;
    state.readInService = false;
    state.single = value & 0x02;
    state.expectIcw4 = value & 0x01;
    // The count of data writes that belong to the set-up: 11h expects three, 13h two. Until they
    // have come, writeData does not treat a value as a mask.
    state.initWordsLeft = 1 + (state.single ? 0 : 1) + (state.expectIcw4 ? 1 : 0);
  } else if ((value & 0x18) == 0x08) {  // OCW3
    if (value & 0x02) state.readInService = value & 0x01;
  } else {  // OCW2
    int command = value >> 5;
    if (command == 0b001 || command == 0b101) {  // non-specific EOI (and rotate on it)
      int serving = lowestBit(state.inService);
      if (serving >= 0) state.inService &= static_cast<std::uint8_t>(~(1u << serving));
    } else if (command == 0b011 || command == 0b111) {  // specific EOI
      state.inService &= static_cast<std::uint8_t>(~(1u << (value & 7)));
    }
  }
  updateCpuLine();
}

void InterruptControllers::writeData(int chip, std::uint8_t value) {
  Chip& state = chips_[chip];
  if (state.initWordsLeft > 0) {
    int total = 1 + (state.single ? 0 : 1) + (state.expectIcw4 ? 1 : 0);
    // Only the first word after ICW1 finds the counter at its full total. The low three bits are
    // cleared because the line number is added there.
    if (state.initWordsLeft == total) state.vectorBase = value & 0xF8;  // ICW2; ICW3 and ICW4 change nothing here
    --state.initWordsLeft;
  } else {
    state.mask = value;
  }
  updateCpuLine();
}

void InterruptControllers::updateCpuLine() { cpu_.setInterruptLine(pendingOn(0) >= 0); }

std::uint8_t InterruptControllers::Ports::readPort(std::uint16_t port) {
  const Chip& chip = owner_.chips_[chipOf(port)];
  if (port & 1) return chip.mask;
  // For the first chip the requests include input 2 whenever the second chip has one due.
  return chip.readInService ? chip.inService : owner_.effectiveRequests(chipOf(port));
}

void InterruptControllers::Ports::writePort(std::uint16_t port, std::uint8_t value) {
  if (port & 1)
    owner_.writeData(chipOf(port), value);
  else
    owner_.writeCommand(chipOf(port), value);
}

}  // namespace cascata::dev
