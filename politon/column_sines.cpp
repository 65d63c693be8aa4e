#include "politon/column_sines.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "politon/double_double.hpp"
#include "politon/std_sin_neighbours.hpp"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CASCATA_HAVE_AVX2_PATH 1
#endif

namespace cascata::politon {

namespace {

// sin x and cos x by their series, for 0 < x < 1.4: the terms fall below 2^-120 long before
// the 40th.
template <typename Product>
[[gnu::always_inline]] inline void seriesSinCos(double x, DoubleDouble& sine, DoubleDouble& cosine, Product product) {
  const DoubleDouble square = product(x, x);
  DoubleDouble sineTerm{x}, cosineTerm{1.0};
  sine = sineTerm;
  cosine = cosineTerm;
  for (int k = 2; k < 40; k += 2) {
    cosineTerm = -divide(multiply(cosineTerm, square, product), static_cast<double>(k - 1) * k, product);
    sineTerm = -divide(multiply(sineTerm, square, product), static_cast<double>(k) * (k + 1), product);
    cosine = cosine + cosineTerm;
    sine = sine + sineTerm;
  }
}

// The angle turned on by the angle of (stepSine, stepCosine).
template <typename Product>
[[gnu::always_inline]] inline void rotate(DoubleDouble& sine, DoubleDouble& cosine, DoubleDouble stepSine, DoubleDouble stepCosine, Product product) {
  const DoubleDouble nextSine = multiply(sine, stepCosine, product) + multiply(cosine, stepSine, product);
  cosine = multiply(cosine, stepCosine, product) - multiply(sine, stepSine, product);
  sine = nextSine;
}

// The angles b step one after the other, then 80a step.
template <typename Product>
[[gnu::always_inline]] inline RotationTables rotationTables(double step, Product product) {
  RotationTables tables;
  DoubleDouble stepSine, stepCosine;
  seriesSinCos(step, stepSine, stepCosine, product);
  DoubleDouble sine = stepSine, cosine = stepCosine;
  for (int b = 0; b < kSineBlockSamples; ++b) {
    if (b > 0) rotate(sine, cosine, stepSine, stepCosine, product);
    tables.sinHi[b] = sine.hi;
    tables.sinLo[b] = sine.lo;
    tables.cosHi[b] = cosine.hi;
    tables.cosLo[b] = cosine.lo;
  }
  const DoubleDouble blockSine{sine}, blockCosine{cosine};
  sine = DoubleDouble{0.0};
  cosine = DoubleDouble{1.0};
  for (int a = 0; a < kSineBlocks; ++a) {
    if (a > 0) rotate(sine, cosine, blockSine, blockCosine, product);
    tables.blockSinHi[a] = sine.hi;
    tables.blockSinLo[a] = sine.lo;
    tables.blockCosHi[a] = cosine.hi;
    tables.blockCosLo[a] = cosine.lo;
  }
  return tables;
}

RotationTables splitTables(double step) { return rotationTables(step, SplitProduct{}); }

#ifdef CASCATA_HAVE_AVX2_PATH
// The exact product in two instructions, where the processor fuses multiply and add.
struct FusedProduct {
  [[gnu::always_inline]] DoubleDouble operator()(double a, double b) const {
    const double product = a * b;
    return {product, __builtin_fma(a, b, -product)};
  }
};

__attribute__((target("avx2,fma"))) RotationTables fusedTables(double step) {
  return rotationTables(step, FusedProduct{});
}
#else
RotationTables fusedTables(double step) { return splitTables(step); }
#endif

}  // namespace

ColumnSines::ColumnSines(const ToneTables& tables, int column, ToneKernel kernel)
    : kernel_(kernelOfThisProcessor(kernel)),
      tables_(kernel_ == ToneKernel::Avx2 ? fusedTables(tables.toneStep[column]) : splitTables(tables.toneStep[column])) {
  const std::span<const std::uint32_t> all = stdSinNeighbours();
  const auto first = std::find_if(all.begin(), all.end(), [&](std::uint32_t e) { return stdSinNeighbourColumn(e) >= column; });
  const auto last = std::find_if(first, all.end(), [&](std::uint32_t e) { return stdSinNeighbourColumn(e) > column; });
  neighbours_ = std::span(first, last);
}

void ColumnSines::fill(int first, std::span<double> out) const {
  const int firstBlock = first / kSineBlockSamples;
  const int blocks = static_cast<int>(out.size()) / kSineBlockSamples;
  for (int i = 0; i < blocks; ++i) {
    double* blockOut = out.data() + i * kSineBlockSamples;
    if (kernel_ == ToneKernel::Avx2)
      fillAvx2(firstBlock + i, blockOut);
    else
      fillPlain(firstBlock + i, blockOut);
  }
  for (std::uint32_t entry : neighbours_) {
    const int i = stdSinNeighbourSample(entry) - 1 - first;
    if (i < 0 || i >= static_cast<int>(out.size())) continue;
    const auto bits = std::bit_cast<std::uint64_t>(out[i]);
    out[i] = std::bit_cast<double>(stdSinNeighbourAway(entry) ? bits + 1 : bits - 1);
  }
}

void ColumnSines::fillPlain(int block, double* out) const {
  const DoubleDouble blockSine{tables_.blockSinHi[block], tables_.blockSinLo[block]};
  const DoubleDouble blockCosine{tables_.blockCosHi[block], tables_.blockCosLo[block]};
  for (int b = 0; b < kSineBlockSamples; ++b) {
    const DoubleDouble p = SplitProduct{}(blockSine.hi, tables_.cosHi[b]);
    const DoubleDouble q = SplitProduct{}(blockCosine.hi, tables_.sinHi[b]);
    const DoubleDouble leading = twoSum(p.hi, q.hi);
    const double trailing = ((p.lo + q.lo) + leading.lo) +
                            ((blockSine.hi * tables_.cosLo[b] + blockSine.lo * tables_.cosHi[b]) +
                             (blockCosine.hi * tables_.sinLo[b] + blockCosine.lo * tables_.sinHi[b]));
    out[b] = leading.hi + trailing;
  }
}

#ifdef CASCATA_HAVE_AVX2_PATH
// The same four at a time, the exact products from fused multiply-adds.
__attribute__((target("avx2,fma"))) void ColumnSines::fillAvx2(int block, double* out) const {
  const __m256d sh = _mm256_set1_pd(tables_.blockSinHi[block]), sl = _mm256_set1_pd(tables_.blockSinLo[block]);
  const __m256d ch = _mm256_set1_pd(tables_.blockCosHi[block]), cl = _mm256_set1_pd(tables_.blockCosLo[block]);
  for (int b = 0; b < kSineBlockSamples; b += 4) {
    const __m256d bsh = _mm256_loadu_pd(tables_.sinHi.data() + b), bsl = _mm256_loadu_pd(tables_.sinLo.data() + b);
    const __m256d bch = _mm256_loadu_pd(tables_.cosHi.data() + b), bcl = _mm256_loadu_pd(tables_.cosLo.data() + b);
    const __m256d p = _mm256_mul_pd(sh, bch), pLo = _mm256_fmsub_pd(sh, bch, p);
    const __m256d q = _mm256_mul_pd(ch, bsh), qLo = _mm256_fmsub_pd(ch, bsh, q);
    const __m256d leading = _mm256_add_pd(p, q);
    const __m256d qPart = _mm256_sub_pd(leading, p);
    const __m256d leadingLo =
        _mm256_add_pd(_mm256_sub_pd(p, _mm256_sub_pd(leading, qPart)), _mm256_sub_pd(q, qPart));
    // The cross terms of hi times lo, summed beside the leading part rather than after it.
    const __m256d cross =
        _mm256_add_pd(_mm256_fmadd_pd(sh, bcl, _mm256_mul_pd(sl, bch)), _mm256_fmadd_pd(ch, bsl, _mm256_mul_pd(cl, bsh)));
    const __m256d trailing = _mm256_add_pd(_mm256_add_pd(pLo, qLo), _mm256_add_pd(leadingLo, cross));
    _mm256_storeu_pd(out + b, _mm256_add_pd(leading, trailing));
  }
}
#else
void ColumnSines::fillAvx2(int block, double* out) const { fillPlain(block, out); }
#endif

}  // namespace cascata::politon
