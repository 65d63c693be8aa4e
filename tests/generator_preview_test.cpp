// Each generator's --preview as the operator runs it: the waterfall written beside the sound
// shows what was generated, upright and where it lies in the band, and a run that writes no
// sound writes no picture either.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "assina/tests/settings_fixture.hpp"
#include "platform/images/decode.hpp"
#include "preview/png_file.hpp"
#include "preview/waterfall.hpp"
#include "preview/waterfall_picture.hpp"
#include "tests/support/temp_folder.hpp"

namespace cascata {
namespace {

namespace fs = std::filesystem;

int run(const std::string& program, const std::string& arguments) {
  const std::string command = std::string(CASCATA_BIN_DIR) + "/" + program + " " + arguments + " >out.txt 2>err.txt";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A picture lit in its top-left quarter only, as a generator's input.
void writeQuarterPicture(const std::string& name, preview::Colour lit) {
  preview::Picture picture(120, 48, {0, 0, 0});
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 60; ++x) picture.set(x, y, lit);
  std::string error;
  ASSERT_TRUE(preview::writePngFile(name, picture, error)) << error;
}

// A part of the plot: from lowHz to highHz across, from top to bottom as fractions of the
// plot's height, 0 its top.
struct Region {
  double lowHz, highHz, top, bottom;
};

// The mean lightness (0..1) of a region of a preview drawn with the default view.
double lightness(const img::Image& image, const Region& region) {
  const preview::WaterfallView view;
  const preview::PictureLayout margins = preview::layoutFor(view.columns, 100);
  const int plotHeight = image.height - (margins.height - 100);
  double sum = 0;
  int count = 0;
  for (int y = static_cast<int>(region.top * plotHeight); y < static_cast<int>(region.bottom * plotHeight); ++y)
    for (int x = static_cast<int>((region.lowHz - view.lowHz) / view.hzPerColumn());
         x < static_cast<int>((region.highHz - view.lowHz) / view.hzPerColumn()); ++x) {
      const auto at = 3 * (static_cast<std::size_t>(margins.plotTop + y) * image.width + margins.plotLeft + x);
      sum += (0.30 * image.rgb[at] + 0.59 * image.rgb[at + 1] + 0.11 * image.rgb[at + 2]) / 255;
      ++count;
    }
  return count ? sum / count : 0;
}

class GeneratorPreview : public test_support::InTempFolder {};

TEST_F(GeneratorPreview, ShowsWhatWasGeneratedUprightInItsBand) {
  struct Case {
    std::string program, arguments;
    Region lit, dark;  // where the preview must be bright, and where dark next to it
  };
  const Case cases[] = {
      // The picture's lit quarter: the low half of its band, the first half of its time.
      {"fotosom", "--width 2000 -o sound.wav quarter.png", {550, 1450, 0.1, 0.45}, {1550, 2450, 0.55, 0.9}},
      {"riscotom", "--import quarter.png -o sound", {1050, 1650, 0.1, 0.4}, {1750, 2350, 0.6, 0.9}},
      // Line 3 is the top of politon's text, line 1 (a narrow "I" at the band's foot) below it.
      {"politon", "--text-file lines.txt -o sound.wav", {1000, 1800, 0.1, 0.35}, {1100, 1800, 0.45, 0.95}},
      // The ID's picture inside its band, nothing above it.
      {"assina", "mmsstv", {1300, 2450, 0.2, 0.8}, {2550, 2950, 0.2, 0.8}},
  };
  writeQuarterPicture("quarter.png", {255, 255, 255});
  writeFile("lines.txt", "I\n\nMMMMMM\n");
  fs::create_directories("mmsstv");
  writeFile("mmsstv/mmsstv.ini", assina::testing::kRealisticSettings);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    fs::remove("preview.png");
    ASSERT_EQ(run(c.program, c.arguments + " --preview preview.png"), 0) << readFile("err.txt");
    const img::Decoded decoded = img::readPictureFile("preview.png");
    ASSERT_TRUE(decoded.ok()) << decoded.refusal;
    const double lit = lightness(*decoded.image, c.lit), dark = lightness(*decoded.image, c.dark);
    EXPECT_GT(lit, dark + 0.15) << "lit " << lit << ", dark " << dark;
  }
}

TEST_F(GeneratorPreview, ARunThatWritesNoSoundWritesNoPicture) {
  const std::pair<std::string, std::string> cases[] = {
      {"fotosom", "-o sound.wav black.png"},           // nothing to hear
      {"riscotom", "--import black.png -o sound"},     // all below the threshold
      {"politon", "ABCDEFGHIJKLMNOP -o sound.wav"},    // a line too long
      {"assina", "nowhere"},                           // no MMSSTV folder
      {"fotosom", "-o sound.wav missing.png"},          // no such picture
  };
  writeQuarterPicture("black.png", {0, 0, 0});
  for (const auto& [program, arguments] : cases) {
    SCOPED_TRACE(program + " " + arguments);
    EXPECT_NE(run(program, arguments + " --preview preview.png"), 0);
    EXPECT_FALSE(fs::exists("preview.png"));
  }
}

}  // namespace
}  // namespace cascata
