/*
 * Turns a canvas into its sound file and, if asked, a picture file. The canvas is gone through
 * twice: once to measure the scale, then to write the samples row by row. Every file is finished
 * before all are put in place in a single step.
 */
#include "riscotom/unseen_save.hpp"

#include <vector>

#include "platform/graphics/graphics.hpp"
#include "platform/graphics/screen.hpp"
#include "platform/runtime/file.hpp"
#include "platform/runtime/runtime.hpp"
#include "riscotom/canvas_bitmap.hpp"
#include "riscotom/canvas_sound.hpp"
#include "soundfile/sound_file_format.hpp"

namespace cascata::riscotom {

namespace {
// Callers go on without a test of their own, relying on fatalIo to end the run.
void check(rt::Runtime& runtime, const rt::File& file, rt::IoResult result) {
  if (result != rt::IoResult::Ok) runtime.fatalIo(file.name(), result, file.lastErrno());
}
}  // namespace

bool writeDrawingFiles(rt::Runtime& runtime, const ToneTables& tables, const Canvas& canvas,
                       const std::string& soundName, const std::optional<std::string>& pictureName) {
  // The highest used row sets the length of the sound; 0 means that no cell is set.
  const int highestRow = highestUsedRow(canvas);
  if (highestRow == 0) return false;
  gfx::Screen screen;
  gfx::Graphics graphics(screen, runtime);
  graphics.open();
  const double scale = measureCanvasSound(graphics, runtime, tables, canvas, highestRow);

  rt::File sound(runtime, soundName, 1);
  check(runtime, sound, sound.tryCreate());
  // The header states the sample count before any sample exists, so the rows written below must
  // add up to kRowSamples * highestRow.
  const std::vector<std::uint8_t> header =
      soundfile::soundFileHeader(soundfile::SoundFileKind::Mmv, static_cast<std::uint32_t>(kRowSamples * highestRow));
  check(runtime, sound, sound.tryWrite(header.data(), header.size()));
  // One buffer serves every row and is written whole, so each call must bring exactly kRowSamples
  // samples.
  std::vector<std::uint8_t> rowBytes(2 * kRowSamples);
  writeCanvasSound(graphics, runtime, tables, canvas, highestRow, scale, [&](std::span<const std::int16_t> samples) {
    for (std::size_t i = 0; i < samples.size(); ++i) {
      // Low byte first: -2, which is FFFEh, is stored as FEh, FFh.
      rowBytes[2 * i] = static_cast<std::uint8_t>(samples[i] & 0xFF);
      rowBytes[2 * i + 1] = static_cast<std::uint8_t>((samples[i] >> 8) & 0xFF);
    }
    check(runtime, sound, sound.tryWrite(rowBytes.data(), rowBytes.size()));
    return true;
  });
  check(runtime, sound, sound.tryFinish());

  std::optional<rt::File> picture;
  if (pictureName) {
    picture.emplace(runtime, *pictureName, 1);
    const BitmapBytes bytes = encodeCanvasBitmap(canvas);
    check(runtime, *picture, picture->tryCreate());
    check(runtime, *picture, picture->tryWrite(bytes.data(), bytes.size()));
    check(runtime, *picture, picture->tryFinish());
  }
  std::vector<rt::File*> files = {&sound};
  if (picture) files.push_back(&*picture);
  const rt::PlacementOutcome placed = rt::File::tryPutInPlaceTogether(files);
  // failedFile is an index into files: 0 is the sound, 1 the picture.
  if (placed.code != rt::IoResult::Ok)
    runtime.fatalIo(files[placed.failedFile]->name(), placed.code, placed.osErrno,
                    placed.oldFilesKept ? "the old files are left as they were" : "");
  return true;
}

}  // namespace cascata::riscotom
