#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/machine/machine.hpp"

namespace cascata::sounddrv {

// The Sound Blaster 16 driver: continuous 16-bit mono recording or playback through
// auto-initialising DMA over a double buffer of two halves of n samples. The card interrupts
// after every half; the handler calls the program's callback (with interrupts disabled and
// SbHalf naming the half just finished) and counts down the count given to SbStart.
//
// Made at program start, it puts SbExitHandler on the exit chain, so that however the program
// ends, a transfer in progress is paused, the DMA channel masked and the vector restored.
class SbDriver {
 public:
  using Callback = std::function<void()>;
  // A transfer with no interrupt for this long counts as a dead card.
  static constexpr std::int64_t kDeadCardUs = 1'000'000;
  // How often DspWrite and DspRead look at the card before they give up.
  static constexpr int kDspPolls = 65536;

  explicit SbDriver(machine::Machine& machine);
  ~SbDriver();
  SbDriver(const SbDriver&) = delete;
  SbDriver& operator=(const SbDriver&) = delete;

  // Gets 8n bytes of heap and places the 4n-byte buffer in it so that no 16-bit DMA transfer
  // over it crosses a 128 KB boundary. A heap that has no room ends the program.
  void SbAllocBuffer(machine::FarPointer& buffer, std::uint16_t n);
  void SbFreeBuffer(machine::FarPointer& buffer);
  void SbSetCallback(Callback callback);
  // direction: 0 record, 1 play. False when the card does not answer the reset; then nothing
  // is set and the interrupt is not hooked.
  bool SbInit(std::uint16_t basePort, std::uint8_t irq, std::uint8_t dmaChannel, std::uint8_t direction,
              std::uint16_t rateHz);
  void SbStart(std::int32_t count);
  void SbClose();

  // Waits, letting the devices run, until SbDone; false when the card went silent instead.
  bool SbWaitDone();
  // A transfer runs and the card has not interrupted for kDeadCardUs.
  bool SbStalled() const;

  // Ready for the next byte within kDspPolls polls, then written; false when the card never was.
  bool DspWrite(std::uint8_t value);
  // The next byte the card has for us, or nothing if none comes within kDspPolls polls.
  std::optional<std::uint8_t> DspRead();
  bool DspReset();
  void SbInterrupt();
  void SbExitHandler();

  std::atomic<bool> SbDone{false};
  std::atomic<std::uint8_t> SbHalf{0};
  std::atomic<std::uint32_t> SbIrqCount{0};

 private:
  void HookIrq();
  void UnhookIrq();
  // Points the card's interrupt vector at a routine through the operating system's service.
  void setVector(machine::FarPointer routine);
  std::uint8_t inPort(std::uint16_t port) { return machine_.ports().readByte(port); }
  void outPort(std::uint16_t port, std::uint8_t value) { machine_.ports().writeByte(port, value); }

  machine::Machine& machine_;
  machine::InstalledRoutine interruptRoutine_;
  rt::ExitChain::Token exitToken_ = 0;
  bool exitHandled_ = false;

  // DSP ports
  std::uint16_t resetPort_ = 0, readPort_ = 0, writePort_ = 0, readStatusPort_ = 0, ack16Port_ = 0;
  // interrupt controller
  std::uint8_t irq_ = 0, vectorNumber_ = 0, irqMaskBit_ = 0;
  std::uint16_t picCommandPort_ = 0, picMaskPort_ = 0;
  // DMA controller
  std::uint16_t dmaAddressPort_ = 0, dmaCountPort_ = 0;
  std::optional<std::uint16_t> dmaPagePort_;
  std::uint8_t dmaSetMask_ = 0, dmaClearMask_ = 0, dmaMode_ = 0;

  std::uint8_t direction_ = 0;
  std::uint16_t rateHz_ = 0;
  machine::FarPointer block_{};
  std::uint32_t blockBytes_ = 0;
  std::uint32_t bufferLinear_ = 0;
  std::uint16_t halfSamples_ = 0;
  std::uint16_t dmaCountWords_ = 0;
  std::uint8_t dmaPage_ = 0;
  std::uint16_t dmaWordAddress_ = 0;

  std::atomic<std::int32_t> remaining_{0};
  Callback callback_;
  machine::FarPointer savedVector_{};
  bool hooked_ = false;
  bool initialised_ = false;
  std::atomic<bool> running_{false};
  std::atomic<std::int64_t> lastInterruptUs_{0};
};

}  // namespace cascata::sounddrv
