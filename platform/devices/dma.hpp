#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/machine/memory.hpp"
#include "platform/machine/port_bus.hpp"

namespace cascata::dev {

class DmaController16;

// A device's link to one channel of the 16-bit DMA controller. Called with the device lock held.
class DmaChannel {
 public:
  DmaChannel(DmaController16& controller, int channel) : controller_(&controller), channel_(channel) {}
  // Words the channel takes out of memory for the device (playback); how many it gave.
  std::size_t readFromMemory(std::span<std::uint16_t> words);
  // Words the device hands over to memory (recording); how many the channel took.
  std::size_t writeToMemory(std::span<const std::uint16_t> words);

 private:
  DmaController16* controller_;
  int channel_;
};

// The second 8237A of an AT: channels 4-7 moving 16-bit words, at ports C0h..DEh, with the
// page registers 8Fh, 8Bh, 89h and 8Ah. Addresses and counts are in words; a transfer stays
// inside the 128 KB page its page register names, wrapping at its end as the hardware does.
class DmaController16 {
 public:
  DmaController16(machine::PortBus& ports, machine::ConventionalMemory& memory);
  DmaController16(const DmaController16&) = delete;
  DmaController16& operator=(const DmaController16&) = delete;

  DmaChannel channel(int number) { return DmaChannel(*this, number); }

  struct ChannelState {
    std::uint16_t baseAddress = 0, currentAddress = 0;
    std::uint16_t baseCount = 0, currentCount = 0;
    std::uint8_t mode = 0;
    std::uint8_t page = 0;
    bool masked = true;
  };
  // For tests: a channel's registers as the driver left them.
  const ChannelState& state(int number) const { return channels_[number - 4]; }

 private:
  friend class DmaChannel;
  enum class Direction { IntoMemory, OutOfMemory };
  class Ports final : public machine::PortHandler {
   public:
    explicit Ports(DmaController16& owner) : owner_(owner) {}
    std::uint8_t readPort(std::uint16_t port) override;
    void writePort(std::uint16_t port, std::uint8_t value) override;

   private:
    DmaController16& owner_;
  };

  // Whether the channel moves words in this direction now.
  bool ready(const ChannelState& channel, Direction direction) const;
  std::uint32_t linearOf(const ChannelState& channel) const;
  // Steps the channel by one word; false when it reached terminal count and stopped.
  bool step(int number);
  void writeRegister(std::uint16_t port, std::uint8_t value);
  std::uint8_t readRegister(std::uint16_t port);
  void masterClear();

  machine::ConventionalMemory& memory_;
  std::array<ChannelState, 4> channels_{};
  bool flipFlopHigh_ = false;
  std::uint8_t status_ = 0;
  std::uint8_t command_ = 0;
  Ports ports_{*this};
  machine::PortClaim registerClaim_;
  std::array<machine::PortClaim, 4> pageClaims_;
};

}  // namespace cascata::dev
