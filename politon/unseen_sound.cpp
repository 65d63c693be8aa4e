/*
 * Draws the text on its own screen, reads it back as a tone matrix and turns that into a sound
 * file. Samples pass from the synthesizer to the block buffer, through the sink and into the file
 * writer.
 */
#include "politon/unseen_sound.hpp"

#include "platform/graphics/graphics.hpp"
#include "platform/graphics/screen.hpp"
#include "platform/runtime/worker_pool.hpp"
#include "politon/block_buffer.hpp"
#include "politon/peak_trace.hpp"
#include "politon/sound_size.hpp"
#include "politon/tone_synthesizer.hpp"
#include "politon/tone_tables.hpp"
#include "soundfile/sound_file_writer.hpp"

namespace cascata::politon {

namespace {
// Every block to the file alone: without playback the sound needs no extended memory.
class FileSink final : public BlockSink {
 public:
  explicit FileSink(soundfile::SoundFileWriter& file) : file_(file) {}
  void emit(Block block) override { file_.writeSamples(block); }

 private:
  // Borrowed, so the writer must outlive the sink; writeTextSound declares the file first, which
  // destroys it after the sink.
  soundfile::SoundFileWriter& file_;
};
}  // namespace

std::int32_t writeTextSound(rt::Runtime& runtime, const TextLines& lines, soundfile::SoundFileKind kind,
                            std::string_view stem, std::uint32_t rateHz) {
  const ToneTables tables = makeToneTables();
  gfx::Screen screen;
  gfx::Graphics graphics(screen, runtime);
  graphics.open();
  ToneMatrix matrix;
  // The row count fixes the file's length, the trace's frame and the synthesis, so the layout has
  // to come before all three.
  const std::int32_t rows = layOutToneText(graphics, lines, matrix);

  soundfile::SoundFileWriter file(runtime);
  file.open(kind, stem, static_cast<std::uint32_t>(soundSamples(rows)), rateHz);
  PeakTrace trace(graphics);
  trace.drawFrame(soundBytes(rows));
  FileSink sink(file);
  BlockBuffer buffer(sink);
  rt::WorkerPool workers(synthesisWorkers());
  synthesizeTones(matrix, tables, rows, buffer, trace, workers);
  file.close();
  return rows;
}

}  // namespace cascata::politon
