#include "fotosom/progress_display.hpp"

#include <gtest/gtest.h>

#include "soundfile/level_adjuster.hpp"
#include "soundfile/sound_file_writer.hpp"
#include "synthesis_fixture.hpp"
#include "tests/support/temp_folder.hpp"

namespace cascata::fotosom {
namespace {

using testing::makeGrid;
using testing::SynthesisBench;

// The lowest and highest row a colour reaches in one column of the waveform area, or -1. The
// area's top row holds the title's baseline too.
std::pair<int, int> span(const gfx::Graphics& graphics, int x, int colour) {
  int top = -1, bottom = -1;
  for (int y = 46; y <= 209; ++y)
    if (graphics.pixel(x, y) == colour) {
      if (top < 0) top = y;
      bottom = y;
    }
  return {top, bottom};
}

TEST(ProgressDisplayTest, AfterBothPassesOnlyTheBaseLineAndTheWaveformRemain) {
  test_support::TempFolder folder;
  const AmplitudeGrid grid = makeGrid(80, 20, [](int c, int r) { return (c + r) % 7 ? 200 : 0; });
  SynthesisBench bench;
  gfx::Graphics& graphics = bench.pc.graphics;
  drawPreviewFrame(graphics, 80, 20);
  PictureSynthesizer synthesizer(bench.runtime, graphics, bench.workers);
  synthesizer.prepare(grid, 500, 50, testing::largestRowSum(grid));
  soundfile::LevelAdjuster level;
  ASSERT_EQ(bench.runtime.run([&] {
    synthesizer.measure(level);
    clearWaveformArea(graphics);
    soundfile::SoundFileWriter writer(bench.runtime);
    writer.open(soundfile::SoundFileKind::Mmv, "display", synthesizer.totalSamples());
    synthesizer.write(level, writer);
    writer.close();
  }),
            0);

  const PreviewOrigin origin = previewOrigin(80, 20);
  EXPECT_EQ(origin.x0, 90);
  EXPECT_EQ(origin.y0, 360);
  // The spectrum of the last segment is gone; the base line runs whole.
  for (int x = origin.x0 + 1; x <= origin.x0 + 80; ++x)
    for (int y = 80; y < 170; ++y) ASSERT_EQ(graphics.pixel(x, y), 0) << x << "," << y;
  for (int x = 31; x <= 229; ++x) EXPECT_EQ(graphics.pixel(x, 170), 14) << x;
  // No row marker is left beside the preview.
  for (int y = origin.y0 - 21; y <= origin.y0 + 1; ++y) {
    EXPECT_EQ(graphics.pixel(40, y), 0) << y;
    EXPECT_EQ(graphics.pixel(220, y), 0) << y;
  }
  EXPECT_EQ(graphics.pixel(origin.x0, 100), 10) << "band-edge mark";
  EXPECT_EQ(graphics.pixel(origin.x0 + 81, origin.y0 - 5), 7) << "preview frame";

  // Pass 2's bars: 330 of them from x 270, symmetric about the axis, the loudest at 62 pixels.
  int tallest = 0;
  for (int x = 270; x < 600; ++x) {
    const auto [top, bottom] = span(graphics, x, 15);
    ASSERT_GE(top, 0) << x;
    EXPECT_EQ(130 - top, bottom - 130) << x;
    tallest = std::max(tallest, 130 - top);
  }
  EXPECT_EQ(tallest, 62);
  for (int x = 600; x < 609; ++x) EXPECT_EQ(span(graphics, x, 15), std::make_pair(130, 130)) << x;
}

}  // namespace
}  // namespace cascata::fotosom
