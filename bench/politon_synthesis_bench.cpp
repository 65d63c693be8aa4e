// The largest sound politon makes: three lines of ten characters, 63 rows, 252,000 samples
// (22.9 s of sound), with the peak trace drawn, into extended memory and a WAV file. The
// figures are medians over repetitions, on one core, two and all (as many workers as the
// program takes when every core is free).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "bench/real_time_figures.hpp"
#include "platform/pc.hpp"
#include "platform/runtime/worker_pool.hpp"
#include "politon/peak_trace.hpp"
#include "politon/sound_size.hpp"
#include "politon/sound_store.hpp"
#include "politon/text_layout.hpp"
#include "politon/tone_synthesizer.hpp"
#include "soundfile/sound_file_writer.hpp"

namespace {

using namespace cascata;
using namespace cascata::politon;

constexpr double kSoundSeconds = soundSamples(kMaxRows) / 11025.0;

bench::RealTimeFigures typicalFigures(kSoundSeconds);
bench::RealTimeFigures densestFigures(kSoundSeconds);
bench::RealTimeFigures densestPlaybackFigures(kSoundSeconds);

enum class Output { File, Playback };

void synthesizeLargestSound(benchmark::State& state, bench::RealTimeFigures& figures, const TextLines& lines,
                            Output output = Output::File) {
  const std::string stem = (std::filesystem::temp_directory_path() / ("politon_bench_" + std::to_string(::getpid()))).string();
  rt::Runtime runtime("politon", std::make_unique<rt::VirtualClock>());
  Pc pc(runtime);
  pc.graphics.open();
  const ToneTables tables = makeToneTables();
  ToneMatrix matrix;
  const std::int32_t rows = layOutToneText(pc.graphics, lines, matrix);
  if (rows != kMaxRows) state.SkipWithError("the text does not take 63 rows");
  sounddrv::XmsStore xms(pc.machine);
  sounddrv::XmsBlock sound(xms);
  const machine::FarPointer blockBuffer = pc.machine.reserveGlobal(kBlockBytes);
  if (!sound.allocate(storeSizeKb(rows))) state.SkipWithError("no extended memory");
  // All cores: as many workers as the program takes.
  rt::WorkerPool workers(state.range(0) == 0 ? synthesisWorkers() : static_cast<unsigned>(state.range(0)));

  figures.run(state, workers, [&] {
    runtime.run([&] {
      soundfile::SoundFileWriter file(runtime);
      if (output == Output::File)
        file.open(soundfile::SoundFileKind::Wav, stem, static_cast<std::uint32_t>(soundSamples(rows)));
      PeakTrace trace(pc.graphics);
      trace.drawFrame(soundBytes(rows));
      SoundStore store(pc.machine, xms, blockBuffer, sound, output == Output::File ? &file : nullptr);
      BlockBuffer buffer(store);
      synthesizeTones(matrix, tables, rows, buffer, trace, workers);
      store.finish();
    });
  });
  std::filesystem::remove(stem + ".wav");
}

void typicalText(benchmark::State& state) {
  synthesizeLargestSound(state, typicalFigures, {"CQ CQ CQ D", "E PX0AAA K", "73 E BONS!"});
}
// Wide letters light the most pixels per row, the most sines per sample.
void densestText(benchmark::State& state) {
  synthesizeLargestSound(state, densestFigures, {"MMMMMMMMMM", "WWWWWWWWWW", "##########"});
}

// For playing straight through the sound card: no file, whose writing (and the wait for the
// disk at its end) is most of the time above on a busy machine.
void densestTextForPlayback(benchmark::State& state) {
  synthesizeLargestSound(state, densestPlaybackFigures, {"MMMMMMMMMM", "WWWWWWWWWW", "##########"}, Output::Playback);
}

BENCHMARK(typicalText)->Apply(bench::oneTwoAndAllCores);
BENCHMARK(densestText)->Apply(bench::oneTwoAndAllCores);
BENCHMARK(densestTextForPlayback)->Apply(bench::oneTwoAndAllCores);

}  // namespace

BENCHMARK_MAIN();
