/*
 * Transforms 1024 complex points in place with integers only. A first pass puts the points in
 * bit-reversed order, then ten stages of butterflies join blocks of doubling length. The halving
 * in each stage adds up to the division by 1024.
 */
#include "politon-live/integer_fft.hpp"

#include <algorithm>
#include <utility>

namespace cascata::live {

namespace {
// A Q7 product as the transform keeps it: shifted right arithmetically by 7.
std::int32_t q7(std::int32_t value, std::int32_t twiddle) { return (value * twiddle) >> 7; }

// Even a halved sum can exceed 16 bits: 32767 + 46000 gives 39383, which is held to 32767.
std::int16_t halved(std::int32_t sum) {
  return static_cast<std::int16_t>(std::clamp(sum / 2, std::int32_t{-32768}, std::int32_t{32767}));
}
}  // namespace

void IntegerFft(FftData& data, const LiveTables& tables) {
  constexpr int nn = kFftPoints;
  int j = 1;
  for (int i = 1; i < 2 * nn; i += 2) {
    if (j > i) {
      std::swap(data[j], data[i]);
      std::swap(data[j + 1], data[i + 1]);
    }
    int m = nn;
    // Adds one to the bit-reversed index, carrying downwards from the top bit: j runs 1, 1025,
    // 513, 1537.
    while (m >= 2 && j > m) {
      j -= m;
      m /= 2;
    }
    j += m;
  }
  for (int mmax = 2; 2 * nn > mmax; mmax *= 2) {
    const int istep = 2 * mmax;
    int e = 0;
    for (int q = 1; q <= mmax / 2; ++q) {
      const std::int32_t wr = tables.CosTable[e];
      const std::int32_t wi = tables.SinTable[e];
      for (int i = 2 * q - 1; i <= 2 * nn; i += istep) {
        const int k = i + mmax;
        const std::int32_t tr = q7(data[k], wr) - q7(data[k + 1], wi);
        const std::int32_t ti = q7(data[k], wi) + q7(data[k + 1], wr);
        data[k] = halved(data[i] - tr);
        data[k + 1] = halved(data[i + 1] - ti);
        data[i] = halved(data[i] + tr);
        data[i + 1] = halved(data[i + 1] + ti);
      }
      // At mmax = 4 this steps e by 512, a quarter turn.
      e += 2 * nn / mmax;
    }
  }
}

}  // namespace cascata::live
