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
template <typename T, typename Product>
[[gnu::always_inline]] inline void seriesSinCos(T x, BasicDoubleDouble<T>& sine, BasicDoubleDouble<T>& cosine,
                                                Product product) {
  const BasicDoubleDouble<T> square = product(x, x);
  BasicDoubleDouble<T> sineTerm{x}, cosineTerm{T{} + 1.0};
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
template <typename T, typename Product>
[[gnu::always_inline]] inline void rotate(BasicDoubleDouble<T>& sine, BasicDoubleDouble<T>& cosine,
                                          BasicDoubleDouble<T> stepSine, BasicDoubleDouble<T> stepCosine, Product product) {
  const BasicDoubleDouble<T> nextSine = multiply(sine, stepCosine, product) + multiply(cosine, stepSine, product);
  cosine = multiply(cosine, stepCosine, product) - multiply(sine, stepSine, product);
  sine = nextSine;
}

[[gnu::always_inline]] inline double lane(double value, int) { return value; }
// GCC's vectors of four doubles go through the generic steps inlined; clang refuses them as
// arguments of functions built without AVX, and takes the columns one at a time.
#if defined(CASCATA_HAVE_AVX2_PATH) && !defined(__clang__)
#define CASCATA_HAVE_VECTOR_TABLES 1
using Double4 = double __attribute__((vector_size(32)));
[[gnu::always_inline]] inline double lane(Double4 value, int j) { return value[j]; }
#endif

// The tables of the steps in step's lanes, one after the other into out: the angles b step
// one after the other, then 80a step.
template <typename T, typename Product>
[[gnu::always_inline]] inline void rotationTables(T step, Product product, RotationTables* out, int lanes) {
  BasicDoubleDouble<T> stepSine, stepCosine;
  seriesSinCos(step, stepSine, stepCosine, product);
  BasicDoubleDouble<T> sine = stepSine, cosine = stepCosine;
  for (int b = 0; b < kSineBlockSamples; ++b) {
    if (b > 0) rotate(sine, cosine, stepSine, stepCosine, product);
    for (int j = 0; j < lanes; ++j) {
      out[j].sinHi[b] = lane(sine.hi, j);
      out[j].sinLo[b] = lane(sine.lo, j);
      out[j].cosHi[b] = lane(cosine.hi, j);
      out[j].cosLo[b] = lane(cosine.lo, j);
    }
  }
  const BasicDoubleDouble<T> blockSine = sine, blockCosine = cosine;
  sine = {};
  cosine = {T{} + 1.0};
  for (int a = 0; a < kSineBlocks; ++a) {
    if (a > 0) rotate(sine, cosine, blockSine, blockCosine, product);
    for (int j = 0; j < lanes; ++j) {
      out[j].blockSinHi[a] = lane(sine.hi, j);
      out[j].blockSinLo[a] = lane(sine.lo, j);
      out[j].blockCosHi[a] = lane(cosine.hi, j);
      out[j].blockCosLo[a] = lane(cosine.lo, j);
    }
  }
}

void splitTables(const ToneTables& tables, std::span<const int> columns, RotationTables* out) {
  for (std::size_t i = 0; i < columns.size(); ++i)
    rotationTables(static_cast<double>(tables.toneStep[columns[i]]), SplitProduct{}, out + i, 1);
}

#ifdef CASCATA_HAVE_VECTOR_TABLES
// Four columns at a time, one in each lane; the last lanes of the last four repeat its last
// column and are not kept. The products split as in the plain kernel: a fused multiply-add
// would be fewer instructions, but the generic steps cannot take one in.
__attribute__((target("avx2,fma"))) void vectorTables(const ToneTables& tables, std::span<const int> columns,
                                                     RotationTables* out) {
  for (std::size_t i = 0; i < columns.size(); i += 4) {
    Double4 steps;
    for (int j = 0; j < 4; ++j)
      steps[j] = tables.toneStep[columns[std::min(i + j, columns.size() - 1)]];
    rotationTables(steps, SplitProduct{}, out + i, static_cast<int>(std::min<std::size_t>(4, columns.size() - i)));
  }
}
#else
void vectorTables(const ToneTables& tables, std::span<const int> columns, RotationTables* out) {
  splitTables(tables, columns, out);
}
#endif

std::span<const std::uint32_t> neighboursOf(int column) {
  const std::span<const std::uint32_t> all = stdSinNeighbours();
  const auto first = std::find_if(all.begin(), all.end(), [&](std::uint32_t e) { return stdSinNeighbourColumn(e) >= column; });
  const auto last = std::find_if(first, all.end(), [&](std::uint32_t e) { return stdSinNeighbourColumn(e) > column; });
  return {first, last};
}

}  // namespace

