#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/graphics/graphics.hpp"
#include "politon-live/block_buffer.hpp"
#include "politon-live/integer_fft.hpp"

namespace cascata::live {

inline constexpr int kFirstShownPoint = 38;   // 296.875 Hz
inline constexpr int kLastShownPoint = 384;   // 3000 Hz
inline constexpr double kStartGain = 0.1;
inline constexpr double kMaxGain = 0.3;

// The three pictures of the received band (level strip chart, waterfall, spectrum trace) and
// the automatic gain that keeps the spectrum in range. Each cycle draws the frame recorded in
// the cycle before.
class ReceiveView {
 public:
  // imageBuffer: the program's one rectangle buffer, sized for the waterfall.
  ReceiveView(gfx::Graphics& graphics, std::vector<std::uint8_t>& imageBuffer)
      : graphics_(graphics), imageBuffer_(imageBuffer) {}

  // The level of one spectrum point, 0..20.
  int BinLevel(float a, float b) const;
  // The input level of the frame in the BlockBuffer as the newest bar of the strip chart.
  void DrawRxLevel(const BlockBuffer& frame);
  void ScrollWaterfall();
  // A new top row of the waterfall and the spectrum trace; the running average of the levels
  // that the gain follows.
  int DrawSpectrum(const FftData& data);
  void AdjustGain(int average);

  double RxGain = kStartGain;
  std::array<std::uint8_t, kLastShownPoint + 1> WaterfallPrev{};

 private:
  gfx::Graphics& graphics_;
  std::vector<std::uint8_t>& imageBuffer_;
};

// The input level of a frame as the meter measures it, 0..40: a running peak over every
// eighth sample, divided by 800.
int RxLevelOf(const BlockBuffer& frame);

// The scale between the spectrum and the waterfall, drawn once.
void drawFrequencyScale(gfx::Graphics& graphics);

}  // namespace cascata::live
