// What SDL's audio thread does for one device buffer of 256 samples while the card keeps the
// lead: the device's pull from the playback queue and the card's block behind it, or the
// capture device's delivery and the card's block taken from it. It runs with the queues' lock
// held, which the card's thread waits for; reported in parts per million of the 32 ms the
// buffer lasts at 8000 samples per second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "platform/host/audio/sound_queues.hpp"

namespace {

using namespace cascata;

constexpr std::size_t kBlock = 256;
constexpr double kBufferSeconds = 256.0 / 8000.0;

void reportShareOfBuffer(benchmark::State& state, std::chrono::steady_clock::time_point start) {
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["ppm_of_32ms"] = seconds / static_cast<double>(state.iterations()) / kBufferSeconds * 1e6;
}

void playbackBufferTurn(benchmark::State& state) {
  host::PlaybackQueue queue;
  std::vector<std::int16_t> block(kBlock, 1000), device(kBlock);
  queue.startTransfer(kBlock);
  while (queue.wantsBlock(kBlock)) queue.push(block);
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    queue.pull(device, 0);
    if (queue.wantsBlock(kBlock)) queue.push(block);
    benchmark::DoNotOptimize(device.data());
  }
  reportShareOfBuffer(state, start);
  if (queue.stalls().count > 0) state.SkipWithError("the queue ran dry");
}
BENCHMARK(playbackBufferTurn);

void captureBufferTurn(benchmark::State& state) {
  host::CaptureQueue queue;
  std::vector<std::int16_t> delivered(kBlock, 1000), block(kBlock);
  queue.restart(8000);
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    queue.push(delivered);
    if (queue.holds(kBlock)) queue.take(block);
    benchmark::DoNotOptimize(block.data());
  }
  reportShareOfBuffer(state, start);
}
BENCHMARK(captureBufferTurn);

}  // namespace

BENCHMARK_MAIN();
