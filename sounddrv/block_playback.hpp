#pragma once
#include <cstdint>

#include "sounddrv/card_transfer.hpp"
#include "sounddrv/xms_block.hpp"

namespace cascata::sounddrv {

// A sound in an extended-memory block played through the card: the two halves of the DMA
// buffer start with its first 512 samples, and each half the card finishes is refilled, inside
// the card's interrupt, with the next 256, or with silence once the sound is through.
class BlockPlayback {
 public:
  BlockPlayback(machine::Machine& machine, SbDriver& sb, XmsStore& xms) : sb_(sb), xms_(xms), transfer_(machine, sb) {}
  BlockPlayback(const BlockPlayback&) = delete;
  BlockPlayback& operator=(const BlockPlayback&) = delete;

  // StartPlayback up to the start itself: the DMA buffer, both halves loaded, the callback
  // set and the card set up to play the first soundSamples samples of the block at rateHz.
  // False when no card answered; then nothing may be started.
  bool load(const XmsBlock& sound, std::int32_t soundSamples, std::uint16_t rateHz);
  // The card plays until it has counted count samples down (SbDone).
  void start(std::int32_t count) { transfer_.start(count); }
  // The sound stops at once; the block and the buffer stay for StopPlayback.
  void stopCard() { transfer_.stopCard(); }
  // StopPlayback: the card closed, the callback dropped, the sound's block freed, the DMA
  // buffer given back; what was never taken is left alone.
  void StopPlayback(XmsBlock& sound);

  // The samples of the sound from position into half 1 or 2; the part of the half past the
  // end of the sound is silence.
  void RefillHalf(std::int32_t position, int half);
  void OnHalfDone();

 private:
  SbDriver& sb_;
  XmsStore& xms_;
  CardTransfer transfer_;
  std::uint16_t handle_ = 0;
  std::int32_t soundSamples_ = 0;
  std::int32_t nextSample_ = 0;  // the first sample not yet in the DMA buffer
};

}  // namespace cascata::sounddrv
