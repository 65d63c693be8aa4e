/*
 * Runs a Sound Blaster's 16-bit DMA transfers by way of its DSP, the DMA controller and the
 * interrupt controller. SbAllocBuffer works out the DMA address and SbInit resets the card and
 * hooks its interrupt; both must come before SbStart, which programs the values they left. From
 * then on SbInterrupt runs once for each half of the buffer, calls the callback and counts down to
 * SbDone. SbClose or the exit handler undoes the hook.
 */
#include "sounddrv/sb_driver.hpp"

#include <string>

namespace cascata::sounddrv {

namespace {
constexpr std::uint8_t kDspResetAnswer = 0xAA;
constexpr int kResetReads = 100;
constexpr std::uint8_t kEndOfInterrupt = 0x20;
constexpr std::uint8_t kDosServices = 0x21, kSetVector = 0x25, kGetVector = 0x35;
constexpr std::uint16_t kDmaMaskPort = 0xD4, kDmaClearFlipFlopPort = 0xD8, kDmaModePort = 0xD6;
constexpr std::uint8_t kSetOutputRate = 0x41, kSetInputRate = 0x42, kOutput16AutoInit = 0xB6,
                       kInput16AutoInit = 0xBE, kMonoSigned = 0x10, kExitAutoInit16 = 0xD9, kPause16 = 0xD5;
constexpr int kHeapOverflow = 203;
}  // namespace

SbDriver::SbDriver(machine::Machine& machine) : machine_(machine) {
  interruptRoutine_ = machine.cpu().install([this](machine::Registers&) { SbInterrupt(); });
  SbIrqCount = 0;
  exitToken_ = machine.runtime().exitChain().add([this] { SbExitHandler(); });
  callback_ = nullptr;
}

SbDriver::~SbDriver() {
  // Normally the exit chain has run; a driver dropped without it still leaves the card quiet.
  if (!exitHandled_) SbExitHandler();
  // The chain's entry refers to this object and must not outlive it.
  machine_.runtime().exitChain().remove(exitToken_);
}

void SbDriver::SbAllocBuffer(machine::FarPointer& buffer, std::uint16_t n) {
  // Two halves of n 16-bit samples need 4n bytes; twice that is taken so the buffer can be moved
  // past a DMA boundary.
  std::uint32_t sizeBytes = 8 * std::uint32_t{n};
  auto block = machine_.heap().allocate(sizeBytes);
  if (!block) {
    rt::Runtime& runtime = machine_.runtime();
    runtime.fatal(runtime.programName() + ": heap overflow: no room for a DMA buffer of " + std::to_string(sizeBytes) +
                      " bytes",
                  kHeapOverflow);
  }
  // The heap's own pointer is kept because buffer may be moved, and SbFreeBuffer has to release
  // the original block.
  block_ = *block;
  blockBytes_ = sizeBytes;
  std::uint32_t linear = block->linear();
  std::uint32_t wordAddress = (linear / 2) % 65536;
  // A 16-bit DMA channel cannot cross a 64K-word boundary. With n = 256 and a block at linear
  // 1FE00h, the word address 65280 plus 512 passes 65536, so the buffer moves 1024 bytes to
  // 20200h, word address 256.
  if (wordAddress + 2 * std::uint32_t{n} >= 65536) {
    linear += 4 * std::uint32_t{n};
    buffer = machine::FarPointer::normalised(linear);
  } else {
    buffer = *block;
  }
  bufferLinear_ = linear;
  halfSamples_ = n;
  dmaCountWords_ = static_cast<std::uint16_t>(2 * n);
  dmaPage_ = static_cast<std::uint8_t>(linear / 65536);
  dmaWordAddress_ = static_cast<std::uint16_t>((linear / 2) % 65536);
}

void SbDriver::SbFreeBuffer(machine::FarPointer& buffer) {
  buffer = {};
  machine_.heap().release(block_, blockBytes_);
  block_ = {};
}

void SbDriver::SbSetCallback(Callback callback) {
  // The handler may be reading it on the card's thread.
  machine::InterruptsDisabled noInterrupts(machine_.cpu());
  callback_ = std::move(callback);
}

bool SbDriver::DspWrite(std::uint8_t value) {
  for (int poll = 0; poll < kDspPolls; ++poll) {
    // Bit 7 stays set while the DSP is busy; the bounded polling keeps a missing card from hanging
    // the program.
    if ((inPort(writePort_) & 0x80) == 0) {
      outPort(writePort_, value);
      return true;
    }
  }
  return false;
}

std::optional<std::uint8_t> SbDriver::DspRead() {
  for (int poll = 0; poll < kDspPolls; ++poll) {
    // Here bit 7 set means that a byte is waiting.
    if (inPort(readStatusPort_) & 0x80) return inPort(readPort_);
  }
  return std::nullopt;
}

bool SbDriver::DspReset() {
  outPort(resetPort_, 1);
  outPort(resetPort_, 0);
  // At most 101 reads; only an AAh among the first 100 counts.
  for (int read = 1; read <= kResetReads + 1; ++read) {
    if (DspRead() == kDspResetAnswer) return read <= kResetReads;
  }
  return false;
}

bool SbDriver::SbInit(std::uint16_t basePort, std::uint8_t irq, std::uint8_t dmaChannel, std::uint8_t direction,
                      std::uint16_t rateHz) {
  resetPort_ = static_cast<std::uint16_t>(basePort + 0x6);
  readPort_ = static_cast<std::uint16_t>(basePort + 0xA);
  writePort_ = static_cast<std::uint16_t>(basePort + 0xC);
  readStatusPort_ = static_cast<std::uint16_t>(basePort + 0xE);
  ack16Port_ = static_cast<std::uint16_t>(basePort + 0xF);
  // Nothing has been hooked yet, so a missing card leaves nothing to undo.
  if (!DspReset()) return false;

  irq_ = irq;
  // The two interrupt controllers have separate vector ranges and ports: IRQ 5 is vector 0Dh, IRQ
  // 10 is 72h.
  if (irq < 8) {
    vectorNumber_ = static_cast<std::uint8_t>(irq + 0x08);
    picCommandPort_ = 0x20;
    picMaskPort_ = 0x21;
  } else {
    vectorNumber_ = static_cast<std::uint8_t>(irq + 0x68);
    picCommandPort_ = 0xA0;
    picMaskPort_ = 0xA1;
  }
  irqMaskBit_ = static_cast<std::uint8_t>(1u << (irq % 8));

  // Channels 5 to 7 are 1 to 3 on the second DMA controller. Channel 5 gives address port C4h,
  // count port C6h and mode 59h for playing.
  std::uint8_t index = static_cast<std::uint8_t>(dmaChannel - 4);
  dmaAddressPort_ = static_cast<std::uint16_t>(0xC0 + 4 * index);
  dmaCountPort_ = static_cast<std::uint16_t>(0xC2 + 4 * index);
  switch (dmaChannel) {
    case 5: dmaPagePort_ = 0x8B; break;
    case 6: dmaPagePort_ = 0x89; break;
    case 7: dmaPagePort_ = 0x8A; break;
    default: dmaPagePort_.reset(); break;
  }
  dmaSetMask_ = static_cast<std::uint8_t>(index + 4);
  dmaClearMask_ = index;
  dmaMode_ = static_cast<std::uint8_t>((direction == 0 ? 0x54 : 0x58) + index);

  direction_ = direction;
  rateHz_ = rateHz;
  HookIrq();
  initialised_ = true;
  return true;
}

void SbDriver::setVector(machine::FarPointer routine) {
  machine::Registers set;
  set.setAh(kSetVector);
  set.setAl(vectorNumber_);
  set.ds = routine.segment;
  set.dx = routine.offset;
  machine_.cpu().softwareInterrupt(kDosServices, set);
}

// The line is masked and interrupts are off while the vector changes, so none arrives half way.
// The old vector has to be read before it is replaced.
void SbDriver::HookIrq() {
  machine::Cpu& cpu = machine_.cpu();
  cpu.disableInterrupts();
  outPort(picMaskPort_, inPort(picMaskPort_) | irqMaskBit_);
  machine::Registers get;
  get.setAh(kGetVector);
  get.setAl(vectorNumber_);
  cpu.softwareInterrupt(kDosServices, get);
  savedVector_ = {get.es, get.bx};
  setVector(interruptRoutine_.address());
  outPort(picMaskPort_, inPort(picMaskPort_) & static_cast<std::uint8_t>(~irqMaskBit_));
  cpu.enableInterrupts();
  hooked_ = true;
}

void SbDriver::UnhookIrq() {
  machine::Cpu& cpu = machine_.cpu();
  cpu.disableInterrupts();
  // The line is left masked after the old vector is back.
  outPort(picMaskPort_, inPort(picMaskPort_) | irqMaskBit_);
  setVector(savedVector_);
  cpu.enableInterrupts();
  hooked_ = false;
  running_ = false;
}

void SbDriver::SbStart(std::int32_t count) {
  // All of this is set before the card is started, as the first interrupt already uses it.
  SbDone = false;
  remaining_ = count;
  SbHalf = 1;
  lastInterruptUs_ = machine_.runtime().clock().nowUs();
  running_ = true;

  // The channel stays masked while it is programmed, and the cleared flip-flop makes the next byte
  // count as the low one.
  outPort(kDmaMaskPort, dmaSetMask_);
  outPort(kDmaClearFlipFlopPort, 0);
  outPort(kDmaModePort, dmaMode_);
  outPort(dmaAddressPort_, static_cast<std::uint8_t>(dmaWordAddress_ & 0xFF));
  outPort(dmaAddressPort_, static_cast<std::uint8_t>(dmaWordAddress_ >> 8));
  // The controller takes the count less one: 512 words are sent as 511, FFh then 01h.
  std::uint16_t lastWord = static_cast<std::uint16_t>(dmaCountWords_ - 1);
  outPort(dmaCountPort_, static_cast<std::uint8_t>(lastWord & 0xFF));
  outPort(dmaCountPort_, static_cast<std::uint8_t>(lastWord >> 8));
  if (dmaPagePort_) outPort(*dmaPagePort_, dmaPage_);
  outPort(kDmaMaskPort, dmaClearMask_);

  bool playing = direction_ == 1;
  DspWrite(playing ? kSetOutputRate : kSetInputRate);
  // The rate goes high byte first, unlike the length below.
  DspWrite(static_cast<std::uint8_t>(rateHz_ >> 8));
  DspWrite(static_cast<std::uint8_t>(rateHz_ & 0xFF));
  DspWrite(playing ? kOutput16AutoInit : kInput16AutoInit);
  DspWrite(kMonoSigned);
  // The DSP's block is one half, while the DMA runs over both; that is what brings an interrupt at
  // each half.
  std::uint16_t lastSample = static_cast<std::uint16_t>(halfSamples_ - 1);
  DspWrite(static_cast<std::uint8_t>(lastSample & 0xFF));
  DspWrite(static_cast<std::uint8_t>(lastSample >> 8));
}

void SbDriver::SbInterrupt() {
  SbIrqCount += 1;
  lastInterruptUs_ = machine_.runtime().clock().nowUs();
  // Called before SbHalf changes, so the callback sees the half that is now free.
  if (callback_) callback_();
  // The end comes one interrupt after the count runs out: 600 goes to 344, 88 and -168, and the
  // fourth interrupt sets SbDone.
  if (remaining_ > 0) {
    remaining_ -= halfSamples_;
  } else {
    SbDone = true;
    DspWrite(kExitAutoInit16);
  }
  // Switches between 1 and 2.
  SbHalf = static_cast<std::uint8_t>(3 - SbHalf);
  // Reading this port acknowledges the card's 16-bit interrupt; without it the card would not
  // raise the next.
  inPort(ack16Port_);
  // An IRQ from 8 up passes through both controllers, so both need the end of interrupt.
  if (irq_ >= 8) outPort(0xA0, kEndOfInterrupt);
  outPort(0x20, kEndOfInterrupt);
}

void SbDriver::SbClose() {
  // Unhooking without a hook would write the vector it never saved over whatever is there.
  if (hooked_) UnhookIrq();
  DspReset();
}

bool SbDriver::SbStalled() const {
  // SbStart also sets the time, so a card that sends no interrupt at all is noticed too.
  return running_ && !SbDone && machine_.runtime().clock().nowUs() - lastInterruptUs_ >= kDeadCardUs;
}

bool SbDriver::SbWaitDone() {
  while (!SbDone) {
    if (SbStalled()) return false;
    machine_.idle();
  }
  return true;
}

void SbDriver::SbExitHandler() {
  // Set first, so that the destructor does not run the handler again.
  exitHandled_ = true;
  if (!initialised_) return;
  outPort(0x20, kEndOfInterrupt);
  // Pausing the card and masking its channel stops the transfer before the memory behind it passes
  // to others.
  DspWrite(kPause16);
  outPort(kDmaMaskPort, dmaSetMask_);
  if (hooked_) UnhookIrq();
}

}  // namespace cascata::sounddrv
