/*
 * Shows a received frame as a level trace, a waterfall and a spectrum curve, and tunes the gain
 * from what was drawn. ScrollWaterfall must run before DrawSpectrum, which writes the new top row
 * at y = 100. The average that DrawSpectrum returns goes to AdjustGain, so a gain change acts on
 * the next frame.
 */
#include "politon-live/receive_view.hpp"

#include <algorithm>
#include <cmath>

#include "platform/runtime/rounding.hpp"

namespace cascata::live {

namespace {
constexpr std::array<int, 13> kWaterfallPalette = {0, 1, 1, 9, 9, 7, 7, 11, 11, 14, 14, 14, 15};
constexpr int kMaxLevel = 20;
}  // namespace

int ReceiveView::BinLevel(float a, float b) const {
  const double magnitude = std::sqrt(double{a} * a + double{b} * b);
  // The limit of 20 is applied in 64 bits, before the cast to int. It also keeps the curve's top
  // at 70 - 2 * 20 = 30, the height DrawSpectrum erases.
  return static_cast<int>(std::min<std::int64_t>(kMaxLevel, rt::roundHalfEven(RxGain * magnitude)));
}

int RxLevelOf(const BlockBuffer& frame) {
  std::uint16_t level = 0;
  // Takes every eighth sample and goes halfway up to a larger one: two of 16000 give 8000, then
  // 12000, so level 15.
  for (int i = 8; i <= 1024; i += 8) {
    const std::int16_t sample = frame[i];
    if (sample > static_cast<std::int16_t>(level))
      level = static_cast<std::uint16_t>((static_cast<std::uint16_t>(sample) + level) / 2);
  }
  return level / 800;
}

void ReceiveView::DrawRxLevel(const BlockBuffer& frame) {
  const int level = RxLevelOf(frame);
  graphics_.setColour(0);
  graphics_.line(619, 70, 619, 26);
  graphics_.setColour(level > 36 ? 12 : 10);
  graphics_.line(619, 70, 619, 70 - level);
  graphics_.captureImage(388, 26, 619, 70, imageBuffer_);
  // Pasting one pixel further left scrolls the trace.
  graphics_.drawImage(387, 26, imageBuffer_, gfx::PutMode::Copy);
}

void ReceiveView::ScrollWaterfall() {
  graphics_.captureImage(20, 100, 366, 450, imageBuffer_);
  graphics_.drawImage(20, 101, imageBuffer_, gfx::PutMode::Copy);
}

int ReceiveView::DrawSpectrum(const FftData& data) {
  int average = 0;
  graphics_.moveTo(20, 70);
  for (int k = kFirstShownPoint; k <= kLastShownPoint; ++k) {
    const int level = BinLevel(data[2 * k + 2], data[2 * k + 1]);
    if (level > average) average = (level + average) / 2;
    const int x = k - 18;
    // Level 12 after 0 gives 24 / 3 = 8; a second 12 gives 12, the top colour.
    const int smoothed = (2 * level + WaterfallPrev[k]) / 3;
    WaterfallPrev[k] = static_cast<std::uint8_t>(level);
    graphics_.putPixel(x, 100, kWaterfallPalette[std::min(smoothed, 12)]);
    graphics_.setColour(0);
    graphics_.line(x, 70, x, 30);
    graphics_.setColour(14);
    graphics_.lineTo(x, 70 - 2 * level);
  }
  return average;
}

void ReceiveView::AdjustGain(int average) {
  // From 8 to 17 the gain stays. An average of 18 drops to about 12.6, inside that band, so the
  // gain does not swing back.
  if (average > 17) RxGain *= 0.7;
  if (average < 8) RxGain *= 1.2;
  if (RxGain > kMaxGain) RxGain = kMaxGain;
}

void drawFrequencyScale(gfx::Graphics& graphics) {
  graphics.setColour(8);
  // Point k stands at x = k - 18, and points are 8000 / 1024 Hz apart: x = 46 is point 64, 500 Hz.
  for (int x : {46, 110, 174, 238, 302}) {
    graphics.line(x, 73, x, 78);
    graphics.line(x, 92, x, 97);
  }
  graphics.setColour(1);
  graphics.setTextStyle(gfx::FontId::Small, gfx::TextDirection::Horizontal, 4);
  struct Label {
    int x;
    const char* text;
  };
  for (Label label : {Label{38, "0,5"}, Label{102, "1,0"}, Label{166, "1,5"}, Label{230, "2,0"}, Label{294, "2,5"},
                      Label{325, "(kHz)"}})
    graphics.outTextAt(label.x, 78, label.text);
}

}  // namespace cascata::live
