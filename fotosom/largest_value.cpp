/*
 * Finds the largest value of a span, never less than a given floor. On x86 processors with AVX2
 * whole groups of eight go through vector code, and a plain loop finishes the rest; elsewhere that
 * loop does everything.
 */
#include "fotosom/largest_value.hpp"

#include <algorithm>
#include <cstddef>

#include "platform/runtime/vector_unit.hpp"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CASCATA_HAVE_AVX2_PATH 1
#endif

namespace cascata::fotosom {

namespace {

#ifdef CASCATA_HAVE_AVX2_PATH
// Returns how many values it has looked at, a multiple of eight.
__attribute__((target("avx2"))) std::size_t largestAvx2(std::span<const std::int32_t> values, std::int32_t& largest) {
  // Every lane starts at the floor, so it takes part in the result.
  __m256i lanes = _mm256_set1_epi32(largest);
  std::size_t i = 0;
  for (; i + 8 <= values.size(); i += 8)
    lanes = _mm256_max_epi32(lanes, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values.data() + i)));
  // Folds eight lanes to four, two, then one: 3 9 1 4 and 7 2 8 5 give 7 9 8 5, then 8 9 8 9, then
  // 9.
  __m128i half = _mm_max_epi32(_mm256_castsi256_si128(lanes), _mm256_extracti128_si256(lanes, 1));
  half = _mm_max_epi32(half, _mm_shuffle_epi32(half, _MM_SHUFFLE(1, 0, 3, 2)));
  half = _mm_max_epi32(half, _mm_shuffle_epi32(half, _MM_SHUFFLE(2, 3, 0, 1)));
  largest = _mm_cvtsi128_si32(half);
  return i;
}
#endif

}  // namespace

std::int32_t largestValue(std::span<const std::int32_t> values, std::int32_t atLeast, bool withAvx2) {
  std::int32_t largest = atLeast;
  std::size_t done = 0;
#ifdef CASCATA_HAVE_AVX2_PATH
  if (withAvx2 && rt::processorRunsAvx2()) done = largestAvx2(values, largest);
#else
  (void)withAvx2;
#endif
  for (std::int32_t value : values.subspan(done)) largest = std::max(largest, value);
  return largest;
}

}  // namespace cascata::fotosom
