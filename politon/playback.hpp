#pragma once
#include <cstdint>

#include "platform/machine/far_pointer.hpp"
#include "sounddrv/sb_driver.hpp"
#include "sounddrv/xms_store.hpp"

namespace cascata::machine {
class Machine;
}

namespace cascata::politon {

// Streams the sound from its extended-memory block through the card's two-half DMA buffer:
// each half the card finishes is refilled, inside the card's interrupt, with the next 256
// samples, or with silence once the sound is through.
class Playback {
 public:
  static constexpr std::uint16_t kHalfSamples = 256;
  static constexpr std::uint16_t kBasePort = 0x220;
  static constexpr std::uint8_t kIrq = 5;
  static constexpr std::uint8_t kDmaChannel = 5;
  static constexpr std::uint16_t kRateHz = 11025;

  Playback(machine::Machine& machine, sounddrv::SbDriver& sb, sounddrv::XmsStore& xms, std::uint16_t handle,
           std::int32_t soundSamples);
  // A run that ends during playback (a signal, a closed window) must not leave the card
  // calling into a playback that is gone.
  ~Playback() { sb_.SbSetCallback(nullptr); }
  Playback(const Playback&) = delete;
  Playback& operator=(const Playback&) = delete;

  // Both halves loaded, the card set up and started; false when no card answered, and then
  // no transfer was started.
  bool StartPlayback();
  // The card closed (when it was started), the callback dropped, the block and the buffer
  // given back.
  void StopPlayback();

  void RefillHalf(std::uint32_t offsetBytes, int half);
  void OnHalfDone();

 private:
  std::uint32_t halfLinear(int half) const;

  machine::Machine& machine_;
  sounddrv::SbDriver& sb_;
  sounddrv::XmsStore& xms_;
  std::uint16_t handle_;
  std::int32_t soundSamples_;
  machine::FarPointer buffer_{};
  std::int32_t position_ = 0;  // the first sample not yet in the DMA buffer
  sounddrv::XmsMoveRecord move_;
  bool cardStarted_ = false;
};

}  // namespace cascata::politon
