/*
 * Models the registers of a DMA controller and moves words between memory and a device on the
 * device's demand. A driver's port writes end in writeRegister, which fills the channel states; a
 * device then calls its DmaChannel, which loops over ready, linearOf and step for one word at a
 * time. Nothing moves by itself: a channel advances only when its device asks. The channels share
 * one flip-flop, one status and one command register, so a driver has to set the flip-flop to a
 * known state before it writes an address or count in two halves.
 */
#include "platform/devices/dma.hpp"

namespace cascata::dev {

namespace {
constexpr std::uint16_t kFirstPort = 0xC0;
constexpr std::uint16_t kStatusCommand = 0xD0;
constexpr std::uint16_t kRequest = 0xD2;
constexpr std::uint16_t kSingleMask = 0xD4;
constexpr std::uint16_t kMode = 0xD6;
constexpr std::uint16_t kClearFlipFlop = 0xD8;
constexpr std::uint16_t kMasterClear = 0xDA;
constexpr std::uint16_t kClearMasks = 0xDC;
constexpr std::uint16_t kAllMasks = 0xDE;
// Indexed by channel number minus 4, like channels_; the ports are not in ascending order.
constexpr std::array<std::uint16_t, 4> kPagePorts = {0x8F, 0x8B, 0x89, 0x8A};  // channels 4..7

constexpr std::uint8_t kTransferTypeMask = 0x0C;
constexpr std::uint8_t kWriteToMemory = 0x04;
constexpr std::uint8_t kReadFromMemory = 0x08;
constexpr std::uint8_t kAutoInitialise = 0x10;
constexpr std::uint8_t kDecrement = 0x20;
constexpr std::uint8_t kCascadeMode = 0xC0;
constexpr std::uint8_t kControllerDisabled = 0x04;
}  // namespace

std::size_t DmaChannel::readFromMemory(std::span<std::uint16_t> words) {
  DmaController16& dma = *controller_;
  auto& state = dma.channels_[channel_ - 4];
  std::size_t moved = 0;
  // Readiness is tested anew for each word, since step may mask the channel. A short count tells
  // the device that the channel stopped or was not set up for this direction.
  while (moved < words.size() && dma.ready(state, DmaController16::Direction::OutOfMemory)) {
    std::uint32_t at = dma.linearOf(state);
    // A word outside conventional memory reads as FFFFh, yet the channel still steps and the word
    // counts as moved.
    words[moved++] = dma.memory_.contains(at, 2) ? dma.memory_.readWord(at) : 0xFFFF;
    if (!dma.step(channel_)) break;
  }
  return moved;
}

std::size_t DmaChannel::writeToMemory(std::span<const std::uint16_t> words) {
  DmaController16& dma = *controller_;
  auto& state = dma.channels_[channel_ - 4];
  std::size_t moved = 0;
  while (moved < words.size() && dma.ready(state, DmaController16::Direction::IntoMemory)) {
    std::uint32_t at = dma.linearOf(state);
    // A word outside conventional memory is dropped but still counted, so the transfer reaches its
    // end after the same number of words.
    if (dma.memory_.contains(at, 2)) dma.memory_.writeWord(at, words[moved]);
    ++moved;
    if (!dma.step(channel_)) break;
  }
  return moved;
}

DmaController16::DmaController16(machine::PortBus& ports, machine::ConventionalMemory& memory) : memory_(memory) {
  registerClaim_ = machine::PortClaim(ports, kFirstPort, 0x20, ports_);
  // The page ports are claimed one by one, which leaves the other ports of that range to other
  // handlers.
  for (std::size_t i = 0; i < kPagePorts.size(); ++i) pageClaims_[i] = machine::PortClaim(ports, kPagePorts[i], 1, ports_);
}

bool DmaController16::ready(const ChannelState& channel, Direction direction) const {
  // Cascade mode is both top mode bits together, so the whole field is compared; one bit alone is
  // an ordinary transfer mode.
  if (channel.masked || (command_ & kControllerDisabled) || (channel.mode & kCascadeMode) == kCascadeMode) return false;
  std::uint8_t type = channel.mode & kTransferTypeMask;
  return direction == Direction::IntoMemory ? type == kWriteToMemory : type == kReadFromMemory;
}

// Doubles the word address and joins it to the page. Page 03h with address 8000h gives 20000h |
// 10000h = 30000h. As the address has 16 bits, stepping past FFFFh returns to the start of the
// same 128 KB.
std::uint32_t DmaController16::linearOf(const ChannelState& channel) const {
  // The page register's bit 0 is not wired on the 16-bit controller.
  return (std::uint32_t{channel.page & 0xFEu} << 16) | (std::uint32_t{channel.currentAddress} << 1);
}

bool DmaController16::step(int number) {
  ChannelState& channel = channels_[number - 4];
  channel.currentAddress = static_cast<std::uint16_t>(channel.currentAddress + ((channel.mode & kDecrement) ? -1 : 1));
  // The count register holds one less than the number of words: a count of 3 moves four words, and
  // the test fires on the fourth, when the old value is 0.
  if (channel.currentCount-- != 0) return true;
  status_ |= static_cast<std::uint8_t>(1u << (number - 4));
  // With auto-initialise the channel starts over from its base registers and stays open, so one
  // device call can run across the end of a buffer. Otherwise it masks itself until the driver
  // unmasks it.
  if (channel.mode & kAutoInitialise) {
    channel.currentAddress = channel.baseAddress;
    channel.currentCount = channel.baseCount;
    return true;
  }
  channel.masked = true;
  return false;
}

// Mode, page, address and count registers keep their values; clearing the command register also
// enables the controller again.
void DmaController16::masterClear() {
  for (auto& channel : channels_) channel.masked = true;
  flipFlopHigh_ = false;
  status_ = 0;
  command_ = 0;
}

void DmaController16::writeRegister(std::uint16_t port, std::uint8_t value) {
  for (std::size_t i = 0; i < kPagePorts.size(); ++i) {
    if (port == kPagePorts[i]) {
      channels_[i].page = value;
      return;
    }
  }
  port &= 0xFFFE;  // the controller ignores address line 0
  if (port < kStatusCommand) {
    // Four ports belong to each channel, address first and count second: C4h is the address of
    // channel 5 and C6h its count.
    ChannelState& channel = channels_[(port - kFirstPort) / 4];
    bool isCount = ((port - kFirstPort) / 2) % 2 == 1;
    std::uint16_t& base = isCount ? channel.baseCount : channel.baseAddress;
    std::uint16_t& current = isCount ? channel.currentCount : channel.currentAddress;
    // Low byte first, then high: with the flip-flop clear, 34h followed by 12h gives 1234h. The
    // current register follows the base on both writes, so a new setting takes effect without a
    // separate load.
    base = flipFlopHigh_ ? static_cast<std::uint16_t>((base & 0x00FF) | (value << 8))
                         : static_cast<std::uint16_t>((base & 0xFF00) | value);
    current = base;
    flipFlopHigh_ = !flipFlopHigh_;
    return;
  }
  switch (port) {
    case kStatusCommand: command_ = value; break;
    case kRequest: break;  // software requests move nothing a device would see
    // Bits 0 and 1 pick the channel, bit 2 is its new mask: 05h masks channel 5 and 01h opens it.
    case kSingleMask: channels_[value & 3].masked = value & 0x04; break;
    case kMode: channels_[value & 3].mode = value; break;
    case kClearFlipFlop: flipFlopHigh_ = false; break;
    case kMasterClear: masterClear(); break;
    case kClearMasks:
      for (auto& channel : channels_) channel.masked = false;
      break;
    case kAllMasks:
      for (std::size_t i = 0; i < channels_.size(); ++i) channels_[i].masked = (value >> i) & 1;
      break;
    default: break;
  }
}

std::uint8_t DmaController16::readRegister(std::uint16_t port) {
  for (std::size_t i = 0; i < kPagePorts.size(); ++i)
    if (port == kPagePorts[i]) return channels_[i].page;
  port &= 0xFFFE;
  if (port < kStatusCommand) {
    const ChannelState& channel = channels_[(port - kFirstPort) / 4];
    bool isCount = ((port - kFirstPort) / 2) % 2 == 1;
    std::uint16_t current = isCount ? channel.currentCount : channel.currentAddress;
    std::uint8_t value = static_cast<std::uint8_t>(flipFlopHigh_ ? current >> 8 : current & 0xFF);
    // Reads turn the same flip-flop as writes, so a driver that reads only one half leaves the
    // next access on the other half.
    flipFlopHigh_ = !flipFlopHigh_;
    return value;
  }
  if (port == kStatusCommand) {
    std::uint8_t value = status_;
    status_ = 0;  // reading clears the terminal-count bits
    return value;
  }
  if (port == kAllMasks) {
    // The unused upper four bits read as ones: with only channel 5 open the value is FDh.
    std::uint8_t masks = 0xF0;
    for (std::size_t i = 0; i < channels_.size(); ++i) masks |= static_cast<std::uint8_t>(channels_[i].masked << i);
    return masks;
  }
  return 0xFF;
}

std::uint8_t DmaController16::Ports::readPort(std::uint16_t port) { return owner_.readRegister(port); }
void DmaController16::Ports::writePort(std::uint16_t port, std::uint8_t value) { owner_.writeRegister(port, value); }

}  // namespace cascata::dev
