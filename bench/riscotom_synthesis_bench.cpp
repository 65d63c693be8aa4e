// Both passes of riscotom's synthesis over a full canvas: 62 rows of 88 tones, 241,800 samples
// (21.9 s of sound), with the progress bars drawn; the rows are handed out, not written.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "platform/pc.hpp"
#include "riscotom/canvas_sound.hpp"
#include "riscotom/tone_tables.hpp"

namespace {

using namespace cascata;
using namespace cascata::riscotom;

constexpr double kSoundSeconds = kRows * kRowSamples / 11025.0;

void bothPasses(benchmark::State& state, const Canvas& canvas) {
  rt::Runtime runtime("riscotom", std::make_unique<rt::VirtualClock>());
  Pc pc(runtime);
  pc.graphics.open();
  const ToneTables tables = buildToneTables(runtime);
  const int highestRow = highestUsedRow(canvas);
  std::int64_t checksum = 0;
  for (auto _ : state) {
    const double scale = measureCanvasSound(pc.graphics, runtime, tables, canvas, highestRow);
    writeCanvasSound(pc.graphics, runtime, tables, canvas, highestRow, scale, [&](std::span<const std::int16_t> row) {
      checksum += row[1000];
      return true;
    });
  }
  benchmark::DoNotOptimize(checksum);
  // Seconds of sound made per second of work: how many times faster than real time.
  state.counters["x_real_time"] =
      benchmark::Counter(kSoundSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void fullCanvas(benchmark::State& state) {
  Canvas canvas;
  for (auto& row : canvas.cells) row.fill(true);
  bothPasses(state, canvas);
}

// A drawing as the help asks for one: a few cells in each row, every row in use.
void sparseDrawing(benchmark::State& state) {
  Canvas canvas;
  for (int row = 1; row <= kRows; ++row)
    for (int column = row % 11 + 1; column <= kColumns; column += 11) canvas.set(row, column, true);
  bothPasses(state, canvas);
}

}  // namespace

BENCHMARK(fullCanvas)->Unit(benchmark::kMillisecond);
BENCHMARK(sparseDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
