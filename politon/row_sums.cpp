#include "politon/row_sums.hpp"

#include <algorithm>

#include "soundfile/level_adjuster.hpp"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CASCATA_HAVE_AVX2_PATH 1
#endif

namespace cascata::politon {

namespace {
constexpr double kUnitAmplitude = 1000.0;

void addSinesPlain(float* sums, const double* sines, int count) {
  for (int i = 0; i < count; ++i) sums[i] = static_cast<float>(sums[i] + sines[i]);
}

void fadeToSamplesPlain(float* sums, const float* fade, std::int16_t* samples, int count) {
  for (int i = 0; i < count; ++i) {
    sums[i] = sums[i] * fade[i];
    samples[i] = toneSample(sums[i]);
  }
}

float largestSumPlain(const float* sums, int count) {
  float largest = 0;
  for (int i = 0; i < count; ++i)
    if (sums[i] > largest) largest = sums[i];
  return largest;
}

#ifdef CASCATA_HAVE_AVX2_PATH
#define CASCATA_VECTOR_TARGET __attribute__((target("avx2,fma")))

// Eight registers of four sums each, kept in double precision across all the columns and
// rounded to single precision after every addition by adding and taking away
// C = 1.5 * 2^(e + 29), where 2^e <= |x| < 2^(e + 1): x + C then has the ulp of a float of
// x's binade and rounds there, to even (C's last bit is 0), and taking C away is exact. That
// is the cast's rounding for every sum that is 0 or a normal float, which every sum here is:
// a sine of at least 2^-20 is a multiple of 2^-72, so is every sum of them, and none is
// above 88. Simple operations in place of two conversions per addition.
constexpr int kRegisterSums = 32;

CASCATA_VECTOR_TARGET void sumColumnsAvx2(float* sums, const double* const* columns, int columnCount, int count) {
  const __m256d exponent = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FF0000000000000ll));
  const __m256d toFloatUlp = _mm256_set1_pd(0x1.8p29);
  int first = 0;
  for (; first + kRegisterSums <= count; first += kRegisterSums) {
    __m256d sum[kRegisterSums / 4];
#pragma GCC unroll 8
    for (int k = 0; k < kRegisterSums / 4; ++k) sum[k] = _mm256_setzero_pd();
    for (int c = 0; c < columnCount; ++c) {
      const double* sines = columns[c] + first;
#pragma GCC unroll 8
      for (int k = 0; k < kRegisterSums / 4; ++k) {
        const __m256d exact = _mm256_add_pd(sum[k], _mm256_loadu_pd(sines + 4 * k));
        const __m256d shift = _mm256_mul_pd(_mm256_and_pd(exact, exponent), toFloatUlp);
        sum[k] = _mm256_sub_pd(_mm256_add_pd(exact, shift), shift);
      }
    }
#pragma GCC unroll 8
    for (int k = 0; k < kRegisterSums / 4; ++k) _mm_storeu_ps(sums + first + 4 * k, _mm256_cvtpd_ps(sum[k]));
  }
  std::fill(sums + first, sums + count, 0.0f);
  for (int c = 0; c < columnCount; ++c) addSinesPlain(sums + first, columns[c] + first, count - first);
}

// The product 1000 sum is exact in double, rounding it ties to even, and the saturating
// narrowing clips as toneSample does (no sum comes near the 32-bit limits).
CASCATA_VECTOR_TARGET __m128i samplesOf(__m128 sums) {
  const __m256d scale = _mm256_set1_pd(kUnitAmplitude);
  const __m256d scaled = _mm256_mul_pd(_mm256_cvtps_pd(sums), scale);
  return _mm256_cvtpd_epi32(_mm256_round_pd(scaled, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC));
}

CASCATA_VECTOR_TARGET void fadeToSamplesAvx2(float* sums, const float* fade, std::int16_t* samples, int count) {
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256 faded = _mm256_mul_ps(_mm256_loadu_ps(sums + i), _mm256_loadu_ps(fade + i));
    _mm256_storeu_ps(sums + i, faded);
    const __m128i low = samplesOf(_mm256_castps256_ps128(faded)), high = samplesOf(_mm256_extractf128_ps(faded, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(samples + i), _mm_packs_epi32(low, high));
  }
  fadeToSamplesPlain(sums + i, fade + i, samples + i, count - i);
}

// The order of comparing does not matter: the sums are never NaN.
CASCATA_VECTOR_TARGET float largestSumAvx2(const float* sums, int count) {
  __m256 largest8 = _mm256_setzero_ps();
  int i = 0;
  for (; i + 8 <= count; i += 8) largest8 = _mm256_max_ps(_mm256_loadu_ps(sums + i), largest8);
  __m128 largest4 = _mm_max_ps(_mm256_castps256_ps128(largest8), _mm256_extractf128_ps(largest8, 1));
  largest4 = _mm_max_ps(largest4, _mm_movehl_ps(largest4, largest4));
  largest4 = _mm_max_ss(largest4, _mm_shuffle_ps(largest4, largest4, 1));
  const float tail = largestSumPlain(sums + i, count - i);
  const float vector = _mm_cvtss_f32(largest4);
  return tail > vector ? tail : vector;
}
#endif
}  // namespace

std::int16_t toneSample(float sum) { return soundfile::toSample(static_cast<double>(sum) * kUnitAmplitude); }

void sumColumns(ToneKernel kernel, float* sums, const double* const* columns, int columnCount, int count) {
#ifdef CASCATA_HAVE_AVX2_PATH
  if (kernel == ToneKernel::Avx2) return sumColumnsAvx2(sums, columns, columnCount, count);
#endif
  std::fill(sums, sums + count, 0.0f);
  for (int c = 0; c < columnCount; ++c) addSinesPlain(sums, columns[c], count);
}

void fadeToSamples(ToneKernel kernel, float* sums, const float* fade, std::int16_t* samples, int count) {
#ifdef CASCATA_HAVE_AVX2_PATH
  if (kernel == ToneKernel::Avx2) return fadeToSamplesAvx2(sums, fade, samples, count);
#endif
  fadeToSamplesPlain(sums, fade, samples, count);
}

float largestSum(ToneKernel kernel, const float* sums, int count) {
#ifdef CASCATA_HAVE_AVX2_PATH
  if (kernel == ToneKernel::Avx2) return largestSumAvx2(sums, count);
#endif
  return largestSumPlain(sums, count);
}

}  // namespace cascata::politon
