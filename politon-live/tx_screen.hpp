#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/graphics/graphics.hpp"

namespace cascata::live {

class EditWindow;

// What a transmission shows: the status box ("QRX..." with the tone count, "TX" blinking,
// "RX"), the transmit level chart as the sound is made, and while it plays the chart drifting
// left and the preview box showing the window coming down as the other station's waterfall
// will show it.
class TxScreen {
 public:
  TxScreen(gfx::Graphics& graphics, EditWindow& edit, std::vector<std::uint8_t>& imageBuffer)
      : graphics_(graphics), edit_(edit), imageBuffer_(imageBuffer) {}

  // The window has been read: cursor, preview and chart cleared, "QRX..." and the tone count.
  void showReading(std::uint8_t MaxTones);
  // One line for the first sample and then one for every 800 (0.1 s of signal), as tall as
  // the largest sum since the last line at the level TxAmp.
  void drawLevelChart(std::span<const float> sums, double TxAmp);
  // "TX", before the transmitter is keyed.
  void showSending();
  // While the sound plays: the chart one column to the left; the preview two rows further
  // down (for its first 33 steps); "TX" in the next colour of its blink.
  void driftChart();
  void advancePreview();
  void blinkSending();
  // A key ended the transmission: the preview and the chart go.
  void clearPlayed();
  // "RX", and after the transmission the tone count goes.
  void showReceiving();
  void clearToneCount();

  std::int32_t TxBarX = 1;

 private:
  gfx::Graphics& graphics_;
  EditWindow& edit_;
  std::vector<std::uint8_t>& imageBuffer_;
  int blink_ = 4;
  int previewStep_ = 1;
};

}  // namespace cascata::live
