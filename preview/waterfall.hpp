#pragma once
#include <vector>

#include "preview/sound.hpp"

namespace cascata::preview {

// How tall a second is against how wide a hertz, in the suite's text pictures: politon's tone
// columns are 1400/87 Hz apart and its rows 4000 samples at 11025 per second long. A waterfall
// drawn at this many hertz per second shows a politon line with square pixels.
inline constexpr double kTextAspectHzPerSecond = (1400.0 / 87.0) / (4000.0 / 11025.0);

// What part of the sound's spectrum a waterfall shows, and how finely.
struct WaterfallView {
  double lowHz = 0;
  double highHz = 3000;
  int columns = 600;          // pixels across the band
  double rowsPerSecond = 0;   // 0: as many as keep kTextAspectHzPerSecond

  double hzPerColumn() const { return (highHz - lowHz) / columns; }
  // The rows per second that draw a picture made at aspectHzPerSecond with square pixels.
  double rowsPerSecondFor(double aspectHzPerSecond) const { return aspectHzPerSecond / hzPerColumn(); }
};

// The levels a receiving station's waterfall would show for a sound: one row per stretch of
// 1 / rowsPerSecond seconds, row 0 the first stretch of the sound, each row the Hann-windowed
// spectrum around it (frames overlapping where the window is longer than a row). Levels are in
// dB against a full-scale sine, so 0 dB is the loudest a tone can be.
struct Waterfall {
  WaterfallView view;     // with the rows per second taken
  double seconds = 0;     // the sound's length
  int rows = 0;
  int windowSamples = 0;  // the analysis window, chosen to blur time and frequency alike
  float loudestDb = kSilentDb;
  std::vector<float> levelDb;  // rows x view.columns, row by row

  static constexpr float kSilentDb = -200.0f;
  float at(int row, int column) const {
    return levelDb[static_cast<std::size_t>(row) * static_cast<std::size_t>(view.columns) + static_cast<std::size_t>(column)];
  }
};

Waterfall computeWaterfall(const Sound& sound, const WaterfallView& view);

}  // namespace cascata::preview
