/*
 * Checks how the command line becomes preview options, and that a generator's preview has the
 * right proportions. The first test runs a table of argument lists through the parser and then
 * settleViewOptions, comparing the mistake or the resulting values. The second writes a real sound
 * file, has it drawn and measures the decoded picture.
 */
#include "preview/preview_options.hpp"

#include <gtest/gtest.h>

#include "platform/images/decode.hpp"
#include "preview/tests/preview_fixture.hpp"
#include "tests/support/temp_folder.hpp"

namespace cascata::preview {
namespace {

using namespace testing;

TEST(PreviewOptions, TheViewIsTakenFromTheCommandLine) {
  struct Case {
    std::vector<std::string> arguments;
    std::string mistake;  // empty: accepted
    PreviewOptions expected;
  };
  PreviewOptions narrow;
  narrow.view = {500, 2500, 600, 20};
  narrow.highGiven = true;
  narrow.palette = "politon-live";
  narrow.rangeDb = 40;
  const Case cases[] = {
      {{}, "", PreviewOptions{}},
      {{"--low", "500", "--high", "2500", "--rows-per-second", "20", "--palette", "politon-live", "--range", "40"}, "",
       narrow},
      {{"--low", "2000", "--high", "1000"}, "--low 2000 must lie below --high 1000", {}},
      {{"--palette", "rainbow"}, "--palette: rainbow not in {viridis,grey,politon-live}", {}},
      {{"--rows-per-second", "0"}, "--rows-per-second: Value 0 not in range 0.100000 to 1000.000000", {}},
  };
  for (const Case& c : cases) {
    // A new parser and new options for each case, so that no value carries over from the one
    // before.
    CLI::App app;
    PreviewOptions options;
    addViewOptions(app, options);
    // CLI11 takes a vector of arguments from its back, so the first argument has to come last.
    std::vector<std::string> reversed(c.arguments.rbegin(), c.arguments.rend());
    std::string mistake;
    try {
      app.parse(reversed);
      mistake = settleViewOptions(app, options).value_or("");
    } catch (const CLI::ParseError& error) {
      // Mistakes found while parsing and those found by settling end up in the same string, so one
      // column of the table covers both.
      mistake = error.what();
    }
    EXPECT_EQ(mistake, c.mistake);
    if (!c.mistake.empty()) continue;
    EXPECT_EQ(options.view.lowHz, c.expected.view.lowHz);
    EXPECT_EQ(options.view.highHz, c.expected.view.highHz);
    EXPECT_EQ(options.view.rowsPerSecond, c.expected.view.rowsPerSecond);
    EXPECT_EQ(options.highGiven, c.expected.highGiven);
    EXPECT_EQ(options.palette, c.expected.palette);
    EXPECT_EQ(options.rangeDb, c.expected.rangeDb);
  }
}

// A generator's preview draws its rows as tall as its columns are wide: a picture of W columns
// and H rows keeps H / W.
TEST(PreviewOptions, AGeneratorsPreviewKeepsItsPicturesProportions) {
  test_support::TempFolder folder;
  constexpr int kColumns = 100, kRows = 30;
  constexpr double kStepHz = 20, kRowSeconds = 0.1;
  // Every other column lit in every row, kRows rows of kRowSeconds.
  const Sound sound = soundOf(11025, kRows * kRowSeconds, [](std::size_t n) {
    double value = 0;
    // Fifty tones from 1000 to 2960 Hz at 300 each add up to 15000 at most, so the sum cannot
    // clip.
    for (int c = 0; c < kColumns; c += 2) value += sine(1000 + c * kStepHz, 300, n, 11025);
    return value;
  });
  writeFile("sound.wav", wavBytes(11025, sound.samples));
  std::string error;
  // 20 Hz over 0.1 s is 200 Hz per second.
  ASSERT_TRUE(writeGeneratedPreview("sound.wav", "sound.png", kStepHz / kRowSeconds, error)) << error;
  const img::Decoded decoded = img::readPictureFile("sound.png");
  ASSERT_TRUE(decoded.ok()) << decoded.refusal;
  // The height that the frame adds is found from a layout of 100 rows and taken off, leaving the
  // rows of the plot.
  const int plotRows = decoded.image->height - (layoutFor(600, 100).height - 100);
  // The tones span 2000 Hz, 400 pixels at 5 Hz each, so the 3 s should take 120 rows for a ratio
  // of 0.3.
  const double columnPixels = kColumns * kStepHz / WaterfallView{}.hzPerColumn();
  EXPECT_NEAR(plotRows / columnPixels, static_cast<double>(kRows) / kColumns, 0.01);
}

}  // namespace
}  // namespace cascata::preview
