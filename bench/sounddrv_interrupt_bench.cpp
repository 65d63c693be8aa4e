// One interrupt of the sound card's double buffer at politon's rate: the playback's refill (a
// 512-byte move from extended memory into the half just played), and the handler's own work.
// Reported in parts per million of the 23.2 ms a half of 256 samples lasts at 11025 samples
// per second: the time the work has before the card needs the half again.
#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>

#include "platform/devices/pc_devices.hpp"
#include "sounddrv/block_playback.hpp"

namespace {

using namespace cascata;

constexpr double kHalfSeconds = 256.0 / 11025.0;
// A sound of 32000 halves in the block, so that every timed interrupt moves a half of it.
constexpr std::uint16_t kSoundKb = 16000;
constexpr std::int32_t kSoundSamples = std::int32_t{kSoundKb} * 512;
constexpr benchmark::IterationCount kInterrupts = 30000;

// The programs' own playback of a block, started.
struct PlayingStation {
  PlayingStation() {
    if (!sound.allocate(kSoundKb) || !playback.load(sound, kSoundSamples, 11025)) throw std::runtime_error("no playback");
    playback.start(kSoundSamples);
  }
  ~PlayingStation() { playback.StopPlayback(sound); }

  rt::Runtime runtime{"bench", std::make_unique<rt::VirtualClock>()};
  machine::Machine machine{runtime};
  dev::PcDevices devices{machine, dev::DevicesConfig{}};
  sounddrv::XmsStore xms{machine};
  sounddrv::SbDriver sb{machine};
  sounddrv::XmsBlock sound{xms};
  sounddrv::BlockPlayback playback{machine, sb, xms};
};

// Wall time per iteration over the half's length, in parts per million.
void reportShareOfHalf(benchmark::State& state, std::chrono::steady_clock::time_point start) {
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["ppm_of_23.2ms"] = seconds / static_cast<double>(state.iterations()) / kHalfSeconds * 1e6;
}

// The handler as the card's interrupt runs it: callback, count, acknowledge, end of interrupt.
void oneInterrupt(benchmark::State& state) {
  PlayingStation station;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    machine::InterruptsDisabled asInAnInterrupt(station.machine.cpu());
    station.sb.SbInterrupt();
  }
  reportShareOfHalf(state, start);
}
BENCHMARK(oneInterrupt)->Iterations(kInterrupts);

// A whole half on the virtual clock: the card takes 256 samples by DMA, hands them to the
// (absent) audio backend, raises IRQ 5, and the controller and processor deliver the interrupt.
void oneHalfThroughTheCard(benchmark::State& state) {
  PlayingStation station;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) station.machine.idle();
  reportShareOfHalf(state, start);
  if (station.sb.SbIrqCount < state.iterations()) state.SkipWithError("the card fell behind");
}
BENCHMARK(oneHalfThroughTheCard)->Iterations(kInterrupts);

}  // namespace

BENCHMARK_MAIN();
