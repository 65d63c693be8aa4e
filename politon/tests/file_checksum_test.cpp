/*
 * Synthesizes three texts with each kernel this processor runs and two worker settings, and
 * compares the checksums of the WAV file and of the screen's pixels with fixed numbers. One pair
 * of numbers serves all combinations for a text, so neither kernel nor worker setting may move a
 * byte. Each pass has its own machine; TEXT.wav alone is left over, and the next pass writes it
 * anew.
 */
#include <gtest/gtest.h>

#include "platform/runtime/worker_pool.hpp"
#include "politon/peak_trace.hpp"
#include "politon/sound_size.hpp"
#include "politon/sound_store.hpp"
#include "politon/tests/politon_fixture.hpp"
#include "politon/tone_synthesizer.hpp"
#include "soundfile/sound_file_format.hpp"
#include "soundfile/sound_file_writer.hpp"
#include "tests/support/checksum.hpp"
#include "tests/support/temp_folder.hpp"

namespace cascata::politon {
namespace {

using test_support::checksum;

class FileChecksumTest : public test_support::InTempFolder {};

// Checksums of the files and the trace that the code made before its synthesis was sped up:
// a sample that moves by one step changes them.
TEST_F(FileChecksumTest, SoundsGiveTheFilesAndTracesTheyAlwaysGave) {
  struct Case {
    TextLines lines;
    std::uint64_t file, screen;
  };
  const Case cases[] = {
      {{"CQ CQ CQ D", "E PX0AAA K", "73 E BONS!"}, 7789958681083800243u, 14818871391544718048u},
      {{"MMMMMMMMMM", "WWWWWWWWWW", "##########"}, 2874203866097399568u, 9106915662138694857u},
      {{"i", "", ""}, 16720058703125311077u, 13466780458104245395u},
  };
  for (ToneKernel kernel : kernelsOfThisProcessor())
  for (unsigned workerCount : {1u, 0u})
  for (const Case& c : cases) {
    testing::Drawing drawing;
    Pc& pc = drawing.pc;
    ToneMatrix matrix;
    const std::int32_t rows = layOutToneText(pc.graphics, c.lines, matrix);
    sounddrv::XmsStore xms(pc.machine);
    sounddrv::XmsBlock sound(xms);
    // Room for the padded sound and the block of zeros finish adds: 18 rows make 72000 samples,
    // 72000 / 4096 + 2 = 19 blocks of 8 KB, so 152 KB.
    ASSERT_TRUE(sound.allocate(storeSizeKb(rows)));
    const machine::FarPointer stagingBuffer = pc.machine.reserveGlobal(kBlockBytes);
    drawing.runtime.run([&] {
      soundfile::SoundFileWriter file(drawing.runtime);
      // The count given here leaves the padding out.
      file.open(soundfile::SoundFileKind::Wav, "TEXT", static_cast<std::uint32_t>(soundSamples(rows)));
      PeakTrace trace(pc.graphics);
      trace.drawFrame(soundBytes(rows));
      SoundStore store(pc.machine, xms, stagingBuffer, sound, &file);
      BlockBuffer buffer(store);
      rt::WorkerPool workers(workerCount);
      synthesizeTones(matrix, makeToneTables(), rows, buffer, trace, workers, kernel);
      // Closes the file, so it must come before TEXT.wav is read for its checksum below.
      store.finish();
    });
    EXPECT_EQ(checksum(readFile("TEXT.wav")), c.file) << c.lines[0] << ", workers " << workerCount << ", kernel "
                                                   << static_cast<int>(kernel);
    EXPECT_EQ(checksum(pc.screen.pixels()), c.screen) << c.lines[0] << ", workers " << workerCount << ", kernel "
                                                      << static_cast<int>(kernel);
  }
}

}  // namespace
}  // namespace cascata::politon
