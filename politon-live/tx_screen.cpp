/*
 * Draws a transmission's progress at fixed screen coordinates. showReading empties the boxes,
 * drawLevelChart fills the chart from the sums, and showSending resets the blink colour and
 * preview step that blinkSending and advancePreview then move on. The drift and the preview share
 * one image buffer, so each captures and draws within a single call.
 */
#include "politon-live/tx_screen.hpp"

#include <algorithm>
#include <string>

#include "platform/runtime/rounding.hpp"
#include "politon-live/edit_window.hpp"
#include "politon-live/live_screen.hpp"

namespace cascata::live {

namespace {
constexpr int kChartBottom = 144;
constexpr int kChartHeight = 44;  // the transmit level box's inside above the baseline
constexpr int kSamplesPerChartLine = 800;
constexpr int kPreviewSteps = 66;
}  // namespace

void TxScreen::showReading(std::uint8_t MaxTones) {
  edit_.eraseCursor();
  clearInside(graphics_, 510, 158);
  clearInside(graphics_, 388, 101);
  clearInside(graphics_, 388, 429);
  drawText(graphics_, gfx::FontId::Bitmap8x8, 1, 12, 389, 437, "QRX...");
  clearInside(graphics_, 440, 440);
  drawText(graphics_, gfx::FontId::Bitmap8x8, 1, 12, 444, 437, std::to_string(MaxTones));
  drawText(graphics_, gfx::FontId::Bitmap8x8, 1, 12, 460, 437, "tons max.sim.");
}

void TxScreen::drawLevelChart(std::span<const float> sums, double TxAmp) {
  graphics_.setColour(10);
  TxBarX = 1;
  float TxPeak = 0;
  std::int32_t SampleCount = 0;
  for (float sum : sums) {
    ++SampleCount;
    if (sum > TxPeak) TxPeak = sum;
    // Of 2900 sums, numbers 1, 801, 1601 and 2401 draw a line; the 499 after the last draw none.
    if (SampleCount % kSamplesPerChartLine != 1) continue;
    // A peak beyond the box would leave marks that no later clearing fill reaches.
    const auto height = std::clamp<std::int64_t>(rt::roundHalfEven(TxAmp * TxPeak / 700.0), 0, kChartHeight);
    const int x = 386 + TxBarX;
    graphics_.line(x, kChartBottom - static_cast<int>(height), x, kChartBottom);
    ++TxBarX;
    TxPeak = 0;
  }
}

void TxScreen::showSending() {
  clearInside(graphics_, 388, 430);
  showStatus(graphics_, "TX", 13);
  // The status has just been drawn in colour 13, so starting at 4 makes the first blink visible.
  blink_ = 4;
  previewStep_ = 1;
}

void TxScreen::driftChart() {
  graphics_.captureImage(388, 100, 619, 144, imageBuffer_);
  graphics_.drawImage(387, 100, imageBuffer_, gfx::PutMode::Copy);
}

void TxScreen::advancePreview() {
  if (previewStep_ >= kPreviewSteps) return;
  // The strip grows from rows 221..224 at step 1 to 157..224 at step 65, but its top stays at row
  // 157, so the picture moves down two rows a call.
  graphics_.captureImage(387, 222 - previewStep_, 497, 224, imageBuffer_);
  graphics_.drawImage(509, 157, imageBuffer_, gfx::PutMode::Copy);
  previewStep_ += 2;
}

void TxScreen::blinkSending() {
  showStatus(graphics_, "TX", blink_);
  blink_ = blink_ == 4 ? 13 : 4;
}

void TxScreen::clearPlayed() {
  clearInside(graphics_, 510, 158);
  clearInside(graphics_, 388, 101);
}

void TxScreen::showReceiving() {
  clearInside(graphics_, 388, 429);
  showStatus(graphics_, "RX", 2);
}

void TxScreen::clearToneCount() { clearInside(graphics_, 440, 440); }

}  // namespace cascata::live
