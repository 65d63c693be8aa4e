#pragma once
#include <cstdint>
#include <deque>

#include "platform/devices/pic.hpp"
#include "platform/devices/serial_link.hpp"
#include "platform/machine/device_clock.hpp"
#include "platform/machine/port_bus.hpp"

namespace cascata::dev {

// An 8250-family UART at its eight ports: divisor latch, line control, scratch, the interrupt
// enable and identification registers, the line status (the transmitter is always ready, as a
// real one is a byte time later), and the modem control and modem status registers that key
// transmitters. The input lines come from the attached link and are kept apart from the modem
// status register, so that leaving loop-back shows them again; in loop-back DTR drives DSR, RTS
// CTS, OUT1 RI and OUT2 DCD, bytes sent come back as received, and the link sees DTR and RTS
// off. Interrupts reach the IRQ line only while OUT2 is set, as on a PC's serial card.
class Uart8250 {
 public:
  struct Config {
    std::uint16_t basePort = 0x3F8;
    int irq = 4;
  };
  // How often the input lines are looked at while modem-status interrupts are enabled: a link
  // has no event of its own for them.
  static constexpr std::int64_t kModemPollUs = 10'000;

  Uart8250(machine::PortBus& ports, machine::DeviceClock& clock, IrqLine irq, Config config);
  ~Uart8250();
  Uart8250(const Uart8250&) = delete;
  Uart8250& operator=(const Uart8250&) = delete;

  // The backend; the lines the modem control register drives now are handed to it at once.
  void attachLink(SerialLink* link);
  SerialLink* link() const { return link_; }
  const Config& config() const { return config_; }

 private:
  class Ports final : public machine::PortHandler {
   public:
    explicit Ports(Uart8250& owner) : owner_(owner) {}
    std::uint8_t readPort(std::uint16_t port) override;
    void writePort(std::uint16_t port, std::uint8_t value) override;

   private:
    Uart8250& owner_;
  };

  std::uint8_t read(int reg);
  void write(int reg, std::uint8_t value);
  void writeModemControl(std::uint8_t value);
  void transmit(std::uint8_t value);
  // Takes the input lines (from the link or the loop-back wiring) into the status register,
  // setting the delta bits of those that changed.
  void sampleInputs();
  ModemInputs currentInputs();
  void driveLink();
  void updateInterrupts();
  std::uint8_t interruptIdentification() const;
  void scheduleModemPoll();
  bool loopback() const { return (mcr_ & 0x10) != 0; }
  bool divisorLatch() const { return (lcr_ & 0x80) != 0; }

  machine::PortBus& bus_;
  machine::DeviceClock& clock_;
  IrqLine irq_;
  Config config_;
  SerialLink* link_ = nullptr;

  std::uint16_t divisor_ = 12;  // 9600 baud
  std::uint8_t ier_ = 0, lcr_ = 0, mcr_ = 0, scratch_ = 0;
  std::uint8_t msr_ = 0;  // inputs in the high nibble, deltas in the low
  bool msrSampled_ = false;
  bool transmitterEmptyPending_ = false;
  bool overrun_ = false;
  std::deque<std::uint8_t> received_;
  bool linkDtr_ = false, linkRts_ = false;
  bool irqRaised_ = false;
  machine::DeviceClock::EventId pollEvent_ = 0;

  Ports ports_{*this};
  machine::PortClaim claim_;
};

}  // namespace cascata::dev
