// The station tool's looks at a sound file of 64 s, from the file on disk: its waterfall as a
// PNG and its signal report, on one core, at the suite's rate and at a sound card's 48000.
// Reported as times faster than real time, against the 64 s of sound.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "preview/preview_file.hpp"
#include "preview/signal_report.hpp"

namespace {

using namespace cascata;
namespace fs = std::filesystem;

constexpr double kSoundSeconds = 64;

// Rows of politon-like text: each 0.36 s a few of 88 tone columns lit, over a little noise.
fs::path writeSoundFile(int rateHz) {
  const fs::path path = fs::temp_directory_path() / ("cascata-preview-bench-" + std::to_string(rateHz) + ".wav");
  const auto count = static_cast<std::size_t>(kSoundSeconds * rateHz);
  // The fixed seed makes a repeated run at the same rate get the same sound, so its timings can be
  // compared.
  std::mt19937 random(1);
  std::normal_distribution<double> noise(0, 30);
  std::bernoulli_distribution lit(0.1);
  std::vector<std::int16_t> samples(count);
  // Rounded down to whole samples: 0.3628 * 11025 = 3999.87 gives rows of 3999 samples, and 48000
  // gives 17414.
  const auto rowSamples = static_cast<std::size_t>(0.3628 * rateHz);
  std::vector<double> tones;
  for (std::size_t i = 0; i < count; ++i) {
    // True at i = 0 as well, so the first row has its tones chosen before any sample is summed.
    if (i % rowSamples == 0) {
      tones.clear();
      // The columns spread evenly from 1000 Hz at c = 0 to 2400 Hz at c = 87; with a chance of 0.1
      // each, about nine are lit in a row.
      for (int c = 0; c < 88; ++c)
        if (lit(random)) tones.push_back(1000 + c * 1400.0 / 87);
    }
    double value = noise(random);
    for (double hz : tones) value += 1000 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rateHz);
    // Tones of amplitude 1000 add up, so a row with more than 32 of them could pass the 16-bit
    // range, and converting such a double to int16_t is undefined; hence the clamp before the
    // cast.
    samples[i] = static_cast<std::int16_t>(std::clamp(value, -32768.0, 32767.0));
  }
  std::string bytes = "RIFF";
  // Appends the low size bytes of value, lowest first, as WAV wants them whatever the byte order
  // of the host.
  auto put = [&](std::uint32_t value, int size) {
    for (int b = 0; b < size; ++b) bytes += static_cast<char>((value >> (8 * b)) & 0xFF);
  };
  const auto dataBytes = static_cast<std::uint32_t>(2 * count);
  // The RIFF size leaves out its own eight bytes of tag and size: 44 bytes of header less 8 is 36,
  // plus the samples.
  put(36 + dataBytes, 4);
  bytes += "WAVEfmt ";
  // The chunk's length of 16, then two 16-bit fields packed in one word: format 1 (PCM) in the low
  // half and one channel in the high half.
  for (std::uint32_t v : {16u, 1u | (1u << 16)}) put(v, 4);
  put(static_cast<std::uint32_t>(rateHz), 4);
  put(static_cast<std::uint32_t>(2 * rateHz), 4);
  put(2u | (16u << 16), 4);
  bytes += "data";
  put(dataBytes, 4);
  for (std::int16_t s : samples) put(static_cast<std::uint16_t>(s), 2);
  // The temporary stream closes at the end of this statement, so the bytes are flushed before the
  // path is handed back.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

template <typename Work>
void timeAgainstSound(benchmark::State& state, const Work& work) {
  // The clock starts after the caller has written its sound file, so making the sound stays out of
  // the figure. A pass of 0.5 s gives 64 / 0.5 = 128.
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) work();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                         static_cast<double>(state.iterations());
  state.counters["x_real_time"] = kSoundSeconds / seconds;
}

void previewToPng(benchmark::State& state) {
  const fs::path sound = writeSoundFile(static_cast<int>(state.range(0)));
  const fs::path picture = fs::temp_directory_path() / "cascata-preview-bench.png";
  timeAgainstSound(state, [&] {
    std::string error;
    if (!preview::writePreview(sound, picture, preview::PreviewOptions{}, error)) state.SkipWithError(error.c_str());
  });
  fs::remove(sound);
  fs::remove(picture);
}
BENCHMARK(previewToPng)->Arg(11025)->Arg(48000)->ArgName("rate")->Unit(benchmark::kMillisecond)->UseRealTime();

void report(benchmark::State& state) {
  const fs::path sound = writeSoundFile(static_cast<int>(state.range(0)));
  // Reading is part of the timed work, and each pass starts from an empty Sound.
  timeAgainstSound(state, [&] {
    preview::Sound read;
    std::string error;
    if (!preview::readSound(sound, read, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(preview::reportSignal(read, {}));
  });
  fs::remove(sound);
}
BENCHMARK(report)->Arg(11025)->Arg(48000)->ArgName("rate")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
