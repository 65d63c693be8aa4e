#pragma once
#include <array>
#include <span>

#include "politon/sound_size.hpp"
#include "politon/tone_kernel.hpp"

namespace cascata::politon {

// Samples per block of the angle sum: a row is 50 blocks of 80.
inline constexpr int kSineBlockSamples = 80;
inline constexpr int kSineBlocks = kRowSamples / kSineBlockSamples;

// sin and cos of b step, b = 1..80, at index b - 1, and of 80a step, a = 0..49, each as the
// hi and lo parts of a double-double.
struct RotationTables {
  std::array<double, kSineBlockSamples> sinHi, sinLo, cosHi, cosLo;
  std::array<double, kSineBlocks> blockSinHi, blockSinLo, blockCosHi, blockCosLo;
};

// sin(n step) for n = 1..4000 of one tone column, equal bit for bit to std::sin(n * step).
// std::sin costs some 20 ns a value; here a value is one angle sum,
// sin((80a + b) step) = sin(80a step) cos(b step) + cos(80a step) sin(b step), carried in
// double-double precision from tables of the 50 + 80 angles, accurate to far below an ulp.
// That fixes the nearest double, which std::sin also gives, except within a sliver of an ulp
// of a midpoint between two doubles, where std::sin (not correctly rounded) may go either way:
// those few values (about 3 in 100) are handed to std::sin itself. The tests compare every
// value the program can ask for with std::sin's.
class ColumnSines {
 public:
  // kernel where this processor runs it, the plain one otherwise.
  ColumnSines(float step, ToneKernel kernel);

  // out[i] = sin((first + 1 + i) step); first and out.size() are whole blocks.
  void fill(int first, std::span<double> out) const;
  ToneKernel kernel() const { return kernel_; }

 private:
  void fillPlain(int block, double* out) const;
  void fillAvx2(int block, double* out) const;
  // The values of out (block's samples) that the angle sum could not decide, from std::sin.
  void settleUndecided(int block, unsigned undecided, int offset, double* out) const;

  double step_;
  ToneKernel kernel_;
  RotationTables tables_;
};

}  // namespace cascata::politon
