#pragma once

namespace cascata::politon {

// A number carried as the unevaluated sum hi + lo of two doubles, |lo| at most half an ulp
// of hi: about 106 bits, enough to tell which double a sine rounds to. Every step here is
// exact or rounds once, so the code must be built without fused multiply-add contraction.
// T is double, or a vector of doubles (GCC's vector extension) worked lane by lane.
template <typename T>
struct BasicDoubleDouble {
  T hi{};
  T lo{};
};
using DoubleDouble = BasicDoubleDouble<double>;

// a + b exactly, for any a and b.
template <typename T>
[[gnu::always_inline]] inline BasicDoubleDouble<T> twoSum(T a, T b) {
  const T sum = a + b;
  const T bPart = sum - a;
  return {sum, (a - (sum - bPart)) + (b - bPart)};
}

// a + b exactly, when |a| >= |b|.
template <typename T>
[[gnu::always_inline]] inline BasicDoubleDouble<T> quickTwoSum(T a, T b) {
  const T sum = a + b;
  return {sum, b - (sum - a)};
}

// a × b exactly, by Dekker's splitting into halves of 26 bits (no fused multiply-add needed).
struct SplitProduct {
  template <typename T>
  [[gnu::always_inline]] BasicDoubleDouble<T> operator()(T a, T b) const {
    constexpr double kSplitter = 134217729.0;  // 2^27 + 1
    const T aScaled = kSplitter * a, bScaled = kSplitter * b;
    const T aHigh = aScaled - (aScaled - a), aLow = a - aHigh;
    const T bHigh = bScaled - (bScaled - b), bLow = b - bHigh;
    const T product = a * b;
    return {product, ((aHigh * bHigh - product) + aHigh * bLow + aLow * bHigh) + aLow * bLow};
  }
};

template <typename T>
[[gnu::always_inline]] inline BasicDoubleDouble<T> operator+(BasicDoubleDouble<T> a, BasicDoubleDouble<T> b) {
  BasicDoubleDouble<T> sum = twoSum(a.hi, b.hi);
  sum.lo += a.lo + b.lo;
  return quickTwoSum(sum.hi, sum.lo);
}

template <typename T>
[[gnu::always_inline]] inline BasicDoubleDouble<T> operator-(BasicDoubleDouble<T> a) {
  return {-a.hi, -a.lo};
}
template <typename T>
[[gnu::always_inline]] inline BasicDoubleDouble<T> operator-(BasicDoubleDouble<T> a, BasicDoubleDouble<T> b) {
  return a + -b;
}

// a × b, with the exact product of the hi parts from product (SplitProduct or one of the
// same shape).
template <typename T, typename Product>
[[gnu::always_inline]] inline BasicDoubleDouble<T> multiply(BasicDoubleDouble<T> a, BasicDoubleDouble<T> b,
                                                            Product product) {
  BasicDoubleDouble<T> result = product(a.hi, b.hi);
  result.lo += a.hi * b.lo + a.lo * b.hi;
  return quickTwoSum(result.hi, result.lo);
}

template <typename T, typename Product>
[[gnu::always_inline]] inline BasicDoubleDouble<T> divide(BasicDoubleDouble<T> a, double b, Product product) {
  const T quotient = a.hi / b;
  const BasicDoubleDouble<T> back = product(quotient, T{} + b);
  const T correction = ((a.hi - back.hi) - back.lo + a.lo) / b;
  return quickTwoSum(quotient, correction);
}

}  // namespace cascata::politon
