// One interrupt of the sound card's double buffer at politon's rate: the callback's 512-byte
// move from extended memory into the half just played, and the handler's own work. Reported
// in parts per million of the 23.2 ms a half of 256 samples lasts at 11025 samples per
// second: the time the work has before the card needs the half again.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/devices/pc_devices.hpp"
#include "sounddrv/sb_driver.hpp"
#include "sounddrv/xms_store.hpp"

namespace {

using namespace cascata;

constexpr double kHalfSeconds = 256.0 / 11025.0;
constexpr std::uint32_t kSoundBytes = 512 * 1024;

struct PlayingStation {
  PlayingStation() {
    xms.XmsInit();
    xms.XmsAlloc(handle, kSoundBytes / 1024);
    sb.SbAllocBuffer(buffer, 256);
    sb.SbSetCallback([this] {
      machine::FarPointer half = machine::FarPointer::normalised(buffer.linear() + 512 * (sb.SbHalf - 1));
      xms.XmsMove(sounddrv::XmsMoveRecord{512, handle, offset, 0, half.packed()});
      offset = (offset + 512) % kSoundBytes;
    });
    sb.SbInit(0x220, 5, 5, 1, 11025);
    sb.SbStart(0x7FFFFFFF);
  }
  ~PlayingStation() {
    sb.SbClose();
    sb.SbSetCallback(nullptr);
    sb.SbFreeBuffer(buffer);
    xms.XmsFree(handle);
  }

  rt::Runtime runtime{"bench", std::make_unique<rt::VirtualClock>()};
  machine::Machine machine{runtime};
  dev::PcDevices devices{machine, dev::DevicesConfig{}};
  sounddrv::XmsStore xms{machine};
  sounddrv::SbDriver sb{machine};
  std::uint16_t handle = 0;
  machine::FarPointer buffer;
  std::uint32_t offset = 0;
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
BENCHMARK(oneInterrupt);

// A whole half on the virtual clock: the card takes 256 samples by DMA, hands them to the
// (absent) audio backend, raises IRQ 5, and the controller and processor deliver the interrupt.
void oneHalfThroughTheCard(benchmark::State& state) {
  PlayingStation station;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) station.machine.idle();
  reportShareOfHalf(state, start);
  if (station.sb.SbIrqCount < state.iterations()) state.SkipWithError("the card fell behind");
}
BENCHMARK(oneHalfThroughTheCard);

}  // namespace

BENCHMARK_MAIN();
