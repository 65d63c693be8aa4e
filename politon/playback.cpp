/*
 * Plays the sound out of extended memory through a two-half DMA buffer. StartPlayback fills both
 * halves before the card runs; after that OnHalfDone, called back by the driver, refills one half
 * at a time, and position_ tells it where the sound goes on.
 */
#include "politon/playback.hpp"

#include <algorithm>

#include "platform/machine/machine.hpp"

namespace cascata::politon {

namespace {
constexpr std::uint32_t kHalfBytes = 2 * Playback::kHalfSamples;
constexpr std::uint8_t kPlay = 1;
}  // namespace

Playback::Playback(machine::Machine& machine, sounddrv::SbDriver& sb, sounddrv::XmsStore& xms, std::uint16_t handle,
                   std::int32_t soundSamples)
    : machine_(machine), sb_(sb), xms_(xms), handle_(handle), soundSamples_(soundSamples) {
  move_.SourceHandle = handle;
  move_.DestHandle = 0;
}

std::uint32_t Playback::halfLinear(int half) const { return buffer_.linear() + (half == 1 ? 0 : kHalfBytes); }

// A half past the end of the sound gets the samples that are left and zeros after them.
void Playback::RefillHalf(std::uint32_t offsetBytes, int half) {
  // For a sound of 4000 samples, offset 7680 leaves 4000 - 3840 = 160 samples: 320 bytes are moved
  // and the other 192 zeroed. Past the end left is negative, and the clamp makes it 0.
  const std::int32_t left = soundSamples_ - static_cast<std::int32_t>(offsetBytes / 2);
  const std::uint32_t copied = static_cast<std::uint32_t>(std::clamp<std::int32_t>(left, 0, kHalfSamples));
  const std::uint32_t target = halfLinear(half);
  if (copied < kHalfSamples) {
    auto tail = machine_.memory().bytes(target + 2 * copied, kHalfBytes - 2 * copied);
    std::fill(tail.begin(), tail.end(), std::uint8_t{0});
  }
  if (copied == 0) return;
  move_.Length = 2 * copied;
  move_.SourceOffset = offsetBytes;
  move_.DestOffset = machine::FarPointer::normalised(target).packed();
  xms_.XmsMove(move_);
}

void Playback::OnHalfDone() {
  const int half = sb_.SbHalf;
  if (position_ < soundSamples_) {
    RefillHalf(2 * static_cast<std::uint32_t>(position_), half);
    position_ += kHalfSamples;
  } else {
    auto silence = machine_.memory().bytes(halfLinear(half), kHalfBytes);
    std::fill(silence.begin(), silence.end(), std::uint8_t{0});
  }
}

bool Playback::StartPlayback() {
  sb_.SbAllocBuffer(buffer_, kHalfSamples);
  RefillHalf(0, 1);
  RefillHalf(kHalfBytes, 2);
  // Samples 0 to 511 are dealt with now, so the first callback goes on at 512.
  position_ = 2 * kHalfSamples;
  sb_.SbSetCallback([this] { OnHalfDone(); });
  cardStarted_ = sb_.SbInit(kBasePort, kIrq, kDmaChannel, kPlay, kRateHz);
  if (cardStarted_) sb_.SbStart(soundSamples_);
  return cardStarted_;
}

void Playback::StopPlayback() {
  // The card is closed before the buffer it works from is freed. The handle is freed here too, so
  // the caller must not free it again.
  if (cardStarted_) sb_.SbClose();
  cardStarted_ = false;
  sb_.SbSetCallback(nullptr);
  xms_.XmsFree(handle_);
  sb_.SbFreeBuffer(buffer_);
}

}  // namespace cascata::politon
