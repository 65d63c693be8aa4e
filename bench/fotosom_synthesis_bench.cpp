// Both passes of the largest conversion: a 160 x 160 picture, 2400 Hz wide, 400 ms per row,
// 708,400 samples (64.25 s of sound) per pass, with the live displays and the file written.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "fotosom/amplitude_grid.hpp"
#include "fotosom/picture_synthesizer.hpp"
#include "fotosom/worker_pool.hpp"
#include "platform/pc.hpp"
#include "soundfile/level_adjuster.hpp"
#include "soundfile/sound_file_writer.hpp"

namespace {

using namespace cascata;

constexpr double kSoundSeconds = 708400.0 / 11025.0;
constexpr double kColumnSamplesPerConversion = 2.0 * 160 * 708400;

double oneCoreSeconds = 0;

fotosom::AmplitudeGrid largestPicture() {
  fotosom::AmplitudeGrid grid;
  grid.width = 160;
  grid.height = 160;
  for (int r = 1; r <= 160; ++r)
    for (int c = 1; c <= 160; ++c) grid.set(c, r, fotosom::amplitudeOf((c * 7 + r * 13) % 256));
  return grid;
}

void convertLargestPicture(benchmark::State& state) {
  const auto workerCount = static_cast<unsigned>(state.range(0));
  const fotosom::AmplitudeGrid grid = largestPicture();
  int rowSumLimit = 0;
  for (int r = 1; r <= 160; ++r) {
    int sum = 0;
    for (int c = 1; c <= 160; ++c) sum += grid.at(c, r);
    rowSumLimit = std::max(rowSumLimit, sum);
  }
  const std::string stem =
      (std::filesystem::temp_directory_path() / ("fotosom_bench_" + std::to_string(::getpid()))).string();

  rt::Runtime runtime("fotosom", std::make_unique<rt::VirtualClock>());
  Pc pc(runtime);
  pc.graphics.open();
  fotosom::WorkerPool workers(workerCount);
  double totalSeconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    runtime.run([&] {
      fotosom::PictureSynthesizer synthesizer(runtime, pc.graphics, workers);
      synthesizer.prepare(grid, 2400, 400, rowSumLimit);
      soundfile::LevelAdjuster level;
      synthesizer.measure(level);
      soundfile::SoundFileWriter writer(runtime);
      writer.open(soundfile::SoundFileKind::Wav, stem, synthesizer.totalSamples());
      synthesizer.write(level, writer);
      writer.close();
    });
    totalSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  std::filesystem::remove(stem + ".wav");
  const double secondsPerConversion = totalSeconds / static_cast<double>(state.iterations());
  if (workerCount == 1) oneCoreSeconds = secondsPerConversion;
  state.counters["column_samples_per_s_per_core"] = kColumnSamplesPerConversion / secondsPerConversion / workerCount;
  state.counters["times_real_time"] = kSoundSeconds / secondsPerConversion;
  if (oneCoreSeconds > 0) state.counters["speed_up_over_one_core"] = oneCoreSeconds / secondsPerConversion;
}

}  // namespace

BENCHMARK(convertLargestPicture)
    ->Arg(1)
    ->Arg(2)
    ->Arg(std::max(1u, std::thread::hardware_concurrency()))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
