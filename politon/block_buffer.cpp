/*
 * Cuts a stream of samples of any length into full blocks for the sink, carrying the remainder
 * from one put to the next.
 */
#include "politon/block_buffer.hpp"

#include <algorithm>

namespace cascata::politon {

void BlockBuffer::put(std::span<const std::int16_t> samples) {
  while (!samples.empty()) {
    const std::size_t taken = std::min(samples.size(), static_cast<std::size_t>(kBlockSamples - fill_));
    std::copy_n(samples.begin(), taken, samples_.begin() + fill_);
    fill_ += static_cast<std::int32_t>(taken);
    samples = samples.subspan(taken);
    if (fill_ == kBlockSamples) {
      sink_.emit(samples_);
      fill_ = 0;
    }
  }
}

// Emits even when nothing is waiting, giving a block of zeros.
void BlockBuffer::flushPadded() {
  std::fill(samples_.begin() + fill_, samples_.end(), std::int16_t{0});
  sink_.emit(samples_);
  fill_ = 0;
}

}  // namespace cascata::politon