ColumnSines::ColumnSines(const ToneTables& tables, std::span<const int> columns, ToneKernel kernel)
    : kernel_(kernelOfThisProcessor(kernel)), tables_(std::make_unique_for_overwrite<RotationTables[]>(columns.size())) {
  if (kernel_ == ToneKernel::Avx2)
    vectorTables(tables, columns, tables_.get());
  else
    splitTables(tables, columns, tables_.get());
  for (int column : columns) neighbours_.push_back(neighboursOf(column));
}

void ColumnSines::fill(std::size_t index, int first, std::span<double> out) const {
  const RotationTables& tables = tables_[index];
  const int firstBlock = first / kSineBlockSamples;
  const int blocks = static_cast<int>(out.size()) / kSineBlockSamples;
  for (int i = 0; i < blocks; ++i) {
    double* blockOut = out.data() + i * kSineBlockSamples;
    if (kernel_ == ToneKernel::Avx2)
      fillAvx2(tables, firstBlock + i, blockOut);
    else
      fillPlain(tables, firstBlock + i, blockOut);
  }
  for (std::uint32_t entry : neighbours_[index]) {
    const int i = stdSinNeighbourSample(entry) - 1 - first;
    if (i < 0 || i >= static_cast<int>(out.size())) continue;
    const auto bits = std::bit_cast<std::uint64_t>(out[i]);
    out[i] = std::bit_cast<double>(stdSinNeighbourAway(entry) ? bits + 1 : bits - 1);
  }
}

void ColumnSines::fillPlain(const RotationTables& tables, int block, double* out) const {
  const DoubleDouble blockSine{tables.blockSinHi[block], tables.blockSinLo[block]};
  const DoubleDouble blockCosine{tables.blockCosHi[block], tables.blockCosLo[block]};
  for (int b = 0; b < kSineBlockSamples; ++b) {
    const DoubleDouble p = SplitProduct{}(blockSine.hi, tables.cosHi[b]);
    const DoubleDouble q = SplitProduct{}(blockCosine.hi, tables.sinHi[b]);
    const DoubleDouble leading = twoSum(p.hi, q.hi);
    const double trailing = ((p.lo + q.lo) + leading.lo) +
                            ((blockSine.hi * tables.cosLo[b] + blockSine.lo * tables.cosHi[b]) +
                             (blockCosine.hi * tables.sinLo[b] + blockCosine.lo * tables.sinHi[b]));
    out[b] = leading.hi + trailing;
  }
}

#ifdef CASCATA_HAVE_AVX2_PATH
// The same four at a time, the exact products from fused multiply-adds.
__attribute__((target("avx2,fma"))) void ColumnSines::fillAvx2(const RotationTables& tables, int block,
                                                                double* out) const {
  const __m256d sh = _mm256_set1_pd(tables.blockSinHi[block]), sl = _mm256_set1_pd(tables.blockSinLo[block]);
  const __m256d ch = _mm256_set1_pd(tables.blockCosHi[block]), cl = _mm256_set1_pd(tables.blockCosLo[block]);
  for (int b = 0; b < kSineBlockSamples; b += 4) {
    const __m256d bsh = _mm256_loadu_pd(tables.sinHi.data() + b), bsl = _mm256_loadu_pd(tables.sinLo.data() + b);
    const __m256d bch = _mm256_loadu_pd(tables.cosHi.data() + b), bcl = _mm256_loadu_pd(tables.cosLo.data() + b);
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
void ColumnSines::fillAvx2(const RotationTables& tables, int block, double* out) const {
  fillPlain(tables, block, out);
}
#endif

}  // namespace cascata::politon
