/*
 * Runs convertPictures on pictures written into a temporary folder and checks the status, both
 * output streams and the files left behind. Each test writes its inputs, adjusts the fixture's
 * options and goes through convert, which gathers the results in a BatchRun. One test also drives
 * the interactive screens from a key script and uses their sound as the expected bytes. The others
 * cover accented names, pictures too large for the grid and batches in which some pictures are
 * refused.
 */
#include "fotosom/picture_batch.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "bmp_fixture.hpp"
#include "fotosom/converter.hpp"
#include "platform/host/headless/headless_session.hpp"
#include "platform/images/tests/picture_files.hpp"
#include "tests/support/temp_folder.hpp"

namespace cascata::fotosom {
namespace {

namespace fs = std::filesystem;
using img::test::RgbaPicture;

struct BatchRun {
  int status = -1;
  std::string out, errors;
};

// Capturing has to begin before the call and end after it, since GoogleTest allows one active
// capture per stream. Fetching the text also ends the capture, so a test can call this repeatedly.
BatchRun convert(const std::vector<std::string>& pictures, const BatchOptions& options) {
  BatchRun run;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  run.status = convertPictures(pictures, options);
  run.out = ::testing::internal::GetCapturedStdout();
  run.errors = ::testing::internal::GetCapturedStderr();
  return run;
}

void writeBytes(const std::string& name, const img::test::Bytes& bytes) { testing::writeFile(name, bytes); }

// The picture of many colours as fotosom's screens take it.
void writeBmpOf(const std::string& name, const RgbaPicture& picture) {
  testing::writeBmp(name, picture.width, picture.height, [&](int x, int y) {
    const img::test::Rgba& c = picture.at(x, y);
    return testing::Rgb{c.r, c.g, c.b};
  });
}

// GoogleTest builds a new fixture for each test, so a test may change options without affecting
// the next.
class PictureBatchTest : public test_support::InTempFolder {
 protected:
  // These match the 2000 Hz, 100 ms and W that screensSound types; the byte comparison depends on
  // both staying the same.
  void SetUp() override { options.values = {2000, 100, soundfile::SoundFileKind::Wav}; }
  BatchOptions options;
};

// The screens' run of FOTO.bmp at 2000 Hz and 100 ms: its file and the seed of its offsets.
std::pair<std::string, std::uint64_t> screensSound() {
  host::HeadlessSession session(
      "key Enter\nkey Enter\ntype 2000\nkey Enter\ntype 100\nkey Enter\ntype FOTO\nkey Enter\nkey W\nkey Enter\n",
      "fotosom");
  std::uint64_t seed = 0;
  // The seed is the virtual clock's reading at the moment of a Created step; if there were
  // several, the last would win.
  session.runtime().setFileStepHook([&](rt::FileStep step, const std::string&) {
    if (step == rt::FileStep::Created) seed = static_cast<std::uint64_t>(session.clock().timeOfDayCs());
  });
  // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
  // value.
  EXPECT_EQ(session.run([](Pc& pc) { runConverter(pc); }), 0);
  std::ifstream in("FOTO.wav", std::ios::binary);
  return {{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, seed};
}

TEST_F(PictureBatchTest, ThePngOrBmpOfThePixelsTheScreensReadGivesTheirBytes) {
  const RgbaPicture picture = img::test::manyColours(96, 24);
  writeBmpOf("FOTO.bmp", picture);
  const auto [screens, seed] = screensSound();
  // More than a 44-byte WAV header, so the comparisons below can't pass on empty or soundless
  // files.
  ASSERT_GT(screens.size(), 44u);

  writeBytes("photo.png", img::test::pngFile(picture, {}));
  fs::copy_file("FOTO.bmp", "same.bmp");
  // Without the same seed the column offsets would differ, and so would the samples.
  options.seed = seed;
  const BatchRun run = convert({"photo.png", "same.bmp"}, options);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(readFile("photo.wav"), screens);
  EXPECT_EQ(readFile("same.wav"), screens);
  // 24 rows give 25 segments of 100 ms, hence 2.5 s.
  EXPECT_NE(run.out.find("photo.wav: 96 x 24 from photo.png, 2.5 s\n"), std::string::npos) << run.out;
}

// Names on the command line are the host's own (UTF-8 here): an accented one is written as
// the shell shows it, not as the code page 850 bytes the screens hold names in. A Windows
// command line comes in the ANSI code page, which the command lines do not take yet.
#ifndef _WIN32
TEST_F(PictureBatchTest, AccentedNamesOnTheCommandLineAreTheShellsNames) {
  writeBmpOf("jo\u00e3o.bmp", img::test::manyColours(96, 24));
  options.output = "a\u00e7\u00e3o.wav";
  const BatchRun run = convert({"jo\u00e3o.bmp"}, options);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(fs::exists(fs::u8path("a\u00e7\u00e3o.wav")));
  // Exactly the picture and its sound: a second file under a wrongly encoded name would make it
  // three.
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2);
  EXPECT_NE(run.out.find("a\u00e7\u00e3o.wav: 96 x 24 from jo\u00e3o.bmp"), std::string::npos) << run.out;
}
#endif

TEST_F(PictureBatchTest, APictureOutsideTheGridIsFittedOrWithNoFitRefused) {
  // Halving 320 x 100 fits the 160 pixel limit and gives 160 x 50, so 51 segments of 100 ms last
  // 5.1 s.
  writeBytes("wide.png", img::test::pngFile(img::test::smooth(320, 100), {}));
  const BatchRun fitted = convert({"wide.png"}, options);
  EXPECT_EQ(fitted.status, 0) << fitted.errors;
  EXPECT_EQ(fitted.out, "wide.wav: 160 x 50 from wide.png, 5.1 s\n");
  // Header plus 16-bit samples: 51 segments of 1100 samples at 2 bytes are 112200 bytes, 112244
  // with the header.
  EXPECT_EQ(fs::file_size("wide.wav"), 44u + 2 * 51 * 11 * 100);

  // The earlier sound must go first, or the listing at the end couldn't show that the refused run
  // wrote nothing.
  fs::remove("wide.wav");
  options.fit = false;
  const BatchRun refused = convert({"wide.png"}, options);
  EXPECT_EQ(refused.status, kRefusedStatus);
  EXPECT_EQ(refused.errors,
            "fotosom: wide.png: 320 x 100 is wider or taller than 160 pixels (without --no-fit it is scaled to fit); "
            "nothing was written\n");
  EXPECT_EQ(namesHere(), std::set<std::string>{"wide.png"});
}

// Each refusal is one line, the others are converted, and the status tells that one failed.
TEST_F(PictureBatchTest, ARefusedPictureIsOneLineAndTheBatchGoesOn) {
  const img::test::Bytes good = img::test::pngFile(img::test::manyColours(100, 30), {});
  writeBytes("a.png", good);
  writeBytes("cut.png", img::test::Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)));
  writeBytes("black.png", img::test::pngFile(img::test::RgbaPicture{80, 20, std::vector<img::test::Rgba>(1600, {0, 0, 0, 255})}, {}));
  writeBytes("c.png", good);
  fs::create_directories("out");
  options.outputDir = "out";
  const BatchRun run = convert({"a.png", "cut.png", "missing.jpg", "black.png", "c.png", "a.png"}, options);
  EXPECT_EQ(run.status, kRefusedStatus);
  // Joining through fs::path gives the separator of the platform the test runs on.
  const std::string sameSound = "fotosom: a.png: its sound would go to " + (fs::path("out") / "a.wav").string() +
                                ", as an earlier picture's does";
  for (const std::string& refusal : {std::string("fotosom: cut.png: "), std::string("fotosom: missing.jpg: "),
                                     std::string("fotosom: black.png: every pixel is black: there is nothing to hear; "
                                                 "nothing was written\n"),
                                     sameSound})
    EXPECT_NE(run.errors.find(refusal), std::string::npos) << refusal << "\n" << run.errors;
  // Six pictures, four refusals: the cut, missing and black ones and the second a.png, whose sound
  // would have the first one's name.
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 4) << run.errors;
  std::set<std::string> written;
  for (const auto& entry : fs::directory_iterator("out")) written.insert(entry.path().filename().string());
  EXPECT_EQ(written, (std::set<std::string>{"a.wav", "c.wav"})) << "nothing else, no temporary file";
}

}  // namespace
}  // namespace cascata::fotosom
