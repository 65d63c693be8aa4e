// fotosom's command line on a batch: 200 PNG pictures of 160 x 160 in one call, on every
// processor, each to its own WAV file. The figures: times real time (seconds of sound made per
// second of wall time) and the peak resident memory of the process, which must not grow with
// the batch. tools/bench-process.sh times the same pictures one process each beside it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "fotosom/picture_batch.hpp"
#include "platform/images/tests/picture_files.hpp"

namespace {

namespace fs = std::filesystem;
using namespace cascata;

constexpr int kPictures = 200;
constexpr int kSide = 160;
constexpr int kRowMs = 100;

// Greys that change along both axes and from picture to picture, so every column sounds.
std::vector<std::string> writePictures(const fs::path& folder) {
  std::vector<std::string> names;
  for (int i = 0; i < kPictures; ++i) {
    img::test::RgbaPicture picture{kSide, kSide, {}};
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const auto v = static_cast<std::uint8_t>((x * 3 + y * 5 + i * 7) % 256);
        picture.pixels.push_back({v, static_cast<std::uint8_t>(255 - v), v, 255});
      }
    const img::test::Bytes bytes = img::test::pngFile(picture, {});
    names.push_back((folder / ("picture" + std::to_string(i) + ".png")).string());
    std::ofstream(names.back(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  return names;
}

void BM_FotosomBatchOfPngs(benchmark::State& state) {
  const fs::path folder = fs::temp_directory_path() / "cascata-fotosom-batch-bench";
  fs::remove_all(folder);
  fs::create_directories(folder / "out");
  const std::vector<std::string> pictures = writePictures(folder);
  fotosom::BatchOptions options;
  options.values = {2000, kRowMs, soundfile::SoundFileKind::Wav};
  options.outputDir = (folder / "out").string();
  options.quiet = true;
  const double soundSeconds = kPictures * (kSide + 1) * 11.0 * kRowMs / soundfile::kSampleRateHz;

  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state)
    if (fotosom::convertPictures(pictures, options) != 0) state.SkipWithError("a picture was not converted");
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / static_cast<double>(state.iterations());
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["x_real_time"] = soundSeconds / seconds;
  state.counters["pictures_per_s"] = kPictures / seconds;
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  fs::remove_all(folder);
}
BENCHMARK(BM_FotosomBatchOfPngs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
