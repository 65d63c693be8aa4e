#include "politon/tone_synthesizer.hpp"

#include <array>
#include <cmath>
#include <vector>

#include "platform/runtime/worker_pool.hpp"
#include "politon/peak_trace.hpp"
#include "soundfile/level_adjuster.hpp"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CASCATA_HAVE_AVX2_PATH 1
#endif

namespace cascata::politon {

namespace {
constexpr int kFadeInEnd = 1000;
constexpr int kFadeOutStart = 3000;
constexpr double kUnitAmplitude = 1000.0;

// sin(n step) of every column lit in some row, n = 1..4000: each row starts its tones afresh,
// so a row's sines depend only on the column and the sample, and each is worked out once
// for the whole sound, not once for every row that lights its column. The phase n step is
// exact in double. The columns are shared out among the workers.
class ColumnSines {
 public:
  ColumnSines(const ToneMatrix& matrix, const ToneTables& tables, std::int32_t rows, rt::WorkerPool& workers) {
    std::vector<int> litColumns;
    for (int c = 1; c <= kToneColumns; ++c) {
      bool lit = false;
      for (std::int32_t r = 1; r <= rows && !lit; ++r) lit = matrix.lit(c, r);
      if (lit) litColumns.push_back(c);
    }
    for (int c : litColumns) sines_[c].resize(kRowSamples);
    workers.start(litColumns.size(), 1, [&](std::size_t begin, std::size_t end) {
      for (std::size_t i = begin; i < end; ++i) {
        const int c = litColumns[i];
        for (int n = 1; n <= kRowSamples; ++n)
          sines_[c][n - 1] = std::sin(n * static_cast<double>(tables.toneStep[c]));
      }
    });
    workers.wait();
  }
  const std::vector<double>& of(int column) const { return sines_[column]; }

 private:
  std::array<std::vector<double>, kToneColumns + 1> sines_;
};

// sums[i] + sine[i], rounded to single precision, for i below count.
void addSines(float* sums, const double* sine, int count) {
  for (int i = 0; i < count; ++i) sums[i] = static_cast<float>(sums[i] + sine[i]);
}

#ifdef CASCATA_HAVE_AVX2_PATH
// The same four at a time: the conversions round to nearest, as the casts do.
__attribute__((target("avx2"))) void addSinesAvx2(float* sums, const double* sine, int count) {
  int i = 0;
  for (; i + 4 <= count; i += 4)
    _mm_storeu_ps(sums + i, _mm256_cvtpd_ps(_mm256_add_pd(_mm256_cvtps_pd(_mm_loadu_ps(sums + i)), _mm256_loadu_pd(sine + i))));
  addSines(sums + i, sine + i, count - i);
}
#endif

using AddSines = void (*)(float*, const double*, int);

AddSines fastestAddSines() {
#ifdef CASCATA_HAVE_AVX2_PATH
  if (__builtin_cpu_supports("avx2")) return addSinesAvx2;
#endif
  return addSines;
}

// The row's sums, sample by sample: the lit columns in order, the sum rounded to single
// precision after every addition and every fade, as the tables are. A stretch of samples at
// a time, so that its sums stay at hand while every column is added.
void sumRow(const ToneMatrix& matrix, const ToneTables& tables, const ColumnSines& sines, std::int32_t row,
            std::array<float, kRowSamples>& sums) {
  static const AddSines add = fastestAddSines();
  constexpr int kStretch = 500;
  std::array<const double*, kToneColumns> litSines;
  std::size_t lit = 0;
  for (int c = 1; c <= kToneColumns; ++c)
    if (matrix.lit(c, row)) litSines[lit++] = sines.of(c).data();
  sums.fill(0.0f);
  for (int first = 0; first < kRowSamples; first += kStretch)
    for (std::size_t i = 0; i < lit; ++i) add(sums.data() + first, litSines[i] + first, kStretch);
  for (int n = 1; n < kFadeInEnd; ++n) sums[n - 1] = sums[n - 1] * tables.ramp[kFadeInEnd - n];
  for (int n = kFadeOutStart + 1; n <= kRowSamples; ++n) sums[n - 1] = sums[n - 1] * tables.ramp[n - kFadeOutStart];
}
}  // namespace

std::int16_t toneSample(float sum) { return soundfile::toSample(static_cast<double>(sum) * kUnitAmplitude); }

void synthesizeTones(const ToneMatrix& matrix, const ToneTables& tables, std::int32_t rows, BlockBuffer& buffer,
                     PeakTrace& trace, rt::WorkerPool& workers) {
  const ColumnSines sines(matrix, tables, rows, workers);
  // The rows are summed on the workers; this thread takes each row in order as it is done.
  std::vector<std::array<float, kRowSamples>> rowSums(static_cast<std::size_t>(rows));
  workers.start(rowSums.size(), 1, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) sumRow(matrix, tables, sines, static_cast<std::int32_t>(i + 1), rowSums[i]);
  });
  // Whatever ends the sound early (a failing write), no worker may outlive the sums.
  struct StopWorkers {
    rt::WorkerPool& workers;
    ~StopWorkers() { workers.abandon(); }
  } stopWorkers{workers};
  for (std::size_t i = 0; i < rowSums.size(); ++i) {
    workers.waitFor(i + 1);
    for (float sum : rowSums[i]) {
      buffer.put(toneSample(sum));
      trace.observe(sum);
    }
  }
  buffer.flushPadded();
}

}  // namespace cascata::politon
