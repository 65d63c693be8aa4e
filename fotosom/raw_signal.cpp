#include "fotosom/raw_signal.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/runtime/vector_unit.hpp"
#include "platform/runtime/rounding.hpp"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CASCATA_HAVE_AVX2_PATH 1
#endif

namespace cascata::fotosom {

namespace {
// t rate is a product of two single-precision numbers, so for t below 2^24 and every rate of
// the band (above 4 table steps per sample) it is a whole number of 2^-21 steps. Kept modulo
// two periods, the count fits 31 bits, and the parity of the turn count, which the rounding
// of a tie depends on, is kept.
constexpr int kFixedBits = 21;
constexpr std::int64_t kPhaseModulus = std::int64_t{2 * kSinePeriod} << kFixedBits;
constexpr int kGroup = 8;  // samples summed side by side

std::int64_t roundEven(double value) { return rt::roundHalfEven(value); }

#ifdef CASCATA_HAVE_AVX2_PATH
#define CASCATA_VECTOR_TARGET __attribute__((target("avx2,fma")))

// What one stretch of one segment needs: its columns' envelopes and phases.
struct Stretch {
  int columns;
  const double* start;    // a0 of each column
  const double* change;   // d of each column
  const double* rampAt;   // the ramp at each position, kGroup - 1 readable past the end
  const std::int64_t* fixedRate;
  const double* sineTwice;
  std::int64_t firstTime;  // t of the first sample
};

// A count biased by just under half a step: its whole steps are the nearest table entry, a tie
// going down. Ties (t rate exactly halfway between two entries) are put right afterwards.
constexpr std::int64_t kHalfBelow = (std::int64_t{1} << (kFixedBits - 1)) - 1;

// 1.5 * 2^52: added to a product below 2^51 in size, it leaves the product rounded to a whole
// number, ties to even, in the low bits of the sum (the default rounding mode, which nothing in
// the program changes). The low 32 bits of the sum are that whole number, so the terms add up
// as integers without converting them back.
constexpr double kRoundingShift = 6755399441055744.0;

// The columns of a stretch that sound in it, their phase counts for the eight lanes, and the
// step of each lane's count from one group of eight samples to the next.
struct StretchColumns {
  int count = 0;
  alignas(32) std::array<std::int32_t, kGroup * kMaxWidth> phase;
  alignas(32) std::array<std::int32_t, kGroup * kMaxWidth> groupStep;
  alignas(32) std::array<std::uint32_t, kGroup * kMaxWidth> entry;  // of the group being summed
  std::array<double, kMaxWidth> start;
  std::array<double, kMaxWidth> change;
  std::array<std::int64_t, kMaxWidth> fixedRate;
};

// A column silent at both ends of the segment adds nothing anywhere in it.
void gatherSoundingColumns(const Stretch& stretch, StretchColumns& columns) {
  int n = 0;
  for (int c = 0; c < stretch.columns; ++c) {
    if (stretch.start[c] == 0 && stretch.change[c] == 0) continue;
    const std::int64_t rate = stretch.fixedRate[c];
    std::int64_t count = (stretch.firstTime * rate + kHalfBelow) % kPhaseModulus;
    for (int lane = 0; lane < kGroup; ++lane) {
      columns.phase[n * kGroup + lane] = static_cast<std::int32_t>(count);
      count += rate;
      if (count >= kPhaseModulus) count -= kPhaseModulus;
    }
    const auto groupStep = static_cast<std::int32_t>(kGroup * rate % kPhaseModulus);
    std::fill_n(columns.groupStep.begin() + n * kGroup, kGroup, groupStep);
    columns.start[n] = stretch.start[c];
    columns.change[n] = stretch.change[c];
    columns.fixedRate[n] = rate;
    ++n;
  }
  columns.count = n;
}

// Where t rate lies exactly halfway between entries k and k + 1 the sum took entry k; for an
// odd k the formula takes k + 1. With rate = 2^v r, r odd, that happens only at the odd
// multiples of 2^(20 - v), so the places are found without looking at the others.
void correctTies(const Stretch& stretch, const StretchColumns& columns, std::span<std::int32_t> out) {
  const std::int64_t end = stretch.firstTime + static_cast<std::int64_t>(out.size());
  for (int c = 0; c < columns.count; ++c) {
    const std::int64_t rate = columns.fixedRate[c];
    const int zeros = __builtin_ctzll(static_cast<unsigned long long>(rate));
    if (zeros >= kFixedBits) continue;  // t rate is always a whole number of steps
    const std::int64_t period = std::int64_t{1} << (kFixedBits - zeros);
    const std::int64_t offset = period / 2;
    std::int64_t t = offset + std::max<std::int64_t>(0, (stretch.firstTime - offset + period - 1) / period) * period;
    for (; t < end; t += period) {
      const std::int64_t below = (t * rate % kPhaseModulus) >> kFixedBits;
      if ((below & 1) == 0) continue;
      const auto i = static_cast<std::size_t>(t - stretch.firstTime);
      const double envelope = columns.start[c] + columns.change[c] * stretch.rampAt[i];
      out[i] += static_cast<std::int32_t>(roundEven(envelope * stretch.sineTwice[below + 1]) -
                                          roundEven(envelope * stretch.sineTwice[below]));
    }
  }
}

// The terms of one column for eight samples, each held as the whole number it rounds to in the
// low half of a 64-bit lane. The envelope a0 + d ramp is exact in a fused operation (d ramp is
// exact in double); the product with the sine is rounded once, to a whole number. The plain
// formula rounds it to double first: the two agree because no product of an envelope and a
// table sine rounds onto a half (the tests check every such product).
struct ColumnTerms {
  __m256i low, high;
};
CASCATA_VECTOR_TARGET inline ColumnTerms columnTerms(const double* sineTwice, const std::uint32_t* entry, double start,
                                                     double change, __m256d rampLow, __m256d rampHigh) {
  const __m256d shift = _mm256_set1_pd(kRoundingShift);
  const __m256d sineLow =
      _mm256_setr_pd(sineTwice[entry[0]], sineTwice[entry[1]], sineTwice[entry[2]], sineTwice[entry[3]]);
  const __m256d sineHigh =
      _mm256_setr_pd(sineTwice[entry[4]], sineTwice[entry[5]], sineTwice[entry[6]], sineTwice[entry[7]]);
  const __m256d a0 = _mm256_set1_pd(start);
  const __m256d d = _mm256_set1_pd(change);
  return {_mm256_castpd_si256(_mm256_fmadd_pd(_mm256_fmadd_pd(d, rampLow, a0), sineLow, shift)),
          _mm256_castpd_si256(_mm256_fmadd_pd(_mm256_fmadd_pd(d, rampHigh, a0), sineHigh, shift))};
}

// Eight consecutive samples at a time. Each lane keeps its column's phase as a fixed-point
// count, advanced by additions. For each group the nearest table entries of every column are
// worked out first and set down in memory, from where the sums read them as addresses: that
// is cheaper than taking them out of the vector register one by one, and the gather
// instruction is slower still.
CASCATA_VECTOR_TARGET void sumStretchAvx2(const Stretch& stretch, std::span<std::int32_t> out) {
  StretchColumns columns;
  gatherSoundingColumns(stretch, columns);
  const int count = columns.count;
  const __m256i modulus = _mm256_set1_epi32(static_cast<std::int32_t>(kPhaseModulus));
  for (std::size_t first = 0; first < out.size(); first += kGroup) {
    for (int c = 0; c < count; ++c) {
      auto* phase = reinterpret_cast<__m256i*>(columns.phase.data() + c * kGroup);
      __m256i phaseCount = _mm256_load_si256(phase);
      _mm256_store_si256(reinterpret_cast<__m256i*>(columns.entry.data() + c * kGroup),
                         _mm256_srli_epi32(phaseCount, kFixedBits));
      // Below twice the modulus after the step, and taken back below it by an unsigned minimum:
      // where the count is smaller than the modulus, the difference wraps above both.
      phaseCount = _mm256_add_epi32(
          phaseCount, _mm256_load_si256(reinterpret_cast<const __m256i*>(columns.groupStep.data() + c * kGroup)));
      phaseCount = _mm256_min_epu32(phaseCount, _mm256_sub_epi32(phaseCount, modulus));
      _mm256_store_si256(phase, phaseCount);
    }
    const __m256d rampLow = _mm256_loadu_pd(stretch.rampAt + first);
    const __m256d rampHigh = _mm256_loadu_pd(stretch.rampAt + first + 4);
    __m256i sumLow = _mm256_setzero_si256(), sumHigh = _mm256_setzero_si256();
    int c = 0;
    // Two columns a turn, added to each other before the sums, so that the additions of the
    // sums wait on each other half as often.
    for (; c + 1 < count; c += 2) {
      const ColumnTerms one = columnTerms(stretch.sineTwice, columns.entry.data() + c * kGroup, columns.start[c],
                                          columns.change[c], rampLow, rampHigh);
      const ColumnTerms two = columnTerms(stretch.sineTwice, columns.entry.data() + (c + 1) * kGroup,
                                          columns.start[c + 1], columns.change[c + 1], rampLow, rampHigh);
      sumLow = _mm256_add_epi64(sumLow, _mm256_add_epi64(one.low, two.low));
      sumHigh = _mm256_add_epi64(sumHigh, _mm256_add_epi64(one.high, two.high));
    }
    if (c < count) {
      const ColumnTerms one = columnTerms(stretch.sineTwice, columns.entry.data() + c * kGroup, columns.start[c],
                                          columns.change[c], rampLow, rampHigh);
      sumLow = _mm256_add_epi64(sumLow, one.low);
      sumHigh = _mm256_add_epi64(sumHigh, one.high);
    }
    // The whole sums sit in the low halves of the 64-bit lanes.
    const __m256i lowHalves = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
    const __m128i sumsLow = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(sumLow, lowHalves));
    const __m128i sumsHigh = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(sumHigh, lowHalves));
    alignas(16) std::array<std::int32_t, kGroup> sums;
    _mm_store_si128(reinterpret_cast<__m128i*>(sums.data()), sumsLow);
    _mm_store_si128(reinterpret_cast<__m128i*>(sums.data() + 4), sumsHigh);
    std::copy_n(sums.begin(), std::min<std::size_t>(kGroup, out.size() - first), out.begin() + first);
  }
  correctTies(stretch, columns, out);
}
#endif

}  // namespace

