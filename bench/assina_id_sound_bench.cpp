// The ID sound of a bold 8-character call sign as the program draws it, synthesised into
// memory and written as "assinat.mmv"; reported against the length of the sound.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "assina/id_picture.hpp"
#include "assina/id_sound.hpp"
#include "platform/pc.hpp"

namespace {

using namespace cascata;

// Draws the call sign on the program's own graphics and reads it back, so the benchmarks work on
// the picture the program would make. The graphics must be open before the drawing.
assina::IdPicture callSignPicture() {
  rt::Runtime runtime("assina", std::make_unique<rt::VirtualClock>());
  Pc pc(runtime);
  pc.graphics.open();
  assina::drawBoldCallSign(pc.graphics, "PP5MWM/M");
  return assina::readIdPicture(pc.graphics);
}

// Reports seconds of sound made per second of work: 110,250 samples are 10 s at 11025 Hz, so 10 ms
// per iteration reads as 1000. Neither benchmark asks for real time, so the rate is taken against
// processor time.
void reportAgainstSound(benchmark::State& state, std::uint32_t samples) {
  state.counters["sound_s_per_s"] =
      benchmark::Counter(samples / 11025.0, benchmark::Counter::kIsIterationInvariantRate);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * samples);
}

// The picture and the sine table are made before the loop and stay out of the timing. Summing the
// samples gives each block a use, and DoNotOptimize keeps the compiler from dropping the work.
void synthesiseIntoMemory(benchmark::State& state) {
  const assina::IdPicture picture = callSignPicture();
  const assina::SineTable sine = assina::makeSineTable();
  std::int64_t sum = 0;
  for (auto _ : state) {
    assina::synthesiseIdSound(picture, 16384, sine, [&](std::span<const std::int16_t> block) {
      for (std::int16_t sample : block) sum += sample;
    });
    benchmark::DoNotOptimize(sum);
  }
  reportAgainstSound(state, assina::idSampleCount(picture));
}
BENCHMARK(synthesiseIntoMemory)->Unit(benchmark::kMillisecond);

// Uses the same picture and level as the benchmark in memory, so the difference between the two is
// the cost of the file.
void writeIdSoundFile(benchmark::State& state) {
  const assina::IdPicture picture = callSignPicture();
  const assina::SineTable sine = assina::makeSineTable();
  // The process id keeps two benchmark runs at the same time out of each other's folder.
  const auto folder = std::filesystem::temp_directory_path() / ("assina_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  rt::Runtime runtime("assina", std::make_unique<rt::VirtualClock>());
  for (auto _ : state) runtime.run([&] { assina::writeIdSoundFile(runtime, picture, 16384, sine); });
  // The sound was written to the current folder, so go back before deleting it.
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
  reportAgainstSound(state, assina::idSampleCount(picture));
}
BENCHMARK(writeIdSoundFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
