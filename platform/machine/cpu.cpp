/*
 * Gives host routines far addresses and reaches them through a vector table in emulated memory, by
 * call, software interrupt or hardware interrupt. The interrupt flag is a mutex plus the id of the
 * thread holding it. Pending hardware interrupts are served with that mutex held, either when the
 * flag is given back or when serviceInterrupts finds the line raised.
 */
#include "platform/machine/cpu.hpp"

#include <stdexcept>

namespace cascata::machine {

namespace {
constexpr std::uint8_t kEndOfInterrupt = 0x20;
constexpr std::uint16_t kMasterCommandPort = 0x20;
constexpr std::uint16_t kSlaveCommandPort = 0xA0;
}  // namespace

InstalledRoutine& InstalledRoutine::operator=(InstalledRoutine&& other) noexcept {
  if (this != &other) {
    remove();
    cpu_ = other.cpu_;
    address_ = other.address_;
    // Emptying the source leaves one owner, so the routine is uninstalled once.
    other.cpu_ = nullptr;
  }
  return *this;
}

InstalledRoutine::~InstalledRoutine() { remove(); }

void InstalledRoutine::remove() {
  if (cpu_ != nullptr) cpu_->uninstall(address_);
  cpu_ = nullptr;
}

// The default routines are members declared after the code map and the locks, so they are
// destroyed first and can still uninstall themselves.
Cpu::Cpu(ConventionalMemory& memory, PortBus& ports) : memory_(memory), ports_(ports) {
  defaultReturn_ = install([](Registers&) {});
  // What the firmware does with an interrupt nobody hooked: acknowledge it at the controller.
  defaultIrqMaster_ = install([this](Registers&) { ports_.writeByte(kMasterCommandPort, kEndOfInterrupt); });
  // The slave's requests reach the processor through the master, so both controllers need the
  // acknowledgement.
  defaultIrqSlave_ = install([this](Registers&) {
    ports_.writeByte(kSlaveCommandPort, kEndOfInterrupt);
    ports_.writeByte(kMasterCommandPort, kEndOfInterrupt);
  });
  for (int number = 0; number < 256; ++number) {
    FarPointer handler = defaultReturn_.address();
    if (number >= 0x08 && number <= 0x0F) handler = defaultIrqMaster_.address();
    if (number >= 0x70 && number <= 0x77) handler = defaultIrqSlave_.address();
    setVector(static_cast<std::uint8_t>(number), handler);
  }
}

void Cpu::acquire() {
  // The mutex is not recursive; a thread that already holds the flag would deadlock on it.
  if (holder_.load() == std::this_thread::get_id()) return;
  flagLock_.lock();
  holder_.store(std::this_thread::get_id());
}

void Cpu::release() {
  // Cleared before unlocking, or it could wipe out the id the next holder has just stored.
  holder_.store(std::thread::id{});
  flagLock_.unlock();
}

bool Cpu::interruptsEnabledHere() const { return holder_.load() != std::this_thread::get_id(); }

void Cpu::disableInterrupts() { acquire(); }

void Cpu::enableInterrupts() {
  if (interruptsEnabledHere()) return;
  // A handler that enables interrupts does not let them nest: the flag comes back at its end.
  if (handlerDepth_ > 0) return;
  // Done before the release, so waiting interrupts run here with the flag still held.
  serviceWhileDisabled();
  release();
}

void Cpu::serviceInterrupts() {
  if (!interruptLine_.load() || !interruptsEnabledHere()) return;
  acquire();
  try {
    serviceWhileDisabled();
  } catch (...) {
    release();
    throw;
  }
  release();
}

// Call with the flag held, which also guards handlerDepth_. The loop goes on until the line drops
// or the controller has no vector to offer.
void Cpu::serviceWhileDisabled() {
  while (interruptLine_.load() && controller_ != nullptr) {
    std::optional<std::uint8_t> vectorNumber;
    {
      // Held for the acknowledge alone, not while the handler runs.
      std::lock_guard lock(ports_.deviceLock());
      vectorNumber = controller_->acknowledge();
    }
    if (!vectorNumber) return;
    Routine handler = routineAt(vector(*vectorNumber));
    Registers registers;
    ++handlerDepth_;
    try {
      if (handler) handler(registers);
    } catch (...) {
      --handlerDepth_;
      throw;
    }
    --handlerDepth_;
  }
}

InstalledRoutine Cpu::install(Routine routine) {
  std::lock_guard lock(codeLock_);
  // Offsets rise by 4 and are not reused; stopping after 0xFFF0 keeps the 16-bit counter from
  // wrapping onto earlier routines.
  if (nextOffset_ > 0xFFF0) throw std::length_error("no room for more host routines");
  std::uint16_t offset = nextOffset_;
  nextOffset_ = static_cast<std::uint16_t>(nextOffset_ + 4);
  code_.emplace(offset, std::move(routine));
  return InstalledRoutine(*this, {kCodeSegment, offset});
}

void Cpu::uninstall(FarPointer address) {
  // With the flag taken no handler is running, so the routine is not in use anywhere.
  InterruptsDisabled noInterrupts(*this);
  std::lock_guard lock(codeLock_);
  code_.erase(address.offset);
}

Routine Cpu::routineAt(FarPointer address) {
  if (address.segment != kCodeSegment) return {};
  std::lock_guard lock(codeLock_);
  auto found = code_.find(address.offset);
  // Returns a copy, so the caller runs it without codeLock_ and the routine may itself install
  // others.
  return found == code_.end() ? Routine{} : found->second;
}

void Cpu::farCall(FarPointer address, Registers& registers) {
  Routine routine = routineAt(address);
  // An address with no routine behind it is ignored, leaving the registers as they were.
  if (routine) routine(registers);
}

void Cpu::softwareInterrupt(std::uint8_t number, Registers& registers) { farCall(vector(number), registers); }

FarPointer Cpu::vector(std::uint8_t number) const {
  // Each entry is four bytes, offset word first: vector 0x21 has its offset at 0x84 and its
  // segment at 0x86.
  std::uint32_t at = std::uint32_t{number} * 4;
  return {memory_.readWord(at + 2), memory_.readWord(at)};
}

void Cpu::setVector(std::uint8_t number, FarPointer address) {
  std::uint32_t at = std::uint32_t{number} * 4;
  memory_.writeWord(at, address.offset);
  memory_.writeWord(at + 2, address.segment);
}

}  // namespace cascata::machine
