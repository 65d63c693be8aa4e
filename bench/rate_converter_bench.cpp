// The suite's rate conversions, a minute of sound in blocks of 4096 samples: a file written at
// every rate from politon's and fotosom's 11025 at the very high quality, and the line input of
// politon-live (11025 to 8000) and a sound device's 48000 at the high quality. Reported as times
// faster than real time, against the minute of sound.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/host/audio/rate_converter.hpp"

namespace {

using namespace cascata;

constexpr double kSoundSeconds = 60;
constexpr std::size_t kBlock = 4096;

std::vector<std::int16_t> minuteOfTones(int rateHz) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(kSoundSeconds * rateHz));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / rateHz;
    samples[i] = static_cast<std::int16_t>(8000 * std::sin(2 * std::numbers::pi * 1200 * t) +
                                           8000 * std::sin(2 * std::numbers::pi * 2300 * t));
  }
  return samples;
}

void convertMinute(benchmark::State& state, int fromHz, int toHz, host::ConversionQuality quality) {
  const std::vector<std::int16_t> input = minuteOfTones(fromHz);
  std::vector<std::int16_t> output;
  output.reserve(static_cast<std::size_t>(kSoundSeconds * toHz) + kBlock);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    host::RateConverter converter(fromHz, toHz, quality);
    output.clear();
    for (std::size_t at = 0; at < input.size(); at += kBlock)
      converter.convert(std::span(input).subspan(at, std::min(kBlock, input.size() - at)), output);
    converter.finish(output);
    benchmark::DoNotOptimize(output.data());
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                         static_cast<double>(state.iterations());
  state.counters["x_real_time"] = kSoundSeconds / seconds;
}

void fileAtRate(benchmark::State& state) {
  convertMinute(state, 11025, static_cast<int>(state.range(0)), host::ConversionQuality::VeryHigh);
}
BENCHMARK(fileAtRate)->Arg(8000)->Arg(12000)->Arg(22050)->Arg(44100)->Arg(48000)->ArgName("rate")
    ->Unit(benchmark::kMillisecond)->UseRealTime();

void lineInputTo8000(benchmark::State& state) { convertMinute(state, 11025, 8000, host::ConversionQuality::High); }
BENCHMARK(lineInputTo8000)->Unit(benchmark::kMillisecond)->UseRealTime();

void deviceFrom48000(benchmark::State& state) { convertMinute(state, 48000, 8000, host::ConversionQuality::High); }
BENCHMARK(deviceFrom48000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
