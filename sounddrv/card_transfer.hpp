#pragma once
#include <cstdint>
#include <span>

#include "platform/machine/far_pointer.hpp"
#include "sounddrv/sb_driver.hpp"

namespace cascata::machine {
class Machine;
}

namespace cascata::sounddrv {

// One transfer through the card at 220h (IRQ 5, 16-bit DMA channel 5) over a DMA buffer of two
// halves of 256 samples, owned from the buffer's allocation to its release: whatever it still
// holds (a card set up, the callback, the buffer) is given back when the owner closes it or
// goes, however the run ends.
class CardTransfer {
 public:
  static constexpr std::uint16_t kBasePort = 0x220;
  static constexpr std::uint8_t kIrq = 5;
  static constexpr std::uint8_t kDmaChannel = 5;
  static constexpr std::uint16_t kHalfSamples = 256;
  static constexpr std::uint32_t kHalfBytes = 2 * kHalfSamples;
  static constexpr std::uint8_t kRecord = 0, kPlay = 1;

  CardTransfer(machine::Machine& machine, SbDriver& sb) : machine_(machine), sb_(sb) {}
  ~CardTransfer() { close(); }
  CardTransfer(const CardTransfer&) = delete;
  CardTransfer& operator=(const CardTransfer&) = delete;

  // SbAllocBuffer with halves of 256 samples.
  void allocateBuffer();
  // Half 1 or 2 of the buffer, as a far pointer and as its 512 bytes.
  machine::FarPointer halfAddress(int half) const;
  std::span<std::uint8_t> halfBytes(int half);

  // SbSetCallback, then SbInit for this direction and rate; false when no card answered, and
  // then nothing may be started.
  bool init(std::uint8_t direction, std::uint16_t rateHz, SbDriver::Callback onHalfDone);
  // SbStart, only after a successful SbInit and before the card is stopped.
  void start(std::int32_t count) {
    if (cardStarted_) sb_.SbStart(count);
  }

  // SbClose once SbInit succeeded, then SbSetCallback(nil) once the callback was set.
  void stopCard();
  // SbFreeBuffer, once.
  void releaseBuffer();
  void close() {
    stopCard();
    releaseBuffer();
  }

 private:
  machine::Machine& machine_;
  SbDriver& sb_;
  machine::FarPointer buffer_{};
  bool holdsBuffer_ = false;
  bool holdsCallback_ = false;
  bool cardStarted_ = false;
};

}  // namespace cascata::sounddrv
