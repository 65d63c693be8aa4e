#include "fotosom/picture_synthesizer.hpp"

#include <algorithm>
#include <cmath>

#include "fotosom/largest_value.hpp"
#include "fotosom/sample_scaling.hpp"
#include "platform/runtime/worker_pool.hpp"
#include "platform/runtime/rounding.hpp"
#include "platform/runtime/runtime.hpp"
#include "soundfile/level_adjuster.hpp"
#include "soundfile/sound_file_writer.hpp"

namespace cascata::fotosom {

namespace {
// Large enough that starting a stretch costs little beside its sums, small enough that the
// last pieces spread over every worker and that the displays keep moving.
constexpr std::size_t kPieceSamples = 1024;
// About this many waveform bars over the whole sound.
constexpr std::uint32_t kWaveformBars = 330;
}  // namespace

PictureSynthesizer::PictureSynthesizer(rt::Runtime& runtime, gfx::Graphics& graphics, rt::WorkerPool& workers,
                                       SumKernel kernel)
    : runtime_(runtime), graphics_(graphics), workers_(workers), kernel_(kernel) {}

PictureSynthesizer::~PictureSynthesizer() = default;

void PictureSynthesizer::prepare(const AmplitudeGrid& grid, int spectralWidthHz, int pixelMs, int rowSumLimit) {
  prepare(grid, spectralWidthHz, pixelMs, rowSumLimit, static_cast<std::uint64_t>(runtime_.clock().timeOfDayCs()));
}

void PictureSynthesizer::prepare(const AmplitudeGrid& grid, int spectralWidthHz, int pixelMs, int rowSumLimit,
                                 std::uint64_t seed) {
  grid_ = grid;
  rowSumLimit_ = rowSumLimit;
  plan_ = makeSynthesisPlan(grid.width, grid.height, spectralWidthHz, pixelMs);
  rt::Random& random = runtime_.random();
  random.seed(seed);
  std::vector<double> offsetsHz(grid.width);
  for (double& offset : offsetsHz) offset = random.next();
  tables_ = makeSynthesisTables(plan_, offsetsHz);
  signal_ = std::make_unique<RawSignal>(plan_, tables_, grid_, kernel_);
  raw_.reset();
  rawComplete_ = false;
  display_ = std::make_unique<ProgressDisplay>(graphics_, plan_, grid_);
  display_->drawLabels();
}

void PictureSynthesizer::measure(soundfile::LevelAdjuster& level) {
  const float provisionalScale = static_cast<float>(32000.0 / (50.0 * std::sqrt(static_cast<double>(rowSumLimit_))));
  // The largest value of each segment raises the level as every value of it would.
  renderPass(provisionalScale, 500, {});
  for (std::int32_t peak : segmentPeaks_) level.observe(peak);
}

void PictureSynthesizer::write(const soundfile::LevelAdjuster& level, soundfile::SoundFileWriter& writer) {
  const double gain = level.gain();
  const bool withAvx2 = signal_->kernel() == SumKernel::Avx2;
  renderPass(level.gain(), 512, [&](std::span<const std::int32_t> raw) {
    samples_.resize(raw.size());
    scaleToSamples(raw, gain, samples_, withAvx2);
    writer.writeSamples(samples_);
  });
}

void PictureSynthesizer::renderPass(float barScale, int barDivisor, const SegmentConsumer& consumer) {
  const auto n = static_cast<std::size_t>(plan_.samplesPerSegment);
  const bool computing = !rawComplete_;
  if (computing) {
    // Not cleared first: the workers' first writes bring the pages in, each on its own core.
    raw_ = std::make_unique_for_overwrite<std::int32_t[]>(plan_.totalSamples);
    barPeaks_.clear();
    firstBarOfSegment_.assign(1, 0);
    segmentPeaks_.clear();
    workers_.start(plan_.totalSamples, kPieceSamples, [this](std::size_t begin, std::size_t end) {
      signal_->compute(static_cast<std::uint32_t>(begin), std::span(raw_.get() + begin, end - begin));
    });
  }
  // Whatever ends the pass early (a stop, a failing write), no worker may outlive it.
  struct StopWorkers {
    rt::WorkerPool& workers;
    ~StopWorkers() { workers.abandon(); }
  } stopWorkers{workers_};

  display_->beginPass();
  std::size_t nextBar = 0;
  for (int segment = 0; segment < plan_.segments; ++segment) {
    const std::size_t first = static_cast<std::size_t>(segment) * n;
    if (computing) workers_.waitFor(first + n);
    runtime_.checkStop();
    runtime_.host().service(rt::WaitKind::Progress);
    const auto raw = std::span<const std::int32_t>(raw_.get() + first, n);
    if (computing) findPeaks(segment, raw);
    drawSegment(segment, nextBar, barScale, barDivisor);
    if (consumer) consumer(raw);
  }
  display_->endPass();
  rawComplete_ = true;
}

void PictureSynthesizer::findPeaks(int segment, std::span<const std::int32_t> raw) {
  // A bar follows the sample after which the time counter is a multiple of the bar spacing.
  const std::uint32_t barEvery = plan_.totalSamples / kWaveformBars;
  const std::uint32_t timeAfterFirst = kFirstTime + static_cast<std::uint32_t>(segment) * plan_.samplesPerSegment + 1;
  std::size_t bar = (barEvery - timeAfterFirst % barEvery) % barEvery;
  const bool withAvx2 = signal_->kernel() == SumKernel::Avx2;
  std::int32_t segmentPeak = 0;
  std::size_t since = 0;
  for (; bar < raw.size(); bar += barEvery) {
    const std::int32_t peak = largestValue(raw.subspan(since, bar + 1 - since), 0, withAvx2);
    barPeaks_.push_back(peak);
    segmentPeak = std::max(segmentPeak, peak);
    since = bar + 1;
  }
  segmentPeaks_.push_back(largestValue(raw.subspan(since), segmentPeak, withAvx2));
  firstBarOfSegment_.push_back(barPeaks_.size());
}

void PictureSynthesizer::drawSegment(int segment, std::size_t& nextBar, float barScale, int barDivisor) {
  display_->beginSegment(segment);
  for (; nextBar < firstBarOfSegment_[segment + 1]; ++nextBar) {
    const auto scaled = rt::roundHalfEven(barPeaks_[nextBar] * static_cast<double>(barScale));
    display_->drawBar(static_cast<int>(scaled / barDivisor));
  }
  display_->endSegment();
}

}  // namespace cascata::fotosom
