#pragma once

namespace cascata::politon {

// A number carried as the unevaluated sum hi + lo of two doubles, |lo| at most half an ulp
// of hi: about 106 bits, enough to tell which double a sine rounds to. Every step here is
// exact or rounds once, so the code must be built without fused multiply-add contraction.
struct DoubleDouble {
  double hi = 0;
  double lo = 0;
};

// a + b exactly, for any a and b.
[[gnu::always_inline]] inline DoubleDouble twoSum(double a, double b) {
  const double sum = a + b;
  const double bPart = sum - a;
  return {sum, (a - (sum - bPart)) + (b - bPart)};
}

// a + b exactly, when |a| >= |b|.
[[gnu::always_inline]] inline DoubleDouble quickTwoSum(double a, double b) {
  const double sum = a + b;
  return {sum, b - (sum - a)};
}

// a × b exactly, by Dekker's splitting into halves of 26 bits (no fused multiply-add needed).
struct SplitProduct {
  [[gnu::always_inline]] DoubleDouble operator()(double a, double b) const {
    constexpr double kSplitter = 134217729.0;  // 2^27 + 1
    const double aScaled = kSplitter * a, bScaled = kSplitter * b;
    const double aHigh = aScaled - (aScaled - a), aLow = a - aHigh;
    const double bHigh = bScaled - (bScaled - b), bLow = b - bHigh;
    const double product = a * b;
    return {product, ((aHigh * bHigh - product) + aHigh * bLow + aLow * bHigh) + aLow * bLow};
  }
};

[[gnu::always_inline]] inline DoubleDouble operator+(DoubleDouble a, DoubleDouble b) {
  DoubleDouble sum = twoSum(a.hi, b.hi);
  sum.lo += a.lo + b.lo;
  return quickTwoSum(sum.hi, sum.lo);
}

[[gnu::always_inline]] inline DoubleDouble operator-(DoubleDouble a) { return {-a.hi, -a.lo}; }
[[gnu::always_inline]] inline DoubleDouble operator-(DoubleDouble a, DoubleDouble b) { return a + -b; }

// a × b, with the exact product of the hi parts from product (SplitProduct or one of the
// same shape).
template <typename Product>
[[gnu::always_inline]] inline DoubleDouble multiply(DoubleDouble a, DoubleDouble b, Product product) {
  DoubleDouble result = product(a.hi, b.hi);
  result.lo += a.hi * b.lo + a.lo * b.hi;
  return quickTwoSum(result.hi, result.lo);
}

template <typename Product>
[[gnu::always_inline]] inline DoubleDouble divide(DoubleDouble a, double b, Product product) {
  const double quotient = a.hi / b;
  const DoubleDouble back = product(quotient, b);
  const double correction = ((a.hi - back.hi) - back.lo + a.lo) / b;
  return quickTwoSum(quotient, correction);
}

}  // namespace cascata::politon
