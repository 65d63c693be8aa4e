#include "politon/column_sines.hpp"

#include <bit>
#include <cmath>
#include <cstdint>

#include "politon/double_double.hpp"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CASCATA_HAVE_AVX2_PATH 1
#endif

namespace cascata::politon {

namespace {

// How close to a midpoint between two doubles a sine may lie and still be taken from the
// angle sum: std::sin's results here are at most about 0.512 ulp off, so beyond 1/64 ulp of
// a midpoint it always gives the nearest double, and the angle sum (off by less than 2^-25
// ulp) knows which that is. As a bound on the lo part: (1/2 - 1/64) ulp.
constexpr double kDecidedLoPerUlp = 0.5 - 1.0 / 64;
constexpr std::uint64_t kExponentBits = 0x7FF0000000000000u;
constexpr std::uint64_t kMantissaBits = 0x000FFFFFFFFFFFFFu;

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

// Whether hi + lo (|lo| at most half an ulp of hi) lies too near a midpoint to be sure of
// hi, or hi is a power of two, below which the doubles lie twice as close.
bool undecided(double hi, double lo) {
  const auto bits = std::bit_cast<std::uint64_t>(hi);
  if ((bits & kMantissaBits) == 0) return true;
  const double unit = std::bit_cast<double>(bits & kExponentBits);  // 2^52 ulps of hi
  return std::fabs(lo) >= unit * (kDecidedLoPerUlp * 0x1p-52);
}

}  // namespace

ColumnSines::ColumnSines(float step, ToneKernel kernel)
    : step_(step), kernel_(kernelOfThisProcessor(kernel)), tables_(kernel_ == ToneKernel::Avx2 ? fusedTables(step_) : splitTables(step_)) {}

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
}

void ColumnSines::settleUndecided(int block, unsigned undecided, int offset, double* out) const {
  for (int lane = 0; undecided != 0; ++lane, undecided >>= 1)
    if (undecided & 1u) {
      const int n = block * kSineBlockSamples + offset + lane + 1;
      out[offset + lane] = std::sin(n * step_);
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
    const DoubleDouble sine = twoSum(leading.hi, trailing);
    out[b] = sine.hi;
    if (undecided(sine.hi, sine.lo)) settleUndecided(block, 1u, b, out);
  }
}

#ifdef CASCATA_HAVE_AVX2_PATH
// The same four at a time, the exact products from fused multiply-adds. The undecided values
// are rare (about one group of four in eight) and settled after the loop, which thus keeps
// its constants in registers.
__attribute__((target("avx2,fma"))) void ColumnSines::fillAvx2(int block, double* out) const {
  const __m256d sh = _mm256_set1_pd(tables_.blockSinHi[block]), sl = _mm256_set1_pd(tables_.blockSinLo[block]);
  const __m256d ch = _mm256_set1_pd(tables_.blockCosHi[block]), cl = _mm256_set1_pd(tables_.blockCosLo[block]);
  const __m256d exponent = _mm256_castsi256_pd(_mm256_set1_epi64x(static_cast<long long>(kExponentBits)));
  const __m256i mantissa = _mm256_set1_epi64x(static_cast<long long>(kMantissaBits));
  const __m256d signless = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFFll));
  const __m256d decided = _mm256_set1_pd(kDecidedLoPerUlp * 0x1p-52);
  constexpr int kGroups = kSineBlockSamples / 4;
  std::array<unsigned char, kGroups> undecidedLanes;
  for (int group = 0; group < kGroups; ++group) {
    const int b = 4 * group;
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
    // No sine here is below 2^-20, the trailing part below 2^-50: the quick sum is exact.
    const __m256d hi = _mm256_add_pd(leading, trailing);
    const __m256d lo = _mm256_sub_pd(trailing, _mm256_sub_pd(hi, leading));
    _mm256_storeu_pd(out + b, hi);
    const __m256d limit = _mm256_mul_pd(_mm256_and_pd(hi, exponent), decided);
    const __m256d nearMidpoint = _mm256_cmp_pd(_mm256_and_pd(lo, signless), limit, _CMP_GE_OQ);
    const __m256i powerOfTwo =
        _mm256_cmpeq_epi64(_mm256_and_si256(_mm256_castpd_si256(hi), mantissa), _mm256_setzero_si256());
    undecidedLanes[group] = static_cast<unsigned char>(
        _mm256_movemask_pd(_mm256_or_pd(nearMidpoint, _mm256_castsi256_pd(powerOfTwo))));
  }
  for (int group = 0; group < kGroups; ++group)
    if (undecidedLanes[group] != 0) settleUndecided(block, undecidedLanes[group], 4 * group, out);
}
#else
void ColumnSines::fillAvx2(int block, double* out) const { fillPlain(block, out); }
#endif

}  // namespace cascata::politon
