/*
 * Keeps a two-half DMA buffer supplied from a sound in extended memory. load fills both halves and
 * sets up the card; from then on OnHalfDone refills whichever half has just been played.
 */
#include "sounddrv/block_playback.hpp"

#include <algorithm>

namespace cascata::sounddrv {

namespace {
constexpr std::int32_t kHalfSamples = CardTransfer::kHalfSamples;
}  // namespace

bool BlockPlayback::load(const XmsBlock& sound, std::int32_t soundSamples, std::uint16_t rateHz) {
  handle_ = sound.handle();
  soundSamples_ = soundSamples;
  transfer_.allocateBuffer();
  RefillHalf(0, 1);
  RefillHalf(kHalfSamples, 2);
  nextSample_ = 2 * kHalfSamples;
  return transfer_.init(CardTransfer::kPlay, rateHz, [this] { OnHalfDone(); });
}

void BlockPlayback::RefillHalf(std::int32_t position, int half) {
  // With 600 samples, position 512 leaves 88 to copy and the rest of the half is zeroed; past the
  // end the clamp gives 0.
  const auto copied = static_cast<std::uint32_t>(std::clamp<std::int32_t>(soundSamples_ - position, 0, kHalfSamples));
  const std::span<std::uint8_t> target = transfer_.halfBytes(half);
  std::fill(target.begin() + 2 * copied, target.end(), std::uint8_t{0});
  if (copied == 0) return;
  XmsMoveRecord move;
  move.Length = 2 * copied;
  move.SourceHandle = handle_;
  move.SourceOffset = 2 * static_cast<std::uint32_t>(position);
  // Handle 0 makes the offset a real-mode far pointer.
  move.DestHandle = 0;
  move.DestOffset = transfer_.halfAddress(half).packed();
  xms_.XmsMove(move);
}

void BlockPlayback::OnHalfDone() {
  // SbInterrupt calls back before it switches SbHalf, so this is the finished half.
  const int half = sb_.SbHalf;
  if (nextSample_ < soundSamples_) {
    RefillHalf(nextSample_, half);
    nextSample_ += kHalfSamples;
  } else {
    const std::span<std::uint8_t> silence = transfer_.halfBytes(half);
    std::fill(silence.begin(), silence.end(), std::uint8_t{0});
  }
}

void BlockPlayback::StopPlayback(XmsBlock& sound) {
  // Stopped first, so that no interrupt refills from a freed block.
  transfer_.stopCard();
  sound.release();
  transfer_.releaseBuffer();
}

}  // namespace cascata::sounddrv
