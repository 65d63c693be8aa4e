#include "politon/row_sums.hpp"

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

// The conversions round to nearest, as the casts do.
CASCATA_VECTOR_TARGET void addSinesAvx2(float* sums, const double* sines, int count) {
  int i = 0;
  for (; i + 4 <= count; i += 4)
    _mm_storeu_ps(sums + i,
                  _mm256_cvtpd_ps(_mm256_add_pd(_mm256_cvtps_pd(_mm_loadu_ps(sums + i)), _mm256_loadu_pd(sines + i))));
  addSinesPlain(sums + i, sines + i, count - i);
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

void addSines(ToneKernel kernel, float* sums, const double* sines, int count) {
#ifdef CASCATA_HAVE_AVX2_PATH
  if (kernel == ToneKernel::Avx2) return addSinesAvx2(sums, sines, count);
#endif
  addSinesPlain(sums, sines, count);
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