RawSignal::RawSignal(const SynthesisPlan& plan, const SynthesisTables& tables, const AmplitudeGrid& grid,
                     SumKernel kernel)
    : plan_(plan), kernel_(SumKernel::Plain) {
  sine_ = tables.sine;
  for (std::size_t i = 0; i < sineTwice_.size(); ++i) sineTwice_[i] = sine_[i % kSinePeriod];
  rate_.assign(tables.rate.begin(), tables.rate.end());
  for (double rate : rate_) fixedRate_.push_back(static_cast<std::int64_t>(std::ldexp(rate, kFixedBits)));
  start_.assign(static_cast<std::size_t>(plan.segments) * plan.width, 0.0);
  change_.assign(start_.size(), 0.0);
  for (int r = 0; r < plan.segments; ++r)
    for (int c = 1; c <= plan.width; ++c) {
      const std::size_t at = static_cast<std::size_t>(r) * plan.width + (c - 1);
      start_[at] = grid.at(c, r);
      change_[at] = grid.at(c, r + 1) - grid.at(c, r);
    }
  // Position m + 1 of every segment reads ramp entry round((m + 1) * (100 / N)).
  rampAt_.assign(plan.samplesPerSegment + kGroup, 0.0);
  for (int m = 0; m < plan.samplesPerSegment; ++m)
    rampAt_[m] =
        tables.ramp[static_cast<std::size_t>(rt::roundHalfEven((m + 1) * static_cast<double>(plan.rampPerSample)))];
  if (kernel == SumKernel::Avx2 && rt::processorRunsAvx2() && phasesFitFixedPoint()) kernel_ = SumKernel::Avx2;
}

