#include "fotosom/raw_signal.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/runtime/rounding.hpp"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CASCATA_HAVE_AVX2_PATH 1
#endif

namespace cascata::fotosom {

namespace {
constexpr int kLanes = 4;
constexpr int kColumnBlock = 2 * kLanes;
constexpr int kMaxPaddedColumns = (kMaxWidth + kColumnBlock - 1) / kColumnBlock * kColumnBlock;

// Round to nearest, ties to even: the platform's rule, written for doubles we know are integral
// after rounding.
double roundEven(double value) { return static_cast<double>(rt::roundHalfEven(value)); }

#ifdef CASCATA_HAVE_AVX2_PATH
#define CASCATA_VECTOR_TARGET __attribute__((target("avx2,fma")))

struct ColumnTerms {
  __m256d time, halfTurn, inversePeriod, period;
};

// Sine table entries of four columns: round(t rate) mod 255. The fused operations here cannot
// change a result: the turn count has a margin of 0.002 to the next whole number (the phase is
// below 2^26), and phase - 255 turns is a whole number that a double holds exactly.
CASCATA_VECTOR_TARGET __attribute__((always_inline)) inline __m128i sineEntriesAvx2(const ColumnTerms& terms,
                                                                                    const double* rate) {
  constexpr int kRound = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;
  const __m256d phase = _mm256_round_pd(_mm256_mul_pd(terms.time, _mm256_loadu_pd(rate)), kRound);
  const __m256d turns = _mm256_floor_pd(_mm256_fmadd_pd(phase, terms.inversePeriod, terms.halfTurn));
  return _mm256_cvttpd_epi32(_mm256_fnmadd_pd(turns, terms.period, phase));
}

// round(envelope x sine), the product rounded to double before it is rounded to a whole number.
CASCATA_VECTOR_TARGET __attribute__((always_inline)) inline __m256d contributionAvx2(__m256d value,
                                                                                     const double* envelope) {
  constexpr int kRound = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;
  return _mm256_round_pd(_mm256_mul_pd(_mm256_loadu_pd(envelope), value), kRound);
}

// columns: a multiple of 8.
CASCATA_VECTOR_TARGET std::int32_t sumColumnsAvx2(const float* sine, const double* rate, const double* envelope,
                                                  int columns, double t) {
  const ColumnTerms terms{_mm256_set1_pd(t), _mm256_set1_pd(0.5 / kSinePeriod), _mm256_set1_pd(1.0 / kSinePeriod),
                          _mm256_set1_pd(kSinePeriod)};
  const __m256 allLanes = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
  __m256d sumA = _mm256_setzero_pd();
  __m256d sumB = _mm256_setzero_pd();
  for (int c = 0; c < columns; c += 2 * kLanes) {
    const __m256i entries =
        _mm256_set_m128i(sineEntriesAvx2(terms, rate + c + kLanes), sineEntriesAvx2(terms, rate + c));
    // One gather of eight single-precision entries, widened exactly. The masked form: the
    // plain one reads an undefined register that GCC 12 warns about.
    const __m256 values = _mm256_mask_i32gather_ps(_mm256_setzero_ps(), sine, entries, allLanes, 4);
    sumA = _mm256_add_pd(sumA, contributionAvx2(_mm256_cvtps_pd(_mm256_castps256_ps128(values)), envelope + c));
    sumB =
        _mm256_add_pd(sumB, contributionAvx2(_mm256_cvtps_pd(_mm256_extractf128_ps(values, 1)), envelope + c + kLanes));
  }
  // Every term is a whole number below 2^16 in size: the sums are exact in any order.
  alignas(32) double lanes[kLanes];
  _mm256_store_pd(lanes, _mm256_add_pd(sumA, sumB));
  return static_cast<std::int32_t>(lanes[0] + lanes[1] + lanes[2] + lanes[3]);
}
#endif

}  // namespace

RawSignal::RawSignal(const SynthesisPlan& plan, const SynthesisTables& tables, const AmplitudeGrid& grid)
    : paddedColumns_((plan.width + kColumnBlock - 1) / kColumnBlock * kColumnBlock), plan_(plan) {
  sine_ = tables.sine;
  rate_.assign(paddedColumns_, 0.0);
  for (int c = 0; c < plan.width; ++c) rate_[c] = tables.rate[c];
  start_.assign(static_cast<std::size_t>(plan.segments) * paddedColumns_, 0.0);
  change_.assign(start_.size(), 0.0);
  for (int r = 0; r < plan.segments; ++r)
    for (int c = 1; c <= plan.width; ++c) {
      const std::size_t at = static_cast<std::size_t>(r) * paddedColumns_ + (c - 1);
      start_[at] = grid.at(c, r);
      change_[at] = grid.at(c, r + 1) - grid.at(c, r);
    }
  // Position m + 1 of every segment reads ramp entry round((m + 1) * (100 / N)).
  rampAt_.resize(plan.samplesPerSegment);
  for (int m = 0; m < plan.samplesPerSegment; ++m)
    rampAt_[m] =
        tables.ramp[static_cast<std::size_t>(rt::roundHalfEven((m + 1) * static_cast<double>(plan.rampPerSample)))];
}

bool RawSignal::usesVectorUnit() {
#ifdef CASCATA_HAVE_AVX2_PATH
  static const bool haveAvx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return haveAvx2;
#else
  return false;
#endif
}

template <typename SumColumns>
void RawSignal::forEachSample(std::uint32_t firstSample, std::span<std::int32_t> out,
                              const SumColumns& sumColumns) const {
  const auto n = static_cast<std::uint32_t>(plan_.samplesPerSegment);
  std::size_t i = 0;
  while (i < out.size()) {
    const std::uint32_t j = firstSample + static_cast<std::uint32_t>(i);
    const std::uint32_t segment = j / n;
    const std::size_t row = static_cast<std::size_t>(segment) * paddedColumns_;
    const std::size_t end = std::min<std::size_t>(out.size(), i + (n - j % n));
    for (std::uint32_t m = j % n; i < end; ++i, ++m) {
      // The time counter is a 32-bit float, exact over the whole sound.
      const auto t = static_cast<double>(static_cast<float>(kFirstTime + firstSample + i));
      out[i] = sumColumns(row, t, rampAt_[m]);
    }
  }
}

void RawSignal::compute(std::uint32_t firstSample, std::span<std::int32_t> out) const {
#ifdef CASCATA_HAVE_AVX2_PATH
  if (usesVectorUnit()) {
    // a0 + d ramp[k] changes only when k does, every 5.5 samples or more: worked out once then.
    std::array<double, kMaxPaddedColumns> envelope{};
    std::size_t envelopeRow = SIZE_MAX;
    double envelopeRamp = -1;
    forEachSample(firstSample, out, [&](std::size_t row, double t, double rampValue) {
      if (row != envelopeRow || rampValue != envelopeRamp) {
        for (int c = 0; c < paddedColumns_; ++c) envelope[c] = start_[row + c] + change_[row + c] * rampValue;
        envelopeRow = row;
        envelopeRamp = rampValue;
      }
      return sumColumnsAvx2(sine_.data(), rate_.data(), envelope.data(), paddedColumns_, t);
    });
    return;
  }
#endif
  computePlain(firstSample, out);
}

void RawSignal::computePlain(std::uint32_t firstSample, std::span<std::int32_t> out) const {
  forEachSample(firstSample, out, [&](std::size_t row, double t, double rampValue) {
    std::int32_t sum = 0;
    for (int c = 0; c < plan_.width; ++c) {
      const auto phase = rt::roundHalfEven(t * rate_[c]);
      const double envelope = start_[row + c] + change_[row + c] * rampValue;
      sum += static_cast<std::int32_t>(roundEven(envelope * static_cast<double>(sine_[phase % kSinePeriod])));
    }
    return sum;
  });
}

}  // namespace cascata::fotosom
