#pragma once
#include <cstdint>

#include "politon/sound_size.hpp"

namespace cascata::gfx {
class Graphics;
}

namespace cascata::politon {

// The waveform display of the generation screen: one vertical line per 600 samples, as high
// as the largest sum since the line before.
class PeakTrace {
 public:
  explicit PeakTrace(gfx::Graphics& graphics) : graphics_(graphics) {}

  // The frame and the zero line for a sound of soundBytes bytes.
  void drawFrame(std::int32_t soundBytes);
  // The next count samples, the largest of whose sums is largest: a stretch that ends at a
  // line's sample at the latest (see samplesThroughNextLine).
  void observe(std::int32_t count, float largest) {
    samples_ += count;
    if (largest > peak_) peak_ = largest;
    if (samples_ % kTraceStepSamples == 1) drawLine();
  }

 private:
  void drawLine();

  gfx::Graphics& graphics_;
  std::int32_t samples_ = 0;
  int position_ = 1;
  float peak_ = 0;
};

// From sample k of the sound (the first is 1), how many samples up to and including the next
// one at which a line is drawn: the first sample and every 600th after it.
constexpr std::int32_t samplesThroughNextLine(std::int32_t sample) {
  return (kTraceStepSamples + 1 - sample % kTraceStepSamples) % kTraceStepSamples + 1;
}

// W: how many trace lines a sound of soundBytes bytes gets room for.
int traceWidth(std::int32_t soundBytes);

}  // namespace cascata::politon
