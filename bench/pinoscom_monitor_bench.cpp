// One pass of pinoscom's monitor loop drawn on the text page, and the terminal frames that show
// it, each as "of_1ms": its time against the millisecond the console's poll lets pass between
// two passes, so the share of a core it costs beside its polls.
#include <benchmark/benchmark.h>

#include <memory>

#include "pinoscom/tester_screens.hpp"
#include "platform/host/terminal/terminal_painter.hpp"
#include "platform/pc.hpp"

namespace {

using namespace cascata;

void perMillisecond(benchmark::State& state) {
  state.counters["of_1ms"] =
      benchmark::Counter(1e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

struct TesterPage {
  rt::Runtime runtime{"pinoscom", std::make_unique<rt::VirtualClock>()};
  Pc pc{runtime};
  int pass = 0;
  void drawPass() {
    const int line = (++pass >> 10) & 1;  // the lines change now and then, as they do on a bench
    pinoscom::drawInputLines(pc.console, {line, 0, 0, line});
    pinoscom::drawOutputLines(pc.console, line, 0);
  }
};

void monitorPass(benchmark::State& state) {
  TesterPage page;
  for (auto _ : state) page.drawPass();
  perMillisecond(state);
}
BENCHMARK(monitorPass);

void monitorPassWithTerminalFrame(benchmark::State& state) {
  TesterPage page;
  host::TerminalPainter painter;
  std::size_t bytes = 0;
  for (auto _ : state) {
    page.drawPass();
    bytes += painter.update(page.pc.screen, {25, 80}).size();
  }
  benchmark::DoNotOptimize(bytes);
  perMillisecond(state);
}
BENCHMARK(monitorPassWithTerminalFrame);

void wholeTerminalFrame(benchmark::State& state) {
  TesterPage page;
  page.drawPass();
  host::TerminalPainter painter;
  std::size_t bytes = 0;
  for (auto _ : state) {
    painter.invalidate();
    bytes = painter.update(page.pc.screen, {25, 80}).size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  perMillisecond(state);
}
BENCHMARK(wholeTerminalFrame);

}  // namespace

BENCHMARK_MAIN();
