// Both passes of the largest conversion: a 160 x 160 picture, 2400 Hz wide, 400 ms per row,
// 708,400 samples (64.25 s of sound), with the live displays and the file written. The
// figures are medians over repetitions, on one core, two and all. Beside it, the sums alone for
// four rows of that picture, on one core, with each kernel this processor runs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "bench/real_time_figures.hpp"
#include "fotosom/amplitude_grid.hpp"
#include "fotosom/picture_synthesizer.hpp"
#include "fotosom/raw_signal.hpp"
#include "fotosom/synthesis_plan.hpp"
#include "platform/pc.hpp"
#include "platform/runtime/worker_pool.hpp"
#include "soundfile/level_adjuster.hpp"
#include "soundfile/sound_file_writer.hpp"

namespace {

using namespace cascata;

constexpr double kSoundSeconds = 708400.0 / 11025.0;
// Pass 1 sums them; pass 2 scales what pass 1 kept.
constexpr double kColumnSamplesPerConversion = 160.0 * 708400;

bench::RealTimeFigures figures(kSoundSeconds);

fotosom::AmplitudeGrid largestPicture() {
  fotosom::AmplitudeGrid grid;
  grid.width = 160;
  grid.height = 160;
  for (int r = 1; r <= 160; ++r)
    for (int c = 1; c <= 160; ++c) grid.set(c, r, fotosom::amplitudeOf((c * 7 + r * 13) % 256));
  return grid;
}

void convertLargestPicture(benchmark::State& state) {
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
  rt::WorkerPool workers(static_cast<unsigned>(state.range(0)));
  figures.run(state, workers, [&] {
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
  });
  std::filesystem::remove(stem + ".wav");
  state.counters["column_samples_per_s_per_core"] =
      kColumnSamplesPerConversion * state.counters["x_real_time"] / kSoundSeconds / workers.size();
}

// Processor time of the one thread: the figure a busy machine disturbs least.
void sumLargestPicture(benchmark::State& state) {
  const auto kernel = static_cast<fotosom::SumKernel>(state.range(0));
  const fotosom::AmplitudeGrid grid = largestPicture();
  const fotosom::SynthesisPlan plan = fotosom::makeSynthesisPlan(160, 160, 2400, 400);
  const fotosom::SynthesisTables tables = fotosom::makeSynthesisTables(plan, std::vector<double>(160, 0.5));
  const fotosom::RawSignal signal(plan, tables, grid, kernel);
  if (signal.kernel() != kernel) {
    state.SkipWithError("this processor does not run the kernel");
    return;
  }
  // The plain kernel would take seconds over the whole picture.
  constexpr std::uint32_t kFirstSample = 72 * 4400;
  std::vector<std::int32_t> raw(4 * 4400);
  for (auto _ : state) {
    signal.compute(kFirstSample, raw);
    benchmark::DoNotOptimize(raw.data());
  }
  state.SetLabel(kernel == fotosom::SumKernel::Plain ? "plain" : "AVX2");
  const double samples = static_cast<double>(raw.size());
  state.counters["x_real_time"] = benchmark::Counter(samples / 11025.0, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["column_samples_per_s"] =
      benchmark::Counter(160.0 * samples, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(convertLargestPicture)->Apply(bench::oneTwoAndAllCores);
BENCHMARK(sumLargestPicture)
    ->Arg(static_cast<int>(fotosom::SumKernel::Plain))
    ->Arg(static_cast<int>(fotosom::SumKernel::Avx2))
    ->ArgName("kernel")
    ->Repetitions(bench::kRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
