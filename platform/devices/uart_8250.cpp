/*
 * Models an 8250 serial port with a link as its cable and an IRQ line to the interrupt controller.
 * Ports turns a port number into a register offset for read and write, and whatever may change a
 * pending interrupt ends in updateInterrupts, which alone drives the IRQ line. Bytes leave at
 * once, so the transmitter always reads as empty and the divisor is merely stored. Input lines are
 * sampled on demand and by a timed poll. The destructor and attachLink take the device lock; the
 * other functions here do not take it themselves.
 */
#include "platform/devices/uart_8250.hpp"

#include <mutex>

namespace cascata::dev {

namespace {
// Offsets from the base port. While the divisor latch is open, 0 and 1 reach the low and high byte
// of the divisor instead.
enum Register { kData = 0, kInterruptEnable = 1, kInterruptId = 2, kLineControl = 3, kModemControl = 4,
                kLineStatus = 5, kModemStatus = 6, kScratch = 7 };

constexpr std::uint8_t kIerReceived = 0x01, kIerTransmitterEmpty = 0x02, kIerLineStatus = 0x04,
                       kIerModemStatus = 0x08;
constexpr std::uint8_t kMcrDtr = 0x01, kMcrRts = 0x02, kMcrOut1 = 0x04, kMcrOut2 = 0x08;
constexpr std::uint8_t kLsrDataReady = 0x01, kLsrOverrun = 0x02, kLsrTransmitterEmpty = 0x20,
                       kLsrTransmitterIdle = 0x40;
constexpr std::uint8_t kMsrCts = 0x10, kMsrDsr = 0x20, kMsrRi = 0x40, kMsrDcd = 0x80;
constexpr std::uint8_t kMsrDeltaCts = 0x01, kMsrDeltaDsr = 0x02, kMsrTrailingRi = 0x04, kMsrDeltaDcd = 0x08;

std::uint8_t inputBits(const ModemInputs& lines) {
  return static_cast<std::uint8_t>((lines.cts ? kMsrCts : 0) | (lines.dsr ? kMsrDsr : 0) | (lines.ri ? kMsrRi : 0) |
                                   (lines.dcd ? kMsrDcd : 0));
}
}  // namespace

Uart8250::Uart8250(machine::PortBus& ports, machine::DeviceClock& clock, IrqLine irq, Config config)
    : bus_(ports), clock_(clock), irq_(irq), config_(config), claim_(ports, config.basePort, 8, ports_) {}

Uart8250::~Uart8250() {
  std::lock_guard lock(bus_.deviceLock());
  // The scheduled callback holds this, so it must not outlive the object.
  if (pollEvent_ != 0) clock_.cancel(pollEvent_);
}

void Uart8250::attachLink(SerialLink* link) {
  std::lock_guard lock(bus_.deviceLock());
  link_ = link;
  // A new link is taken to have both lines down, so driveLink calls it only if the modem control
  // register has one up. Clearing msrSampled_ makes the first sample a starting level and not a
  // change.
  linkDtr_ = linkRts_ = false;
  msrSampled_ = false;
  driveLink();
  scheduleModemPoll();
}

std::uint8_t Uart8250::Ports::readPort(std::uint16_t port) { return owner_.read(port - owner_.config_.basePort); }

void Uart8250::Ports::writePort(std::uint16_t port, std::uint8_t value) {
  owner_.write(port - owner_.config_.basePort, value);
}

std::uint8_t Uart8250::read(int reg) {
  switch (reg) {
    case kData: {
      if (divisorLatch()) return static_cast<std::uint8_t>(divisor_ & 0xFF);
      if (received_.empty()) return 0;
      std::uint8_t value = received_.front();
      received_.pop_front();
      updateInterrupts();
      return value;
    }
    case kInterruptEnable:
      return divisorLatch() ? static_cast<std::uint8_t>(divisor_ >> 8) : ier_;
    case kInterruptId: {
      std::uint8_t id = interruptIdentification();
      // Reading the identification is what acknowledges a transmitter-empty interrupt.
      if (id == 0x02) {
        transmitterEmptyPending_ = false;
        updateInterrupts();
      }
      return id;
    }
    case kLineControl: return lcr_;
    case kModemControl: return mcr_;
    case kLineStatus: {
      std::uint8_t status = kLsrTransmitterEmpty | kLsrTransmitterIdle;
      if (!received_.empty()) status |= kLsrDataReady;
      if (overrun_) status |= kLsrOverrun;
      // The status already holds the bit; clearing it here can end a line-status interrupt.
      overrun_ = false;
      updateInterrupts();
      return status;
    }
    case kModemStatus: {
      // Sampling first keeps the answer current even when no poll runs. Only the deltas are then
      // dropped: a read of D9h leaves D0h.
      sampleInputs();
      std::uint8_t status = msr_;
      msr_ &= 0xF0;
      updateInterrupts();
      return status;
    }
    default: return scratch_;
  }
}

void Uart8250::write(int reg, std::uint8_t value) {
  switch (reg) {
    case kData:
      if (divisorLatch())
        divisor_ = static_cast<std::uint16_t>((divisor_ & 0xFF00) | value);
      else
        transmit(value);
      break;
    case kInterruptEnable:
      if (divisorLatch()) {
        divisor_ = static_cast<std::uint16_t>((divisor_ & 0x00FF) | (value << 8));
        break;
      }
      // The transmitter is empty, so enabling its interrupt asks for a byte at once.
      if ((value & kIerTransmitterEmpty) && !(ier_ & kIerTransmitterEmpty)) transmitterEmptyPending_ = true;
      // Stored after the test above, which needs the old value: writing 02h over 02h asks for
      // nothing new.
      ier_ = value & 0x0F;
      updateInterrupts();
      scheduleModemPoll();
      break;
    case kInterruptId: break;  // an 8250 has no FIFO to control
    case kLineControl: lcr_ = value; break;
    case kModemControl: writeModemControl(value); break;
    case kScratch: scratch_ = value; break;
    default: break;  // line and modem status are read-only
  }
}

void Uart8250::writeModemControl(std::uint8_t value) {
  mcr_ = value & 0x1F;
  // Driven before the sampling below, so that a link which answers DTR or RTS at once shows in
  // this same write.
  driveLink();
  // The loop-back wiring turns output changes into input changes at once.
  sampleInputs();
  updateInterrupts();
  scheduleModemPoll();
}

void Uart8250::transmit(std::uint8_t value) {
  if (loopback()) {
    // There is room for one byte: 41h followed by 42h with no read between leaves 42h and the
    // overrun flag.
    if (!received_.empty()) {
      overrun_ = true;
      received_.clear();
    }
    received_.push_back(value);
  } else if (link_ != nullptr) {
    link_->sendByte(value);
  }
  // Also set when there is no link and the byte is dropped, so a program that sends by interrupt
  // still gets its next one.
  transmitterEmptyPending_ = true;
  updateInterrupts();
}

ModemInputs Uart8250::currentInputs() {
  if (loopback())
    return {(mcr_ & kMcrRts) != 0, (mcr_ & kMcrDtr) != 0, (mcr_ & kMcrOut1) != 0, (mcr_ & kMcrOut2) != 0};
  return link_ ? link_->inputLines() : ModemInputs{};
}

void Uart8250::sampleInputs() {
  std::uint8_t now = inputBits(currentInputs());
  std::uint8_t before = msr_ & 0xF0;
  std::uint8_t deltas = msr_ & 0x0F;
  // Deltas add up until the status register is read. From 00h, CTS and RI going up give 51h; RI
  // going down then gives 15h. A line that changes and returns between two samples leaves no
  // trace.
  if (msrSampled_) {
    std::uint8_t changed = now ^ before;
    if (changed & kMsrCts) deltas |= kMsrDeltaCts;
    if (changed & kMsrDsr) deltas |= kMsrDeltaDsr;
    if ((before & kMsrRi) && !(now & kMsrRi)) deltas |= kMsrTrailingRi;
    if (changed & kMsrDcd) deltas |= kMsrDeltaDcd;
  }
  msrSampled_ = true;
  msr_ = static_cast<std::uint8_t>(now | deltas);
}

void Uart8250::driveLink() {
  // Loop-back counts as both lines down, so entering it with DTR up tells the link that DTR fell.
  bool dtr = !loopback() && (mcr_ & kMcrDtr);
  bool rts = !loopback() && (mcr_ & kMcrRts);
  // A link hears only of changes: a port whose lines were never raised is never touched.
  if (link_ == nullptr || (dtr == linkDtr_ && rts == linkRts_)) return;
  linkDtr_ = dtr;
  linkRts_ = rts;
  link_->setControlLines(dtr, rts);
}

std::uint8_t Uart8250::interruptIdentification() const {
  // The order is the priority: the first enabled cause hides those after it. 00h is a pending
  // modem-status interrupt; 01h means none.
  if ((ier_ & kIerLineStatus) && overrun_) return 0x06;
  if ((ier_ & kIerReceived) && !received_.empty()) return 0x04;
  if ((ier_ & kIerTransmitterEmpty) && transmitterEmptyPending_) return 0x02;
  if ((ier_ & kIerModemStatus) && (msr_ & 0x0F)) return 0x00;
  return 0x01;
}

void Uart8250::updateInterrupts() {
  // OUT2 gates only the IRQ line, so the identification register can show a cause while it is off.
  // With several causes the line stays up until the last is gone, without a new edge, so a handler
  // has to go on until it reads 01h.
  bool raise = (mcr_ & kMcrOut2) && interruptIdentification() != 0x01;
  if (raise == irqRaised_) return;
  irqRaised_ = raise;
  if (raise)
    irq_.raise();
  else
    irq_.lower();
}

void Uart8250::scheduleModemPoll() {
  bool wanted = link_ != nullptr && (ier_ & kIerModemStatus) && !loopback();
  // A non-zero pollEvent_ means that a poll is already on its way, which keeps repeated calls from
  // starting a second chain. A poll no longer wanted is not cancelled: it runs once more and is
  // not renewed.
  if (!wanted || pollEvent_ != 0) return;
  pollEvent_ = clock_.schedule(clock_.nowUs() + kModemPollUs, [this] {
    // Must come first, or the call at the end would take this finished event for a pending one and
    // polling would stop.
    pollEvent_ = 0;
    sampleInputs();
    updateInterrupts();
    scheduleModemPoll();
  });
}

}  // namespace cascata::dev
