#include "preview/waterfall.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "preview/power_spectrum.hpp"

namespace cascata::preview {

namespace {

// A Hann window of length L seconds smears a tone over about 0.5 L in time and 1.44 / L in
// frequency (both at half height). Smearing both alike, measured in the picture's own pixels,
// takes 0.5 L * aspect = 1.44 / L.
double balancedWindowSeconds(double aspectHzPerSecond) { return std::sqrt(2.88 / aspectHzPerSecond); }

constexpr int kMinWindowSamples = 32;
constexpr int kMaxFftSize = 1 << 20;

// The bins each column takes its level from: those whose centre lies in the column, or the
// nearest one where bins are wider than columns.
struct ColumnBins {
  int first = 0, last = -1;  // last < first: the column lies above half the rate
};

std::vector<ColumnBins> columnBins(const WaterfallView& view, double binHz, int bins) {
  std::vector<ColumnBins> columns(static_cast<std::size_t>(view.columns));
  const double width = view.hzPerColumn();
  for (int c = 0; c < view.columns; ++c) {
    const double from = view.lowHz + c * width, to = from + width;
    int first = static_cast<int>(std::ceil(from / binHz));
    int last = static_cast<int>(std::ceil(to / binHz)) - 1;
    if (last < first) first = last = static_cast<int>(std::lround((from + to) / 2 / binHz));
    first = std::max(first, 0);
    last = std::min(last, bins - 1);
    columns[static_cast<std::size_t>(c)] = {first, last};
  }
  return columns;
}

}  // namespace

Waterfall computeWaterfall(const Sound& sound, const WaterfallView& view) {
  Waterfall waterfall;
  waterfall.view = view;
  if (waterfall.view.rowsPerSecond <= 0) waterfall.view.rowsPerSecond = view.rowsPerSecondFor(kTextAspectHzPerSecond);
  const double rowsPerSecond = waterfall.view.rowsPerSecond;
  waterfall.seconds = sound.seconds();
  waterfall.rows = std::max(1, static_cast<int>(std::ceil(waterfall.seconds * rowsPerSecond - 1e-9)));

  const double rate = sound.rateHz;
  const double windowSeconds = balancedWindowSeconds(rowsPerSecond * view.hzPerColumn());
  const int windowSamples =
      std::clamp(static_cast<int>(std::lround(windowSeconds * rate)), kMinWindowSamples, kMaxFftSize);
  // Bins at least as fine as the columns, so that no tone falls between two of them.
  const auto wanted = static_cast<unsigned>(std::max<double>(windowSamples, std::ceil(rate / view.hzPerColumn())));
  const int fftSize = static_cast<int>(std::bit_ceil(std::min<unsigned>(wanted, kMaxFftSize)));
  waterfall.windowSamples = windowSamples;
  PowerSpectrum spectrum(windowSamples, fftSize);
  const std::vector<ColumnBins> columns = columnBins(view, spectrum.binHz(sound.rateHz), spectrum.bins());

  // A row longer than half a window takes several frames, so no sound between them goes unseen.
  const double rowSamples = rate / rowsPerSecond;
  const int framesPerRow = std::max(1, static_cast<int>(std::ceil(rowSamples / (windowSamples / 2.0))));
  std::vector<double> power(static_cast<std::size_t>(spectrum.bins()));
  waterfall.levelDb.resize(static_cast<std::size_t>(waterfall.rows) * static_cast<std::size_t>(view.columns));
  float loudest = Waterfall::kSilentDb;
  for (int row = 0; row < waterfall.rows; ++row) {
    std::fill(power.begin(), power.end(), 0.0);
    for (int f = 0; f < framesPerRow; ++f) {
      const double centre = (row + (f + 0.5) / framesPerRow) * rowSamples;
      spectrum.addFrame(sound.samples, std::llround(centre - windowSamples / 2.0), power);
    }
    float* levels = waterfall.levelDb.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(view.columns);
    for (int c = 0; c < view.columns; ++c) {
      const ColumnBins& bins = columns[static_cast<std::size_t>(c)];
      double strongest = 0;
      for (int k = bins.first; k <= bins.last; ++k) strongest = std::max(strongest, power[static_cast<std::size_t>(k)]);
      strongest /= framesPerRow;
      const float db = strongest > 0 ? std::max(Waterfall::kSilentDb, static_cast<float>(10 * std::log10(strongest)))
                                     : Waterfall::kSilentDb;
      levels[c] = db;
      loudest = std::max(loudest, db);
    }
  }
  waterfall.loudestDb = loudest;
  return waterfall;
}

}  // namespace cascata::preview
