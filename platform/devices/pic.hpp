#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "platform/machine/cpu.hpp"
#include "platform/machine/port_bus.hpp"

namespace cascata::dev {

class InterruptControllers;

// One interrupt request line, the link a device gets to the controllers. Called with the
// device lock held (from a port handler or a device event).
class IrqLine {
 public:
  IrqLine(InterruptControllers& controllers, int irq) : controllers_(&controllers), irq_(irq) {}
  void raise();
  void lower();

 private:
  InterruptControllers* controllers_;
  int irq_;
};

// The two cascaded 8259A controllers of an AT: master at 20h/21h (IRQ 0-7), slave at A0h/A1h
// (IRQ 8-15) on the master's IRQ 2. Edge-triggered; a request withdrawn before it is
// acknowledged is forgotten. Fully nested priorities, lowest IRQ first; end of interrupt by
// OCW2 (non-specific or specific); IRR and ISR readable through OCW3; reinitialisable by ICWs.
class InterruptControllers final : public machine::InterruptController {
 public:
  InterruptControllers(machine::PortBus& ports, machine::Cpu& cpu);
  ~InterruptControllers() override;
  InterruptControllers(const InterruptControllers&) = delete;
  InterruptControllers& operator=(const InterruptControllers&) = delete;

  static constexpr int kLineCount = 16;

  IrqLine line(int irq) { return IrqLine(*this, irq); }
  // A line outside IRQ 0..15 is wired to nothing: it changes nothing.
  void setLine(int irq, bool high);

  std::optional<std::uint8_t> acknowledge() override;

  // Whether an IRQ is in service (tests look); never one outside 0..15.
  bool inService(int irq) const;

 private:
  struct Chip {
    std::uint8_t mask = 0xFF;
    std::uint8_t requests = 0;
    std::uint8_t inService = 0;
    std::uint8_t lines = 0;
    std::uint8_t vectorBase = 0;
    bool readInService = false;
    int initWordsLeft = 0;  // ICW2..ICW4 still expected on the data port
    bool expectIcw4 = false;
    bool single = false;
  };
  class Ports final : public machine::PortHandler {
   public:
    explicit Ports(InterruptControllers& owner) : owner_(owner) {}
    std::uint8_t readPort(std::uint16_t port) override;
    void writePort(std::uint16_t port, std::uint8_t value) override;

   private:
    InterruptControllers& owner_;
  };

  static int chipOf(std::uint16_t port) { return port >= 0xA0 ? 1 : 0; }
  // The request of a chip that would be served now: its bit number, or -1.
  int pendingOn(int chip) const;
  std::uint8_t effectiveRequests(int chip) const;
  void writeCommand(int chip, std::uint8_t value);
  void writeData(int chip, std::uint8_t value);
  void updateCpuLine();

  machine::Cpu& cpu_;
  std::array<Chip, 2> chips_;
  Ports ports_{*this};
  machine::PortClaim masterClaim_, slaveClaim_;
};

}  // namespace cascata::dev
