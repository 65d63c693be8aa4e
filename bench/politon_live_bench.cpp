// politon-live's two live paths: one receive cycle, drawn while the next 160 ms frame records,
// and the largest transmission's synthesis, which runs before the transmitter is keyed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>

#include "platform/pc.hpp"
#include "politon-live/edit_window.hpp"
#include "politon-live/frame_capture.hpp"
#include "politon-live/live_screen.hpp"
#include "politon-live/ptt.hpp"
#include "politon-live/receive_view.hpp"
#include "politon-live/transmitter.hpp"

namespace {

using namespace cascata;
using namespace cascata::live;

constexpr double kFrameSeconds = 0.160;  // five blocks of 256 samples at 8000 per second
constexpr double kKeyingBudgetSeconds = 0.050;

double secondsEach(std::chrono::steady_clock::time_point start, const benchmark::State& state) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
         static_cast<double>(state.iterations());
}

struct Screen {
  Screen() {
    pc.graphics.open();
    drawLiveScreen(pc.graphics, "credits");
  }
  rt::Runtime runtime{"politon-live", std::make_unique<rt::VirtualClock>()};
  Pc pc{runtime};
};

// Drawing, windowing and transforming a frame of a band with a few tones in it.
void receiveCycle(benchmark::State& state) {
  Screen screen;
  const LiveTables tables = makeLiveTables();
  BlockBuffer frame(screen.pc.machine);
  for (int i = 1; i <= 1024; ++i) {
    double sample = 0;
    for (double frequencyHz : {700.0, 1000.0, 1800.0}) sample += 3000 * std::sin(2 * std::numbers::pi * frequencyHz * i / 8000);
    frame.set(i, static_cast<std::int16_t>(sample));
  }
  std::vector<std::uint8_t> imageBuffer(gfx::Graphics::imageSize(20, 100, 366, 450));
  ReceiveView view(screen.pc.graphics, imageBuffer);
  FftData data{};
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    view.DrawRxLevel(frame);
    view.ScrollWaterfall();
    view.AdjustGain(view.DrawSpectrum(data));
    windowFrame(frame, data);
    IntegerFft(data, tables);
    benchmark::DoNotOptimize(data);
  }
  // The share of a frame's recording time that one cycle takes: the goal is under 0.01.
  state.counters["of_frame"] = secondsEach(start, state) / kFrameSeconds;
}
BENCHMARK(receiveCycle)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Every pixel of all 64 rows white: 88 tones in each of 185,600 samples. A key typed before
// the start makes the transmission end after its synthesis, unkeyed.
void largestSynthesis(benchmark::State& state) {
  Screen screen;
  Pc& pc = screen.pc;
  const LiveTables tables = makeLiveTables();
  sounddrv::SbDriver sb(pc.machine);
  sounddrv::XmsStore xms(pc.machine);
  BlockBuffer blockBuffer(pc.machine);
  std::vector<std::uint8_t> imageBuffer(gfx::Graphics::imageSize(20, 100, 366, 450));
  EditWindow edit(pc.graphics);
  PttPort ptt(pc);
  Transmitter transmitter(pc, sb, xms, blockBuffer, tables, edit, ptt, imageBuffer);
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int r = 1; r <= kMaxRows; ++r)
      for (int c = 1; c <= kToneColumns; ++c) pc.graphics.putPixel(397 + c, 222 - r, 15);
    pc.keyboard.push('x');
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    if (transmitter.ReadEditWindow(63) != Transmitter::End::NotStarted) state.SkipWithError("the transmission started");
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // The share of the time allowed before keying: the goal is under 1.
  state.counters["of_budget"] = seconds / static_cast<double>(state.iterations()) / kKeyingBudgetSeconds;
}
BENCHMARK(largestSynthesis)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