bool RawSignal::phasesFitFixedPoint() const {
  for (std::size_t c = 0; c < rate_.size(); ++c)
    if (std::ldexp(rate_[c], kFixedBits) != static_cast<double>(fixedRate_[c]) || fixedRate_[c] >= kPhaseModulus)
      return false;
  return kFirstTime + plan_.totalSamples < (1u << 24);
}

std::vector<SumKernel> RawSignal::kernelsOfThisProcessor() {
  std::vector<SumKernel> kernels{SumKernel::Plain};
  if (rt::processorRunsAvx2()) kernels.push_back(SumKernel::Avx2);
  return kernels;
}

void RawSignal::compute(std::uint32_t firstSample, std::span<std::int32_t> out) const {
  const auto n = static_cast<std::uint32_t>(plan_.samplesPerSegment);
  for (std::size_t i = 0; i < out.size();) {
    const std::uint32_t j = firstSample + static_cast<std::uint32_t>(i);
    const auto segment = static_cast<int>(j / n);
    const auto m = static_cast<int>(j % n);
    const auto stretch = out.subspan(i, std::min<std::size_t>(out.size() - i, n - m));
    if (kernel_ == SumKernel::Avx2)
      computeAvx2(segment, m, stretch);
    else
      computePlain(segment, m, stretch);
    i += stretch.size();
  }
}

void RawSignal::computePlain(int segment, int m, std::span<std::int32_t> out) const {
  const std::size_t row = static_cast<std::size_t>(segment) * plan_.width;
  const std::uint32_t firstSample = static_cast<std::uint32_t>(segment) * plan_.samplesPerSegment + m;
  for (std::size_t i = 0; i < out.size(); ++i) {
    // The time counter is a 32-bit float, exact over the whole sound.
    const auto t = static_cast<double>(static_cast<float>(kFirstTime + firstSample + i));
    const double rampValue = rampAt_[m + i];
    std::int32_t sum = 0;
    for (int c = 0; c < plan_.width; ++c) {
      const auto phase = rt::roundHalfEven(t * rate_[c]);
      const double envelope = start_[row + c] + change_[row + c] * rampValue;
      sum += static_cast<std::int32_t>(roundEven(envelope * static_cast<double>(sine_[phase % kSinePeriod])));
    }
    out[i] = sum;
  }
}

void RawSignal::computeAvx2([[maybe_unused]] int segment, [[maybe_unused]] int m,
                            [[maybe_unused]] std::span<std::int32_t> out) const {
#ifdef CASCATA_HAVE_AVX2_PATH
  const std::size_t row = static_cast<std::size_t>(segment) * plan_.width;
  sumStretchAvx2({plan_.width, start_.data() + row, change_.data() + row, rampAt_.data() + m, fixedRate_.data(),
                  sineTwice_.data(),
                  static_cast<std::int64_t>(kFirstTime) + static_cast<std::int64_t>(segment) * plan_.samplesPerSegment + m},
                 out);
#endif
}

}  // namespace cascata::fotosom
