#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "preview/tests/preview_fixture.hpp"
#include "fotosom/converter.hpp"
#include "fotosom/tests/bmp_fixture.hpp"
#include "platform/host/headless/headless_session.hpp"
#include "platform/runtime/worker_pool.hpp"
#include "politon/peak_trace.hpp"
#include "politon/tests/politon_fixture.hpp"
#include "politon/tone_synthesizer.hpp"
#include "tests/support/temp_folder.hpp"

namespace cascata::preview {
namespace {

using namespace testing;

// A tone in the first half of the sound and another in the second: each shows in its own
// column only, and the later one above the earlier, whatever the rate.
TEST(Waterfall, EachToneShowsInItsColumnAndTheNewestSoundIsOnTop) {
  for (const int rateHz : {8000, 11025, 48000}) {
    SCOPED_TRACE(rateHz);
    const Sound sound = soundOf(rateHz, 8.0, [&](std::size_t n) {
      return n < static_cast<std::size_t>(4 * rateHz) ? sine(1055, 8000, n, rateHz) : sine(2055, 8000, n, rateHz);
    });
    const Drawn d = drawn(sound);
    // 10 Hz cells, the later half first.
    const std::vector<double> cells = d.cells(0, 3000, 0, 8, 300, 2);
    auto at = [&](int half, int hz) { return cells[static_cast<std::size_t>(half * 300 + hz / 10)]; };
    EXPECT_GT(at(0, 2050), 0.8);
    EXPECT_GT(at(1, 1050), 0.8);
    for (int half : {0, 1}) {
      const int tone = half == 0 ? 2050 : 1050;
      for (int hz = 0; hz < 3000; hz += 10) {
        if (std::abs(hz - tone) <= 30) continue;
        ASSERT_LT(at(half, hz), 0.15) << hz << " Hz, half " << half;
      }
    }
  }
}

double greyOf(const fotosom::testing::Rgb& rgb) { return (3.0 * rgb.red + 6.0 * rgb.green + rgb.blue) / 10 / 255; }

constexpr int kPictureWidth = 80, kPictureHeight = 40;

// A white wedge pointing down and a grey square beside its tip: upside down it matches little.
fotosom::testing::Rgb wedgeAndSquare(int x, int y) {
  if (y >= 3 && y < 32 && std::abs(x - 44) < 34 - y) return {250, 250, 250};
  if (x >= 4 && x < 22 && y >= 28 && y < 38) return {160, 160, 160};
  return {0, 0, 0};
}

// fotosom's sound of the picture, through its screens.
Sound fotosomSound(int spectralWidthHz, int pixelMs) {
  std::ofstream("FOTO.bmp", std::ios::binary) << [] {
    const auto bytes = fotosom::testing::bmpBytes(kPictureWidth, kPictureHeight, wedgeAndSquare);
    return std::string(bytes.begin(), bytes.end());
  }();
  const std::string script = "key Enter\nkey Enter\ntype " + std::to_string(spectralWidthHz) + "\nkey Enter\ntype " +
                             std::to_string(pixelMs) + "\nkey Enter\ntype FOTO\nkey Enter\nkey w\nkey Enter\n";
  host::HeadlessSession session(script, "fotosom");
  EXPECT_EQ(session.run([](Pc& pc) { fotosom::runConverter(pc); }), 0);
  Sound sound;
  std::string error;
  EXPECT_TRUE(readSound("FOTO.wav", sound, error)) << error;
  return sound;
}

// fotosom sends the picture's bottom row first; a receiving station's waterfall, newest at the
// top, stands it upright.
TEST(Waterfall, FotosomsSoundShowsItsPictureUpright) {
  test_support::TempFolder folder;
  constexpr int kSpectralWidthHz = 1000, kPixelMs = 300;
  const Sound sound = fotosomSound(kSpectralWidthHz, kPixelMs);
  // Row r of the picture (1 at the bottom) sounds fully at r segments from the start; its
  // cell spans half a segment either side. Column c sounds 0.547 % above its nominal tone.
  const double segmentSeconds = 11.0 * kPixelMs / 11025;
  const double stepHz = kSpectralWidthHz / (kPictureWidth - 1.0), lowHz = 1500 - kSpectralWidthHz / 2.0;
  const double tuning = 11025.0 / (255 * 43);
  const Drawn d = drawn(sound);
  const std::vector<double> cells =
      d.cells((lowHz - stepHz / 2) * tuning, (lowHz + kSpectralWidthHz + stepHz / 2) * tuning, 0.5 * segmentSeconds,
              (kPictureHeight + 0.5) * segmentSeconds, kPictureWidth, kPictureHeight);
  std::vector<double> picture;
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x) picture.push_back(greyOf(wedgeAndSquare(x, y)));
  EXPECT_GT(correlation(cells, picture), 0.9);
  EXPECT_LT(correlation(cells, flipped(picture, kPictureWidth)), 0.5);
}

// politon types line 1 lowest and sends it first; the preview shows the lines as politon's
// screen shows them, line 3 at the top, each character where its tone column and row put it.
TEST(Waterfall, PolitonsSoundReadsAsItsTextRowsTopToBottom) {
  const politon::TextLines lines{"LINHA 1", "22", "TRES 3"};
  politon::testing::Drawing drawing;
  politon::ToneMatrix matrix;
  const std::int32_t rows = politon::layOutToneText(drawing.pc.graphics, lines, matrix);
  struct Collect final : politon::BlockSink {
    void emit(politon::Block block) override { samples.insert(samples.end(), block.begin(), block.end()); }
    std::vector<std::int16_t> samples;
  } collect;
  politon::BlockBuffer buffer(collect);
  politon::PeakTrace trace(drawing.pc.graphics);
  rt::WorkerPool workers(1);
  politon::synthesizeTones(matrix, politon::makeToneTables(), rows, buffer, trace, workers);
  const Sound sound{"politon", 11025, collect.samples};

  constexpr double kColumnHz = 1400.0 / 87, kRowSeconds = 4000.0 / 11025;
  const Drawn d = drawn(sound);
  const std::vector<double> cells =
      d.cells(1000 - kColumnHz / 2, 2400 + kColumnHz / 2, 0, rows * kRowSeconds, 88, rows);
  std::vector<double> lit;  // the tone matrix as politon's screen shows it, its last row on top
  for (int r = rows; r >= 1; --r)
    for (int c = 1; c <= 88; ++c) lit.push_back(matrix.at(c, r) != 0 ? 1.0 : 0.0);
  EXPECT_GT(correlation(cells, lit), 0.8);
  EXPECT_LT(correlation(cells, flipped(lit, 88)), 0.3);

  // Line by line: the bands of rows in which each line's pixels are lit, from the top.
  auto litRows = [&](const std::vector<double>& grid, double threshold) {
    std::vector<bool> any(static_cast<std::size_t>(rows), false);
    for (std::size_t i = 0; i < grid.size(); ++i)
      if (grid[i] > threshold) any[i / 88] = true;
    return any;
  };
  EXPECT_EQ(litRows(cells, 0.5), litRows(lit, 0.5));
}

}  // namespace
}  // namespace cascata::preview
