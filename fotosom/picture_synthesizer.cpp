#include "fotosom/picture_synthesizer.hpp"

#include <algorithm>
#include <cmath>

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
  grid_ = grid;
  rowSumLimit_ = rowSumLimit;
  plan_ = makeSynthesisPlan(grid.width, grid.height, spectralWidthHz, pixelMs);
  rt::Random& random = runtime_.random();
  random.seed(static_cast<std::uint64_t>(runtime_.clock().timeOfDayCs()));
  std::vector<double> offsetsHz(grid.width);
  for (double& offset : offsetsHz) offset = random.next();
  tables_ = makeSynthesisTables(plan_, offsetsHz);
  signal_ = std::make_unique<RawSignal>(plan_, tables_, grid_, kernel_);
  raw_.clear();
  rawComplete_ = false;
  display_ = std::make_unique<ProgressDisplay>(graphics_, plan_, grid_);
  display_->drawLabels();
}

void PictureSynthesizer::measure(soundfile::LevelAdjuster& level) {
  const float provisionalScale = static_cast<float>(32000.0 / (50.0 * std::sqrt(static_cast<double>(rowSumLimit_))));
  renderPass(provisionalScale, 500, [&](std::span<const std::int32_t> raw) {
    for (std::int32_t value : raw) level.observe(value);
  });
}

void PictureSynthesizer::write(const soundfile::LevelAdjuster& level, soundfile::SoundFileWriter& writer) {
  const double gain = level.gain();
  renderPass(level.gain(), 512, [&](std::span<const std::int32_t> raw) {
    samples_.resize(raw.size());
    // What level.scale does, with the gain formed once.
    std::transform(raw.begin(), raw.end(), samples_.begin(),
                   [gain](std::int32_t value) { return soundfile::toSample(value * gain); });
    writer.writeSamples(samples_);
  });
}

void PictureSynthesizer::renderPass(float barScale, int barDivisor, const SegmentConsumer& consumer) {
  const auto n = static_cast<std::size_t>(plan_.samplesPerSegment);
  const bool computing = !rawComplete_;
  if (computing) {
    raw_.resize(plan_.totalSamples);
    workers_.start(raw_.size(), kPieceSamples, [this](std::size_t begin, std::size_t end) {
      signal_->compute(static_cast<std::uint32_t>(begin), std::span(raw_).subspan(begin, end - begin));
    });
  }
  // Whatever ends the pass early (a stop, a failing write), no worker may outlive it.
  struct StopWorkers {
    rt::WorkerPool& workers;
    ~StopWorkers() { workers.abandon(); }
  } stopWorkers{workers_};

  display_->beginPass();
  for (int segment = 0; segment < plan_.segments; ++segment) {
    const std::size_t first = static_cast<std::size_t>(segment) * n;
    if (computing) workers_.waitFor(first + n);
    runtime_.checkStop();
    runtime_.host().service(rt::WaitKind::Progress);
    const auto raw = std::span<const std::int32_t>(raw_).subspan(first, n);
    walkSegment(segment, raw, barScale, barDivisor);
    consumer(raw);
  }
  display_->endPass();
  rawComplete_ = true;
}

void PictureSynthesizer::walkSegment(int segment, std::span<const std::int32_t> raw, float barScale, int barDivisor) {
  const std::uint32_t barEvery = plan_.totalSamples / kWaveformBars;
  // The time counter after each sample: exact in the 32-bit float it is kept in.
  std::uint32_t timeAfter =
      kFirstTime + static_cast<std::uint32_t>(segment) * static_cast<std::uint32_t>(raw.size()) + 1;
  std::int32_t peak = 0;
  display_->beginSegment(segment);
  for (std::int32_t value : raw) {
    peak = std::max(peak, value);
    if (timeAfter % barEvery == 0) {
      const auto scaled = rt::roundHalfEven(peak * static_cast<double>(barScale));
      display_->drawBar(static_cast<int>(scaled / barDivisor));
      peak = 0;
    }
    ++timeAfter;
  }
  display_->endSegment();
}

}  // namespace cascata::fotosom
