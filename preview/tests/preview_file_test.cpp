#include "preview/preview_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "preview/tests/preview_fixture.hpp"
#include "platform/images/decode.hpp"
#include "tests/support/disk_limit.hpp"
#include "tests/support/temp_folder.hpp"

namespace cascata::preview {
namespace {

using namespace testing;
namespace fs = std::filesystem;

std::string readAll(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::int16_t> tone(int rateHz, double seconds) {
  return soundOf(rateHz, seconds, [&](std::size_t n) { return sine(1500, 10000, n, rateHz); }).samples;
}

// Only the picture asked for is in the folder, and nothing half-made beside it.
std::vector<std::string> pngFiles() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator("."))
    if (entry.path().filename().string().find(".png") != std::string::npos) names.push_back(entry.path().filename().string());
  return names;
}

class PreviewFile : public ::testing::Test {
 protected:
  test_support::TempFolder folder;
};

TEST_F(PreviewFile, ASoundFileBecomesAPictureOfItsWaterfall) {
  writeFile("tone.wav", wavBytes(11025, tone(11025, 10.0)));
  std::string error;
  ASSERT_TRUE(writePreview("tone.wav", "tone.png", PreviewOptions{}, error)) << error;
  const img::Decoded decoded = img::readPictureFile("tone.png");
  ASSERT_TRUE(decoded.ok()) << decoded.refusal;
  const img::Image& picture = *decoded.image;
  // 10 s at the rows that keep a politon line's proportions, in a frame with its scales.
  const int rows = static_cast<int>(std::ceil(10 * WaterfallView{}.rowsPerSecondFor(kTextAspectHzPerSecond)));
  const PictureLayout layout = layoutFor(600, rows);
  EXPECT_EQ(picture.width, layout.width);
  EXPECT_EQ(picture.height, layout.height);
  EXPECT_EQ(pngFiles(), std::vector<std::string>{"tone.png"});
  // The tone's column, 1500 Hz in, is lit from the top of the plot to its bottom.
  for (const int y : {layout.plotTop, layout.plotTop + rows / 2, layout.plotTop + rows - 1})
    EXPECT_GT(picture.pixel(layout.plotLeft + 300, y)[1], 200) << y;
}

// A file that is no sound to look at: one line naming it and the reason, no picture made, and
// a picture of that name made earlier kept as it was.
TEST_F(PreviewFile, BadInputIsOneLineAndNoPicture) {
  struct Case {
    const char* what;
    std::string name, bytes, reason;
  };
  std::string truncated = wavBytes(11025, tone(11025, 2.0), 11025 * 3);
  const Case cases[] = {
      {"not a sound file", "notes.wav", "these are my notes\n", "not a sound file"},
      {"truncated", "cut.wav", truncated, "truncated"},
      {"zero length", "empty.wav", "", "holds no sound"},
      {"a header and no samples", "none.wav", wavBytes(11025, {}), "holds no sound"},
      {"a rate below the list", "slow.wav", wavBytes(500, tone(500, 1.0)), "unsupported rate"},
      {"a rate above the list", "fast.wav", wavBytes(400000, tone(400000, 0.1)), "unsupported rate"},
      {"an MMV cut in a sample", "cut.mmv", std::string("\x55\xAA\x00\x00\x01\x02\x03", 7), "truncated"},
      {"missing", "", "", "cannot be opened"},
  };
  writeFile("old.png", "the picture of before");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = c.name.empty() ? "missing.wav" : c.name;
    if (!c.name.empty()) writeFile(name, c.bytes);
    for (const char* picture : {"new.png", "old.png"}) {
      std::string error;
      EXPECT_FALSE(writePreview(name, picture, PreviewOptions{}, error));
      EXPECT_EQ(error.find('\n'), std::string::npos) << error;
      EXPECT_NE(error.find(name), std::string::npos) << error;
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    EXPECT_EQ(pngFiles(), std::vector<std::string>{"old.png"});
    EXPECT_EQ(readAll("old.png"), "the picture of before");
  }
}

// A band above what the file's rate holds is refused when asked for, and the default band is
// cut to it.
TEST_F(PreviewFile, TheBandStopsAtHalfTheRate) {
  const Sound sound{"test", 4000, tone(4000, 1.0)};
  PreviewOptions options;
  std::string error;
  const auto cut = viewForSound(options, sound, error);
  ASSERT_TRUE(cut.has_value()) << error;
  EXPECT_EQ(cut->highHz, 2000);
  EXPECT_EQ(cut->columns, 400);
  options.highGiven = true;
  EXPECT_FALSE(viewForSound(options, sound, error).has_value());
  EXPECT_EQ(error, "the band 0 Hz to 3000 Hz reaches above the 2000 Hz that a sound of 4000 samples per second holds");
}

#ifdef CASCATA_TEST_DISK_LIMIT
TEST_F(PreviewFile, AFullDiskLeavesTheOldPictureAndNoPartOfTheNew) {
  writeFile("tone.wav", wavBytes(11025, tone(11025, 20.0)));
  writeFile("tone.png", "the picture of before");
  std::string error;
  {
    test_support::DiskLimit full(4096);
    EXPECT_FALSE(writePreview("tone.wav", "tone.png", PreviewOptions{}, error));
  }
  EXPECT_NE(error.find("\"tone.png\": cannot be written ("), std::string::npos) << error;
  EXPECT_EQ(readAll("tone.png"), "the picture of before");
  EXPECT_EQ(pngFiles(), std::vector<std::string>{"tone.png"});
}
#endif

}  // namespace
}  // namespace cascata::preview
