#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "fotosom/amplitude_grid.hpp"
#include "fotosom/progress_display.hpp"
#include "fotosom/raw_signal.hpp"
#include "fotosom/synthesis_plan.hpp"

namespace cascata::gfx {
class Graphics;
}
namespace cascata::rt {
class Runtime;
class WorkerPool;
}  // namespace cascata::rt
namespace cascata::soundfile {
class LevelAdjuster;
class SoundFileWriter;
}  // namespace cascata::soundfile

namespace cascata::fotosom {

// Turns the amplitude grid into sound, twice over the same raw values: once to find the
// level, once to write. Pass 1 computes the samples on all workers and keeps them; this thread
// walks them in order as they are done, drawing the live displays segment by segment and
// keeping the peaks that the waveform bars show. Pass 2 walks the kept samples again and
// draws the same bars from the kept peaks at the final scale.
class PictureSynthesizer {
 public:
  using SegmentConsumer = std::function<void(std::span<const std::int32_t>)>;

  // kernel: how the columns are summed, where the processor allows it.
  PictureSynthesizer(rt::Runtime& runtime, gfx::Graphics& graphics, rt::WorkerPool& workers,
                     SumKernel kernel = SumKernel::Avx2);
  ~PictureSynthesizer();
  // The displays and the signal refer to the grid and plan held here.
  PictureSynthesizer(const PictureSynthesizer&) = delete;
  PictureSynthesizer& operator=(const PictureSynthesizer&) = delete;

  // Tables, random column offsets (seeded from the clock's time of day) and the frequency
  // labels. rowSumLimit is L, the largest row sum of amplitudes, which must be above 0.
  void prepare(const AmplitudeGrid& grid, int spectralWidthHz, int pixelMs, int rowSumLimit);
  // The same with the offsets drawn from the seed given: the screens' time of day, or another.
  void prepare(const AmplitudeGrid& grid, int spectralWidthHz, int pixelMs, int rowSumLimit, std::uint64_t seed);
  std::uint32_t totalSamples() const { return plan_.totalSamples; }
  const SynthesisPlan& plan() const { return plan_; }
  const SynthesisTables& tables() const { return tables_; }

  // Pass 1: every raw value to the level adjuster; waveform bars at a provisional scale.
  void measure(soundfile::LevelAdjuster& level);
  // Pass 2: the same values scaled by the adjuster's gain, appended one segment at a time.
  void write(const soundfile::LevelAdjuster& level, soundfile::SoundFileWriter& writer);
  // Either pass with any consumer; each call gets one whole segment's raw values, in order.
  // The first pass after prepare computes them, every later one walks what it kept.
  void renderPass(float barScale, int barDivisor, const SegmentConsumer& consumer);
  SumKernel kernel() const { return signal_->kernel(); }

 private:
  // Finds the peaks of the segment's bars, the segment's largest value among them.
  void findPeaks(int segment, std::span<const std::int32_t> raw);
  void drawSegment(int segment, std::size_t& nextBar, float barScale, int barDivisor);

  rt::Runtime& runtime_;
  gfx::Graphics& graphics_;
  rt::WorkerPool& workers_;
  SumKernel kernel_;
  AmplitudeGrid grid_;
  SynthesisPlan plan_;
  SynthesisTables tables_;
  int rowSumLimit_ = 0;
  std::unique_ptr<RawSignal> signal_;
  std::unique_ptr<ProgressDisplay> display_;
  std::unique_ptr<std::int32_t[]> raw_;  // every raw value, once pass 1 has been through
  bool rawComplete_ = false;
  // The largest value since the segment began or the bar before, for every waveform bar in order.
  std::vector<std::int32_t> barPeaks_;
  std::vector<std::size_t> firstBarOfSegment_;  // and one past the last bar
  std::vector<std::int32_t> segmentPeaks_;      // the largest value of each segment, at least 0
  std::vector<std::int16_t> samples_;
};

}  // namespace cascata::fotosom
