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
  void observe(float sum) {
    ++samples_;
    if (sum > peak_) peak_ = sum;
    if (samples_ % kTraceStepSamples == 1) drawLine();
  }

 private:
  void drawLine();

  gfx::Graphics& graphics_;
  std::int32_t samples_ = 0;
  int position_ = 1;
  float peak_ = 0;
};

// W: how many trace lines a sound of soundBytes bytes gets room for.
int traceWidth(std::int32_t soundBytes);

}  // namespace cascata::politon
