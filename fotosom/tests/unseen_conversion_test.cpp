/*
 * Makes the same picture into a sound file twice and compares the bytes. One run types the answers
 * into the converter's screens in a headless session; the other hands a grid built from the same
 * pixel formula straight to writePictureSound. The seed noted during the first run goes into the
 * second, so the screens have to run first. A last test gives a grid with no cell set.
 */
#include "fotosom/unseen_conversion.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "bmp_fixture.hpp"
#include "fotosom/converter.hpp"
#include "platform/host/headless/headless_session.hpp"
#include "platform/runtime/worker_pool.hpp"
#include "tests/support/temp_folder.hpp"

namespace cascata::fotosom {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector and no error, so callers have to check for
// emptiness themselves.
std::vector<std::uint8_t> readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The casts keep the low eight bits: at (99, 29) the first value is 780, stored as 12. The last
// one changes between 10 and 240 in cells 9 wide and 4 high.
Rgb blotches(int x, int y) {
  return {static_cast<std::uint8_t>(x * 7 + y * 3), static_cast<std::uint8_t>((x * y) % 256),
          static_cast<std::uint8_t>((x / 9 + y / 4) % 2 ? 240 : 10)};
}

// The grid the screens read from the picture of blotches.
AmplitudeGrid blotchGrid(int width, int height) {
  AmplitudeGrid grid;
  grid.width = width;
  grid.height = height;
  for (int r = 1; r <= height; ++r)
    for (int c = 1; c <= width; ++c) {
      // Grid columns and rows count from 1, and rows run against y: with height 30, row 1 reads y
      // = 29 and row 30 reads y = 0.
      const Rgb rgb = blotches(c - 1, height - r);
      grid.set(c, r, amplitudeOf(greyLevel(rgb.blue, rgb.green, rgb.red)));
    }
  return grid;
}

// The screens' run of the picture: the file it wrote, and the time of day its offsets were
// drawn from (nothing waits between the choice of the file's kind and its creation).
struct ScreenRun {
  std::vector<std::uint8_t> bytes;
  std::uint64_t seed = 0;
};

ScreenRun convertOnTheScreens(const std::string& widthHz, const std::string& pixelMs, char kind) {
  host::HeadlessSession session("key Enter\nkey Enter\ntype " + widthHz + "\nkey Enter\ntype " + pixelMs +
                                    "\nkey Enter\ntype FOTO\nkey Enter\nkey " + kind + "\nkey Enter\n",
                                "fotosom");
  ScreenRun run;
  session.runtime().setFileStepHook([&](rt::FileStep step, const std::string&) {
    if (step == rt::FileStep::Created) run.seed = static_cast<std::uint64_t>(session.clock().timeOfDayCs());
  });
  // EXPECT and not ASSERT, since gtest's fatal macros need a function that returns void.
  EXPECT_EQ(session.run([](Pc& pc) { runConverter(pc); }), 0);
  run.bytes = readAll(kind == 'W' ? "FOTO.wav" : "FOTO.mmv");
  return run;
}

class UnseenConversionTest : public test_support::InTempFolder {};

TEST_F(UnseenConversionTest, GivesTheBytesOfTheScreensForTheSameValuesAndSeed) {
  struct Case {
    int width, height;
    const char* widthText;
    int widthHz, pixelMs;
    char key;
    soundfile::SoundFileKind kind;
  };
  const Case cases[] = {
      {100, 30, "0800", 800, 200, 'W', soundfile::SoundFileKind::Wav},
      {83, 21, "2400", 2400, 50, 'M', soundfile::SoundFileKind::Mmv},
  };
  for (const Case& c : cases) {
    writeBmp("FOTO.bmp", c.width, c.height, blotches);
    const ScreenRun screens = convertOnTheScreens(c.widthText, std::to_string(c.pixelMs), c.key);
    // Without this stop, two missing files would both read as empty and compare equal.
    ASSERT_FALSE(screens.bytes.empty());

    rt::Runtime runtime("fotosom", std::make_unique<rt::VirtualClock>());
    rt::WorkerPool workers(1);
    bool written = false;
    EXPECT_EQ(runtime.run([&] {
      // The stem differs from FOTO, so this run cannot overwrite the screens' file.
      written = writePictureSound(runtime, workers, blotchGrid(c.width, c.height), {c.widthHz, c.pixelMs, c.kind},
                                  screens.seed, "unseen");
    }),
              0);
    EXPECT_TRUE(written);
    EXPECT_EQ(readAll(soundfile::soundFileName(c.kind, "unseen")), screens.bytes) << c.width << " x " << c.height;
  }
}

TEST_F(UnseenConversionTest, AnAllBlackPictureWritesNothing) {
  rt::Runtime runtime("fotosom", std::make_unique<rt::VirtualClock>());
  rt::WorkerPool workers(1);
  AmplitudeGrid grid;
  grid.width = 80;
  grid.height = 20;
  // Starts as true, so that the false expected below can only come from the call.
  bool written = true;
  runtime.run([&] { written = writePictureSound(runtime, workers, grid, {1000, 100}, 1, "black"); });
  EXPECT_FALSE(written);
  EXPECT_TRUE(fs::is_empty("."));
}

}  // namespace
}  // namespace cascata::fotosom
