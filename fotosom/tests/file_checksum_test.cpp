#include <gtest/gtest.h>

#include "fotosom/picture_synthesizer.hpp"
#include "soundfile/level_adjuster.hpp"
#include "soundfile/sound_file_format.hpp"
#include "soundfile/sound_file_writer.hpp"
#include "synthesis_fixture.hpp"
#include "tests/support/checksum.hpp"
#include "tests/support/temp_folder.hpp"

namespace cascata::fotosom {
namespace {

using test_support::checksum;

// Checksums of files and screens that the code made before its synthesis was sped up: any
// change of a sample, a bar or a spectrum pixel changes them. The column offsets are seeded
// from the virtual clock, so every run of a case draws the same ones.
struct Case {
  int width, height, spectralWidthHz, pixelMs;
  soundfile::SoundFileKind kind;
  std::uint64_t file, screen;
};

// Every level from black to white somewhere, dark rows and rows that change abruptly.
int mottled(int c, int r) { return amplitudeOf((c * c * 7 + r * 131 + c * r * 3) % 256 * ((r % 9) != 4)); }

class FileChecksumTest : public test_support::InTempFolder {};

TEST_F(FileChecksumTest, ConversionsGiveTheFilesAndScreensTheyAlwaysGave) {
  const Case cases[] = {
      {83, 21, 2400, 50, soundfile::SoundFileKind::Wav, 9597249057213602269u, 4401620931424308719u},
      {160, 20, 2400, 400, soundfile::SoundFileKind::Mmv, 6886914002735771625u, 15198187319099839103u},
      {117, 33, 999, 123, soundfile::SoundFileKind::Wav, 12493077180707032092u, 6979678290421385405u},
  };
  for (SumKernel kernel : RawSignal::kernelsOfThisProcessor())
  for (const Case& c : cases) {
    const AmplitudeGrid grid = testing::makeGrid(c.width, c.height, mottled);
    testing::SynthesisBench bench;
    bench.runtime.run([&] {
      PictureSynthesizer synthesizer(bench.runtime, bench.pc.graphics, bench.workers, kernel);
      synthesizer.prepare(grid, c.spectralWidthHz, c.pixelMs, testing::largestRowSum(grid));
      ASSERT_EQ(synthesizer.kernel(), kernel);
      soundfile::LevelAdjuster level;
      synthesizer.measure(level);
      soundfile::SoundFileWriter writer(bench.runtime);
      writer.open(c.kind, "PICTURE", synthesizer.totalSamples());
      synthesizer.write(level, writer);
      writer.close();
    });
    EXPECT_EQ(checksum(readFile(soundfile::soundFileName(c.kind, "PICTURE"))), c.file) << c.width << " x " << c.height << ", kernel " << static_cast<int>(kernel);
    EXPECT_EQ(checksum(bench.pc.screen.pixels()), c.screen) << c.width << " x " << c.height << ", kernel " << static_cast<int>(kernel);
  }
}

}  // namespace
}  // namespace cascata::fotosom
