#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/machine/far_pointer.hpp"
#include "platform/machine/memory.hpp"
#include "platform/machine/port_bus.hpp"
#include "platform/machine/registers.hpp"

namespace cascata::machine {

// The interrupt controller as the CPU sees it: the INTR line and the acknowledge cycle.
// Both are called with the device lock held.
class InterruptController {
 public:
  virtual ~InterruptController() = default;
  // The vector of the request to serve now, which then counts as in service.
  virtual std::optional<std::uint8_t> acknowledge() = 0;
};

using Routine = std::function<void(Registers&)>;

class Cpu;

// Host code placed at a far address, so that a vector or an entry point can name it.
class InstalledRoutine {
 public:
  InstalledRoutine() = default;
  InstalledRoutine(Cpu& cpu, FarPointer address) : cpu_(&cpu), address_(address) {}
  InstalledRoutine(InstalledRoutine&& other) noexcept : cpu_(other.cpu_), address_(other.address_) {
    other.cpu_ = nullptr;
  }
  InstalledRoutine& operator=(InstalledRoutine&& other) noexcept;
  InstalledRoutine(const InstalledRoutine&) = delete;
  InstalledRoutine& operator=(const InstalledRoutine&) = delete;
  ~InstalledRoutine();

  FarPointer address() const { return address_; }

 private:
  void remove();
  Cpu* cpu_ = nullptr;
  FarPointer address_{};
};

// The processor as the drivers see it: an interrupt flag, the vector table at 0000:0000, far
// calls and software interrupts into host routines, and hardware interrupts from the
// controller. Disabling interrupts is a lock: while a thread holds it, no interrupt runs on any
// other thread, and a handler runs holding it, as it would with the flag clear.
class Cpu {
 public:
  static constexpr std::uint16_t kCodeSegment = 0xF000;

  Cpu(ConventionalMemory& memory, PortBus& ports);
  Cpu(const Cpu&) = delete;
  Cpu& operator=(const Cpu&) = delete;

  void connectInterruptController(InterruptController* controller) { controller_ = controller; }

  // The INTR line: the controller raises it whenever a request is waiting to be acknowledged.
  void setInterruptLine(bool raised) { interruptLine_.store(raised); }

  void disableInterrupts();
  // Takes the interrupts that waited meanwhile, on this thread, before returning.
  void enableInterrupts();
  bool interruptsEnabledHere() const;
  // Whether this thread is inside a hardware interrupt handler.
  bool inInterrupt() const { return holder_.load() == std::this_thread::get_id() && handlerDepth_ > 0; }
  // Serves waiting interrupts if this thread may be interrupted now.
  void serviceInterrupts();

  InstalledRoutine install(Routine routine);
  void farCall(FarPointer address, Registers& registers);
  void softwareInterrupt(std::uint8_t vector, Registers& registers);

  FarPointer vector(std::uint8_t number) const;
  void setVector(std::uint8_t number, FarPointer address);

 private:
  friend class InstalledRoutine;
  void uninstall(FarPointer address);
  Routine routineAt(FarPointer address);
  void acquire();
  void release();
  void serviceWhileDisabled();

  ConventionalMemory& memory_;
  PortBus& ports_;
  InterruptController* controller_ = nullptr;
  std::atomic<bool> interruptLine_{false};

  std::mutex flagLock_;
  std::atomic<std::thread::id> holder_{};
  int handlerDepth_ = 0;

  std::mutex codeLock_;
  std::map<std::uint16_t, Routine> code_;  // offset in kCodeSegment -> routine
  std::uint16_t nextOffset_ = 0x0100;
  InstalledRoutine defaultReturn_;
  InstalledRoutine defaultIrqMaster_;
  InstalledRoutine defaultIrqSlave_;
};

// Interrupts disabled for the lifetime of the object.
class InterruptsDisabled {
 public:
  explicit InterruptsDisabled(Cpu& cpu) : cpu_(cpu), wereEnabled_(cpu.interruptsEnabledHere()) {
    cpu_.disableInterrupts();
  }
  ~InterruptsDisabled() {
    if (wereEnabled_) cpu_.enableInterrupts();
  }
  InterruptsDisabled(const InterruptsDisabled&) = delete;
  InterruptsDisabled& operator=(const InterruptsDisabled&) = delete;

 private:
  Cpu& cpu_;
  bool wereEnabled_;
};

}  // namespace cascata::machine
