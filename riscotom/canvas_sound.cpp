#include "riscotom/canvas_sound.hpp"

#include <array>

#include "platform/graphics/graphics.hpp"
#include "platform/runtime/rounding.hpp"
#include "platform/runtime/runtime.hpp"
#include "riscotom/palette.hpp"
#include "soundfile/level_adjuster.hpp"

namespace cascata::riscotom {

namespace {

constexpr int kProgressPerRow = 13;  // 13 x H samples a bar: 300 bars whatever H is
constexpr int kBarLeftX = 22, kBarBaseY = 449;
constexpr double kWrittenPerPixel = 500;

// The windows of samples between two progress reports (k = 1, L + 1, 2L + 1, ...), each
// reported with the largest positive value it held, as a bar of the given height.
class ProgressWindows {
 public:
  ProgressWindows(gfx::Graphics& graphics, rt::Runtime& runtime, int highestRow)
      : graphics_(graphics), runtime_(runtime), interval_(kProgressPerRow * highestRow) {}

  // Takes one row of raw samples; barHeight turns a window's maximum into pixels.
  template <typename BarHeight>
  void take(std::span<const float> samples, BarHeight barHeight) {
    for (float value : samples) {
      if (value > windowMax_) windowMax_ = value;
      if (--untilReport_ == 0) {
        untilReport_ = interval_;
        report(barHeight(windowMax_));
      }
    }
  }
  // Takes what the last window held, reported or not.
  void closeLastWindow() { adjuster_.observe(windowMax_); }
  double peak() const { return adjuster_.peak(); }

 private:
  void report(int heightPx) {
    ++bar_;
    graphics_.line(kBarLeftX + bar_, kBarBaseY - heightPx, kBarLeftX + bar_, kBarBaseY);
    adjuster_.observe(windowMax_);
    windowMax_ = 0;
    runtime_.host().service(rt::WaitKind::Progress);
  }

  gfx::Graphics& graphics_;
  rt::Runtime& runtime_;
  const int interval_;
  int untilReport_ = 1;  // the first report comes after the first sample
  int bar_ = 0;
  float windowMax_ = 0;
  soundfile::LevelAdjuster adjuster_;
};

}  // namespace

void synthesizeRow(const ToneTables& tables, const Canvas& canvas, int row, std::span<float, kRowSamples> samples) {
  std::ranges::fill(samples, 0.0f);
  for (int column = 1; column <= kColumns; ++column) {
    if (!canvas.white(row, column)) continue;
    std::span<const float> wave = tables.wave(column);
    for (int i = 0; i < kRowSamples; ++i) samples[i] += wave[i];
  }
  for (int n = 1; n < kRampSamples; ++n) samples[n - 1] *= tables.envelope[kRampSamples - n];
  for (int n = kFallStart + 1; n <= kRowSamples; ++n) samples[n - 1] *= tables.envelope[n - kFallStart];
}

double measureCanvasSound(gfx::Graphics& graphics, rt::Runtime& runtime, const ToneTables& tables,
                          const Canvas& canvas, int highestRow) {
  graphics.setTextStyle(gfx::FontId::Small, gfx::TextDirection::Horizontal, 4);
  graphics.setColour(kLightGreen);
  graphics.outTextAt(55, 364, "Calculando amostras do sinal de audio ...");
  ProgressWindows windows(graphics, runtime, highestRow);
  std::array<float, kRowSamples> samples;
  for (int row = 1; row <= highestRow; ++row) {
    synthesizeRow(tables, canvas, row, samples);
    windows.take(samples, [](float windowMax) { return static_cast<int>(rt::roundHalfEven(windowMax)); });
  }
  windows.closeLastWindow();
  // A drawing always sounds above zero somewhere; a scale of 0 would only silence it.
  return windows.peak() > 0 ? soundfile::kPeakTarget / windows.peak() : 0.0;
}

bool writeCanvasSound(gfx::Graphics& graphics, rt::Runtime& runtime, const ToneTables& tables, const Canvas& canvas,
                      int highestRow, double scale, const RowSink& writeRow) {
  graphics.setColour(kLightGreen);
  ProgressWindows windows(graphics, runtime, highestRow);
  std::array<float, kRowSamples> samples;
  std::array<std::int16_t, kRowSamples> written;
  for (int row = 1; row <= highestRow; ++row) {
    synthesizeRow(tables, canvas, row, samples);
    windows.take(samples, [scale](float windowMax) {
      return static_cast<int>(rt::roundHalfEven(scale * windowMax / kWrittenPerPixel));
    });
    for (int i = 0; i < kRowSamples; ++i) written[i] = soundfile::toSample(scale * samples[i]);
    if (!writeRow(written)) return false;
  }
  return true;
}

}  // namespace cascata::riscotom
