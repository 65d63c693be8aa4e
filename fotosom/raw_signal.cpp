#include "fotosom/raw_signal.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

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

bool processorRunsAvx2() {
#ifdef CASCATA_HAVE_AVX2_PATH
  static const bool haveAvx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return haveAvx2;
#else
  return false;
#endif
}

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

// Eight consecutive samples at a time, one column after another. Each lane keeps its column's
// phase as a fixed-point count, advanced by additions; its nearest table entry is that count
// rounded, ties to even, which the double path got by a multiplication and a rounding. The
// envelope a0 + d ramp is exact in a fused operation, d ramp being exact in double; the
// product with the sine is rounded to double before it is rounded to a whole number, as in
// the formula.
CASCATA_VECTOR_TARGET void sumStretchAvx2(const Stretch& stretch, std::span<std::int32_t> out) {
  constexpr int kRound = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;
  alignas(32) std::array<std::int32_t, kGroup * kMaxWidth> phases;
  std::array<std::int32_t, kMaxWidth> groupStep;
  for (int c = 0; c < stretch.columns; ++c) {
    const std::int64_t rate = stretch.fixedRate[c];
    for (int lane = 0; lane < kGroup; ++lane)
      phases[c * kGroup + lane] = static_cast<std::int32_t>((stretch.firstTime + lane) * rate % kPhaseModulus);
    groupStep[c] = static_cast<std::int32_t>(kGroup * rate % kPhaseModulus);
  }
  const __m256i modulus = _mm256_set1_epi32(static_cast<std::int32_t>(kPhaseModulus));
  const __m256i halfBelow = _mm256_set1_epi32((1 << (kFixedBits - 1)) - 1);
  const __m256i one = _mm256_set1_epi32(1);
  for (std::size_t first = 0; first < out.size(); first += kGroup) {
    const __m256d rampLow = _mm256_loadu_pd(stretch.rampAt + first);
    const __m256d rampHigh = _mm256_loadu_pd(stretch.rampAt + first + 4);
    __m256d sumLow = _mm256_setzero_pd();
    __m256d sumHigh = _mm256_setzero_pd();
    for (int c = 0; c < stretch.columns; ++c) {
      auto* phase = reinterpret_cast<__m256i*>(phases.data() + c * kGroup);
      __m256i count = _mm256_load_si256(phase);
      const __m256i odd = _mm256_and_si256(_mm256_srli_epi32(count, kFixedBits), one);
      const __m256i entry = _mm256_srli_epi32(_mm256_add_epi32(count, _mm256_add_epi32(halfBelow, odd)), kFixedBits);
      // Two entries a register on their way out of the vector: the gather instruction is
      // slower than these loads on some processors, and no faster on others.
      const __m128i entriesLow = _mm256_castsi256_si128(entry);
      const __m128i entriesHigh = _mm256_extracti128_si256(entry, 1);
      const auto e01 = static_cast<std::uint64_t>(_mm_cvtsi128_si64(entriesLow));
      const auto e23 = static_cast<std::uint64_t>(_mm_extract_epi64(entriesLow, 1));
      const auto e45 = static_cast<std::uint64_t>(_mm_cvtsi128_si64(entriesHigh));
      const auto e67 = static_cast<std::uint64_t>(_mm_extract_epi64(entriesHigh, 1));
      const double* table = stretch.sineTwice;
      const __m256d sineLow = _mm256_setr_pd(table[static_cast<std::uint32_t>(e01)], table[e01 >> 32],
                                             table[static_cast<std::uint32_t>(e23)], table[e23 >> 32]);
      const __m256d sineHigh = _mm256_setr_pd(table[static_cast<std::uint32_t>(e45)], table[e45 >> 32],
                                              table[static_cast<std::uint32_t>(e67)], table[e67 >> 32]);
      const __m256d a0 = _mm256_set1_pd(stretch.start[c]);
      const __m256d d = _mm256_set1_pd(stretch.change[c]);
      sumLow = _mm256_add_pd(sumLow, _mm256_round_pd(_mm256_mul_pd(_mm256_fmadd_pd(d, rampLow, a0), sineLow), kRound));
      sumHigh =
          _mm256_add_pd(sumHigh, _mm256_round_pd(_mm256_mul_pd(_mm256_fmadd_pd(d, rampHigh, a0), sineHigh), kRound));
      // Below twice the modulus after the step, and taken back below it by an unsigned minimum:
      // where the count is smaller than the modulus, the difference wraps above both.
      count = _mm256_add_epi32(count, _mm256_set1_epi32(groupStep[c]));
      count = _mm256_min_epu32(count, _mm256_sub_epi32(count, modulus));
      _mm256_store_si256(phase, count);
    }
    // Every term is a whole number below 2^8 in size: the sums are exact in any order.
    alignas(32) std::array<std::int32_t, kGroup> sums;
    _mm_store_si128(reinterpret_cast<__m128i*>(sums.data()), _mm256_cvtpd_epi32(sumLow));
    _mm_store_si128(reinterpret_cast<__m128i*>(sums.data() + 4), _mm256_cvtpd_epi32(sumHigh));
    std::copy_n(sums.begin(), std::min<std::size_t>(kGroup, out.size() - first), out.begin() + first);
  }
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
  if (kernel == SumKernel::Avx2 && processorRunsAvx2() && phasesFitFixedPoint()) kernel_ = SumKernel::Avx2;
}

bool RawSignal::phasesFitFixedPoint() const {
  for (std::size_t c = 0; c < rate_.size(); ++c)
    if (std::ldexp(rate_[c], kFixedBits) != static_cast<double>(fixedRate_[c]) || fixedRate_[c] >= kPhaseModulus)
      return false;
  return kFirstTime + plan_.totalSamples < (1u << 24);
}

std::vector<SumKernel> RawSignal::kernelsOfThisProcessor() {
  std::vector<SumKernel> kernels{SumKernel::Plain};
  if (processorRunsAvx2()) kernels.push_back(SumKernel::Avx2);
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
