/*
 * Draws the waveform display: drawFrame sizes the box from the sound's bytes, and drawLine, called
 * by observe, turns the peak since the line before into one pixel column and moves on.
 */
#include "politon/peak_trace.hpp"

#include "platform/graphics/graphics.hpp"
#include "platform/runtime/rounding.hpp"

namespace cascata::politon {

namespace {
constexpr int kLeftX = 100;
constexpr int kZeroY = 300;
constexpr double kPixelsPerUnit = 5.0;
}  // namespace

// 1200 bytes are 600 samples; one row of 8000 bytes gives 6.67 and so 7 columns.
int traceWidth(std::int32_t soundBytes) { return static_cast<int>(rt::roundHalfEven(soundBytes / 1200.0)); }

void PeakTrace::drawFrame(std::int32_t soundBytes) {
  const int width = traceWidth(soundBytes);
  graphics_.setColour(7);
  graphics_.rectangle(kLeftX, 150, kLeftX + 2 + width, 450);
  graphics_.setColour(10);
  graphics_.line(kLeftX + 1, kZeroY, kLeftX + 1 + width, kZeroY);
}

void PeakTrace::drawLine() {
  const int height = static_cast<int>(rt::roundHalfEven(kPixelsPerUnit * peak_));
  graphics_.setColour(10);
  graphics_.line(kLeftX + position_, kZeroY + height, kLeftX + position_, kZeroY - height);
  peak_ = 0;
  ++position_;
}

}  // namespace cascata::politon
