/*
 * Draws a call sign into a grid of lit columns, then plays the grid as sound. waterfallRows
 * catches the pixels that drawText plots and turns them so that the lowest row comes first;
 * waterfallSound adds up one sine per lit column, row after row, and fades the ends of each row.
 * The sums stay unscaled until the last row is done, because a single gain is taken from the peak
 * of the whole.
 */
#include "stationid/waterfall_call.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/graphics/text.hpp"
#include "stationid/id_level.hpp"

namespace cascata::stationid {

namespace {

constexpr int kToneColumns = 88;
// 88 columns have 87 steps between them, so column 87 lands on 1000 + 1400 = 2400 Hz.
constexpr double kLowestHz = 1000, kColumnStepHz = 1400.0 / 87;
// politon's layout, in screen pixels: the pitch, where the line starts and where it is read back.
constexpr int kCharacterPitch = 9;
constexpr int kTextLeftX = 162;
constexpr int kTextBaseY = 103;
constexpr int kFirstLineRows = 13;
constexpr std::size_t kShortLineChars = 3;
constexpr int kShortLineExtraRows = 4;
constexpr int kGlyphSize = 6;
constexpr int kReadLeftX = 170;
constexpr int kReadBaseY = 93;
// A row and its fades at politon's own rate.
constexpr double kPolitonRateHz = 11025;
constexpr double kRowSamples = 4000, kFadeSamples = 1000;

}  // namespace

std::vector<std::vector<bool>> waterfallRows(std::string_view call) {
  call = call.substr(0, kWaterfallChars);
  // Returns before the short-line rule, which would otherwise give an empty call 17 dark rows,
  // sent as silence.
  if (call.empty()) return {};
  int rows = kFirstLineRows + static_cast<int>(call.size());
  if (call.size() < kShortLineChars) rows += kShortLineExtraRows;
  std::vector<std::vector<bool>> lit(static_cast<std::size_t>(rows), std::vector<bool>(kToneColumns, false));
  // Each pixel the glyphs light, where politon's read-back of the screen would find it.
  const gfx::PlotFn plot = [&](int x, int y) {
    // Screen y grows downwards, so the subtraction puts the lowest row first. Character 1 is drawn
    // at x = 162 + 9 = 171 and y = 103 - 13 - 1 = 89, which is column 1 and row 4, counted from 1.
    // Pixels outside the grid are dropped.
    const int column = x - kReadLeftX, row = kReadBaseY - y;
    if (column >= 1 && column <= kToneColumns && row >= 1 && row <= rows)
      lit[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = true;
  };
  gfx::TextStyle style;
  style.font = gfx::FontId::Small;
  style.size = kGlyphSize;
  style.horizontal = gfx::HorizontalJustify::Left;
  style.vertical = gfx::VerticalJustify::Bottom;
  for (std::size_t i = 1; i <= call.size(); ++i)
    gfx::drawText(style, kTextLeftX + kCharacterPitch * static_cast<int>(i),
                  kTextBaseY - kFirstLineRows - static_cast<int>(i), call.substr(i - 1, 1), plot);
  return lit;
}

std::vector<std::int16_t> waterfallSound(std::string_view call, int rateHz) {
  const std::vector<std::vector<bool>> rows = waterfallRows(call);
  // At 8000 Hz a row is 4000 * 8000 / 11025, rounded to 2902 samples, and a fade 726.
  const auto rowSamples = static_cast<std::size_t>(std::lround(kRowSamples * rateHz / kPolitonRateHz));
  const auto fadeSamples = static_cast<std::size_t>(std::lround(kFadeSamples * rateHz / kPolitonRateHz));
  std::vector<double> sums;
  sums.reserve(rows.size() * rowSamples);
  for (const std::vector<bool>& row : rows) {
    for (std::size_t n = 1; n <= rowSamples; ++n) {
      double sum = 0;
      for (int c = 0; c < kToneColumns; ++c)
        if (row[static_cast<std::size_t>(c)])
          sum += std::sin(2 * std::numbers::pi * (kLowestHz + c * kColumnStepHz) * static_cast<double>(n) / rateHz);
      // Every row starts its tones afresh: the fades keep the row boundaries silent.
      const std::size_t fromEdge = std::min(n, rowSamples + 1 - n);
      // fromEdge is 1 at both the first and the last sample, so the two fades mirror each other.
      // The weight climbs from almost 0 and would reach 1 at fadeSamples, where the plain sum
      // takes over without a jump.
      if (fromEdge < fadeSamples) sum *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(fromEdge) / fadeSamples);
      sums.push_back(sum);
    }
  }
  double peak = 0;
  for (double sum : sums) peak = std::max(peak, std::abs(sum));
  // One gain for the whole picture keeps the tones of a sparse row as strong as those of a crowded
  // one. A call that lights nothing has a peak of 0 and stays silent instead of dividing by it.
  const double gain = peak > 0 ? kIdPeak / peak : 0;
  std::vector<std::int16_t> sound(sums.size());
  std::transform(sums.begin(), sums.end(), sound.begin(),
                 [gain](double sum) { return static_cast<std::int16_t>(std::lround(gain * sum)); });
  return sound;
}

}  // namespace cascata::stationid
