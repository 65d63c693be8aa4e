/*
 * Makes sounds and WAV files for the preview tests, and turns drawn waterfalls back into numbers
 * that can be compared. A function of the sample index becomes a Sound, which is either written
 * out as a file or passed to drawn, which computes, lays out and paints it in grey. Drawn::cells
 * then averages the painted pixels into a coarse grid, and correlation scores that grid against an
 * expected one, or against its flipped copy to show that the orientation matters. File names are
 * used as given, so relative ones land in the current folder.
 */
#pragma once
#include <cmath>
#include <numbers>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "preview/picture.hpp"
#include "preview/preview_file.hpp"
#include "preview/sound.hpp"
#include "preview/waterfall.hpp"
#include "preview/waterfall_picture.hpp"

namespace cascata::preview::testing {

// A sound of the given length whose sample n is value(n).
inline Sound soundOf(int rateHz, double seconds, const std::function<double(std::size_t)>& value) {
  Sound sound{"test", rateHz, {}};
  // Rounded to the nearest sample, so that a product such as 0.1 * 11025 does not depend on
  // truncation.
  sound.samples.resize(static_cast<std::size_t>(std::llround(seconds * rateHz)));
  // value is called once per sample in rising order, which lets a seeded random generator inside
  // it repeat its noise. Clamping comes before the conversion, so an amplitude of 45000 flattens
  // at full scale as a clipped signal does.
  for (std::size_t n = 0; n < sound.samples.size(); ++n)
    sound.samples[n] = static_cast<std::int16_t>(std::lround(std::clamp(value(n), -32768.0, 32767.0)));
  return sound;
}

// A 16-bit mono WAV file's bytes; declaredSamples, when given, is what the header claims.
inline std::string wavBytes(int rateHz, const std::vector<std::int16_t>& samples, long declaredSamples = -1) {
  // Only a negative count means "use the real one". Claiming more samples than are given makes a
  // truncated file.
  const auto dataBytes = static_cast<std::uint32_t>(2 * (declaredSamples < 0 ? static_cast<long>(samples.size()) : declaredSamples));
  std::string bytes;
  auto put = [&](std::uint32_t value, int size) {
    // Lowest byte first: 0x1234 in two bytes is written as 34 12.
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  bytes += "RIFF";
  // The size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk and 8 of
  // the data chunk's header make 36.
  put(36 + dataBytes, 4);
  bytes += "WAVEfmt ";
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(static_cast<std::uint32_t>(rateHz), 4);
  put(static_cast<std::uint32_t>(2 * rateHz), 4);
  put(2, 2);
  put(16, 2);
  bytes += "data";
  put(dataBytes, 4);
  for (const std::int16_t sample : samples) put(static_cast<std::uint16_t>(sample), 2);
  return bytes;
}

inline void writeFile(const std::string& name, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the next line of a test can read
  // the whole file.
  std::ofstream(name, std::ios::binary) << bytes;
}

inline double sine(double hz, double amplitude, std::size_t n, int rateHz) {
  return amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(n) / rateHz);
}

// A grey-palette picture of a waterfall and where its plot lies, read back as cells: the mean
// brightness (0..1) of each of columns x rows cells spanning lowHz..highHz across and
// fromSeconds..toSeconds of the sound, the cells' row 0 being the latest time (the top).
struct Drawn {
  Waterfall waterfall;
  PictureLayout layout;
  Picture picture;

  std::vector<double> cells(double lowHz, double highHz, double fromSeconds, double toSeconds, int columns,
                            int rows) const {
    std::vector<double> sums(static_cast<std::size_t>(columns * rows), 0.0), counts(sums.size(), 0.0);
    const double hzPerPixel = waterfall.view.hzPerColumn();
    const double rowsPerSecond = waterfall.view.rowsPerSecond;
    for (int y = 0; y < layout.plotHeight; ++y) {
      // The middle of pixel row y, counted in time from the bottom: the lowest row lies half a row
      // after the start of the sound.
      const double t = (waterfall.rows - y - 0.5) / rowsPerSecond;
      // floor matters here: a plain cast would turn -0.5 into 0 and pull pixels from outside the
      // span into the edge cells.
      const int cellRow = static_cast<int>(std::floor((toSeconds - t) / (toSeconds - fromSeconds) * rows));
      if (cellRow < 0 || cellRow >= rows) continue;
      for (int x = 0; x < layout.plotWidth; ++x) {
        const double f = waterfall.view.lowHz + (x + 0.5) * hzPerPixel;
        const int cellColumn = static_cast<int>(std::floor((f - lowHz) / (highHz - lowHz) * columns));
        if (cellColumn < 0 || cellColumn >= columns) continue;
        const auto at = static_cast<std::size_t>(cellRow * columns + cellColumn);
        // One channel is enough, since the grey palette is the one drawn with.
        sums[at] += picture.at(layout.plotLeft + x, layout.plotTop + y).g / 255.0;
        counts[at] += 1;
      }
    }
    // A cell that no pixel's centre falls in reads as black, so cells should not be finer than the
    // pixels.
    for (std::size_t i = 0; i < sums.size(); ++i) sums[i] = counts[i] > 0 ? sums[i] / counts[i] : 0.0;
    return sums;
  }
};

inline Drawn drawn(const Sound& sound, const WaterfallView& view = {}, double rangeDb = PreviewOptions{}.rangeDb) {
  Drawn d;
  d.waterfall = computeWaterfall(sound, view);
  d.layout = layoutFor(d.waterfall.view.columns, d.waterfall.rows);
  drawWaterfall(d.waterfall, *paletteNamed("grey"), levelScaleFor(d.waterfall, rangeDb), d.waterfall.rows, d.layout,
                d.picture);
  return d;
}

// Gives 1 for grids that differ only in brightness and contrast. Both must have the same size, and
// a grid of one even value gives NaN, which fails the tests' comparisons.
inline double correlation(const std::vector<double>& a, const std::vector<double>& b) {
  const double n = static_cast<double>(a.size());
  double ma = 0, mb = 0;
  for (std::size_t i = 0; i < a.size(); ++i) ma += a[i] / n, mb += b[i] / n;
  double ab = 0, aa = 0, bb = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    ab += (a[i] - ma) * (b[i] - mb);
    aa += (a[i] - ma) * (a[i] - ma);
    bb += (b[i] - mb) * (b[i] - mb);
  }
  return ab / std::sqrt(aa * bb);
}

// Rows top to bottom exchanged, for the picture that a waterfall drawn upside down would match.
inline std::vector<double> flipped(const std::vector<double>& cells, int columns) {
  std::vector<double> out(cells.size());
  const std::size_t rows = cells.size() / static_cast<std::size_t>(columns);
  for (std::size_t r = 0; r < rows; ++r)
    for (std::size_t c = 0; c < static_cast<std::size_t>(columns); ++c)
      out[r * static_cast<std::size_t>(columns) + c] = cells[(rows - 1 - r) * static_cast<std::size_t>(columns) + c];
  return out;
}

}  // namespace cascata::preview::testing
