/*
 * Turns raw sums into 16-bit samples by one common gain, with clipping and rounding. The vector
 * loop takes whole groups of eight from the front and returns how many it wrote; the plain loop
 * carries on from that index, or does the whole span when the vector path is not taken.
 */
#include "fotosom/sample_scaling.hpp"

#include <algorithm>
#include <cstddef>

#include "platform/runtime/vector_unit.hpp"
#include "soundfile/level_adjuster.hpp"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CASCATA_HAVE_AVX2_PATH 1
#endif

namespace cascata::fotosom {

namespace {

void scalePlain(std::span<const std::int32_t> raw, double gain, std::span<std::int16_t> samples) {
  std::transform(raw.begin(), raw.end(), samples.begin(),
                 [gain](std::int32_t value) { return soundfile::toSample(value * gain); });
}

#ifdef CASCATA_HAVE_AVX2_PATH
// Clipped first and rounded after, as toSample does; a clipped value is whole already.
__attribute__((target("avx2"))) std::size_t scaleAvx2(std::span<const std::int32_t> raw, double gain,
                                                       std::span<std::int16_t> samples) {
  // The rounding mode is named in the instruction, so ties go to even whatever mode is set: 2.5
  // becomes 2 and 3.5 becomes 4.
  constexpr int kRound = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;
  const __m256d factor = _mm256_set1_pd(gain);
  const __m256d lowest = _mm256_set1_pd(-32768.0);
  const __m256d highest = _mm256_set1_pd(32767.0);
  std::size_t i = 0;
  // With 19 values i stops at 16 and the last three are left to the caller.
  for (; i + 8 <= raw.size(); i += 8) {
    __m128i whole[2];
    for (int half = 0; half < 2; ++half) {
      const __m128i values = _mm_loadu_si128(reinterpret_cast<const __m128i*>(raw.data() + i + 4 * half));
      const __m256d scaled = _mm256_mul_pd(_mm256_cvtepi32_pd(values), factor);
      whole[half] = _mm256_cvtpd_epi32(_mm256_round_pd(_mm256_min_pd(_mm256_max_pd(scaled, lowest), highest), kRound));
    }
    // Both halves already fit 16 bits, so the saturation of the pack alters no value.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(samples.data() + i), _mm_packs_epi32(whole[0], whole[1]));
  }
  return i;
}
#endif

}  // namespace

void scaleToSamples(std::span<const std::int32_t> raw, double gain, std::span<std::int16_t> samples, bool withAvx2) {
  std::size_t done = 0;
#ifdef CASCATA_HAVE_AVX2_PATH
  if (withAvx2 && rt::processorRunsAvx2()) done = scaleAvx2(raw, gain, samples);
#else
  (void)withAvx2;
#endif
  scalePlain(raw.subspan(done), gain, samples.subspan(done));
}

}  // namespace cascata::fotosom
