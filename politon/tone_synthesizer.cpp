#include "politon/tone_synthesizer.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "platform/runtime/worker_pool.hpp"
#include "politon/column_sines.hpp"
#include "politon/peak_trace.hpp"

namespace cascata::politon {

namespace {
constexpr int kFadeInEnd = 1000;
constexpr int kFadeOutStart = 3000;
// The samples of a row that one piece of work takes, in every row: its columns' sines are
// worked out once for all the rows and stay at hand (88 columns of 160 doubles, 110 KB).
constexpr int kStretchSamples = 2 * kSineBlockSamples;
constexpr int kStretches = kRowSamples / kStretchSamples;
static_assert(kStretches * kStretchSamples == kRowSamples);
static_assert(kStretchSamples < kTraceStepSamples, "a stretch holds at most one line's sample");

// The factor of each sample of a row: the fades, 1 in between (a product by 1 changes nothing).
std::array<float, kRowSamples> rowFade(const ToneTables& tables) {
  std::array<float, kRowSamples> fade;
  for (int n = 1; n <= kRowSamples; ++n)
    fade[n - 1] = n < kFadeInEnd ? tables.ramp[kFadeInEnd - n] : n > kFadeOutStart ? tables.ramp[n - kFadeOutStart] : 1.0f;
  return fade;
}

// What the trace shows of one row's stretch: the samples through the line's sample in it, if
// any, and those after.
struct StretchPeaks {
  std::int32_t throughLine = 0;
  float largestThroughLine = 0, largestAfterLine = 0;
};

// Which columns sound, in every row and in each row, lowest first: the order of the sums.
struct LitColumns {
  LitColumns(const ToneMatrix& matrix, std::int32_t rows) : ofRow(static_cast<std::size_t>(rows)) {
    std::array<int, kToneColumns + 1> position{};
    for (int c = 1; c <= kToneColumns; ++c) {
      bool lit = false;
      for (std::int32_t r = 1; r <= rows && !lit; ++r) lit = matrix.lit(c, r);
      if (!lit) continue;
      position[c] = static_cast<int>(columns.size());
      columns.push_back(c);
    }
    for (std::int32_t r = 1; r <= rows; ++r)
      for (int c : columns)
        if (matrix.lit(c, r)) ofRow[r - 1].push_back(position[c]);
  }
  std::vector<int> columns;             // lit in some row
  std::vector<std::vector<int>> ofRow;  // positions in columns
};

class Synthesis {
 public:
  Synthesis(const ToneMatrix& matrix, const ToneTables& tables, std::int32_t rows, ToneKernel kernel)
      : kernel_(kernelOfThisProcessor(kernel)),
        rows_(rows),
        lit_(matrix, rows),
        fade_(rowFade(tables)),
        sines_(tables, lit_.columns, kernel_),
        samples_(std::make_unique_for_overwrite<std::int16_t[]>(static_cast<std::size_t>(soundSamples(rows)))),
        peaks_(static_cast<std::size_t>(rows) * kStretches) {
  }

  // Stretch s of every row.
  void sumStretch(int stretch) {
    const int first = stretch * kStretchSamples;
    std::array<double, kToneColumns * kStretchSamples> sines;
    for (std::size_t i = 0; i < lit_.columns.size(); ++i)
      sines_.fill(i, first, std::span(sines.data() + i * kStretchSamples, kStretchSamples));
    std::array<float, kStretchSamples> sums;
    std::array<const double*, kToneColumns> rowSines;
    for (std::int32_t r = 1; r <= rows_; ++r) {
      const std::vector<int>& lit = lit_.ofRow[r - 1];
      for (std::size_t i = 0; i < lit.size(); ++i) rowSines[i] = sines.data() + lit[i] * kStretchSamples;
      sumColumns(kernel_, sums.data(), rowSines.data(), static_cast<int>(lit.size()), kStretchSamples);
      const std::int32_t start = soundSamples(r - 1) + first;
      fadeToSamples(kernel_, sums.data(), fade_.data() + first, samples_.get() + start, kStretchSamples);
      StretchPeaks& peaks = peaks_[static_cast<std::size_t>((r - 1) * kStretches + stretch)];
      peaks.throughLine = std::min(samplesThroughNextLine(start + 1), kStretchSamples);
      peaks.largestThroughLine = largestSum(kernel_, sums.data(), peaks.throughLine);
      peaks.largestAfterLine = largestSum(kernel_, sums.data() + peaks.throughLine, kStretchSamples - peaks.throughLine);
    }
  }

  void emitRow(std::int32_t row, BlockBuffer& buffer, PeakTrace& trace) const {
    for (int stretch = 0; stretch < kStretches; ++stretch) {
      const StretchPeaks& peaks = peaks_[static_cast<std::size_t>((row - 1) * kStretches + stretch)];
      trace.observe(peaks.throughLine, peaks.largestThroughLine);
      if (peaks.throughLine < kStretchSamples) trace.observe(kStretchSamples - peaks.throughLine, peaks.largestAfterLine);
    }
    buffer.put(std::span(samples_.get() + soundSamples(row - 1), kRowSamples));
  }

 private:
  ToneKernel kernel_;
  std::int32_t rows_;
  LitColumns lit_;
  std::array<float, kRowSamples> fade_;
  ColumnSines sines_;  // of lit_.columns
  std::unique_ptr<std::int16_t[]> samples_;  // every sample is written before it is read
  std::vector<StretchPeaks> peaks_;  // row-major
};
}  // namespace

unsigned synthesisWorkers() {
  constexpr unsigned kMostWorkers = 4;
  return std::min(rt::WorkerPool().size(), kMostWorkers);
}

void synthesizeTones(const ToneMatrix& matrix, const ToneTables& tables, std::int32_t rows, BlockBuffer& buffer,
                     PeakTrace& trace, rt::WorkerPool& workers, ToneKernel kernel) {
  Synthesis synthesis(matrix, tables, rows, kernel);
  workers.start(kStretches, 1, [&](std::size_t begin, std::size_t end) {
    for (std::size_t s = begin; s < end; ++s) synthesis.sumStretch(static_cast<int>(s));
  });
  // Whatever ends the sound early (a failing write), no worker may outlive the sums.
  struct StopWorkers {
    rt::WorkerPool& workers;
    ~StopWorkers() { workers.abandon(); }
  } stopWorkers{workers};
  workers.wait();
  for (std::int32_t r = 1; r <= rows; ++r) synthesis.emitRow(r, buffer, trace);
  buffer.flushPadded();
}

}  // namespace cascata::politon
