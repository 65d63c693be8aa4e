/*
 * Synthesizes the grid's sound in two passes: measure goes through it with the level adjuster,
 * then write uses that same adjuster to fill the file. prepare comes before both, and before
 * totalSamples is asked for the file's length.
 */
#include "fotosom/unseen_conversion.hpp"

#include "fotosom/picture_synthesizer.hpp"
#include "platform/graphics/graphics.hpp"
#include "platform/graphics/screen.hpp"
#include "soundfile/level_adjuster.hpp"
#include "soundfile/sound_file_writer.hpp"

namespace cascata::fotosom {

bool writePictureSound(rt::Runtime& runtime, rt::WorkerPool& workers, const AmplitudeGrid& grid,
                       const SoundValues& values, std::uint64_t seed, std::string_view stem) {
  const int rowSumLimit = largestRowSum(grid);
  // Leaves before the writer exists, so no file is begun for a silent grid.
  if (rowSumLimit == 0) return false;
  gfx::Screen screen;
  gfx::Graphics graphics(screen, runtime);
  graphics.open();

  PictureSynthesizer synthesizer(runtime, graphics, workers);
  synthesizer.prepare(grid, values.spectralWidthHz, values.pixelMs, rowSumLimit, seed);
  soundfile::LevelAdjuster level;
  synthesizer.measure(level);
  soundfile::SoundFileWriter writer(runtime);
  writer.open(values.kind, stem, synthesizer.totalSamples(), values.rateHz);
  synthesizer.write(level, writer);
  writer.close();
  return true;
}

}  // namespace cascata::fotosom
