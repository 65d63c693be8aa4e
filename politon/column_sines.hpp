#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "politon/sound_size.hpp"
#include "politon/tone_kernel.hpp"
#include "politon/tone_tables.hpp"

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

// sin(n step) for n = 1..4000 of some tone columns: the very doubles std::sin(n * step) gave
// the program's first sounds, on every system, at a fraction of the cost (std::sin takes
// some 12 ns a value). A value is one angle sum,
// sin((80a + b) step) = sin(80a step) cos(b step) + cos(80a step) sin(b step), carried in
// double-double precision from tables of the 50 + 80 angles and rounded once. It is off by
// less than 2^-25 ulp, and none of the program's sines lies nearer than 2^-21 ulp to a
// midpoint between two doubles, so the rounding gives the nearest double every time; where
// the C library's sine gave the neighbour instead (stdSinNeighbours), that is taken too.
// The tests compare every value with std::sin.
class ColumnSines {
 public:
  // Columns c = 1..88, with their tone steps from tables; kernel where this processor runs
  // it, the plain one otherwise.
  ColumnSines(const ToneTables& tables, std::span<const int> columns, ToneKernel kernel);

  // out[i] = sin((first + 1 + i) step) of the column at position index of those given;
  // first and out.size() are whole blocks.
  void fill(std::size_t index, int first, std::span<double> out) const;
  ToneKernel kernel() const { return kernel_; }

 private:
  void fillPlain(const RotationTables& tables, int block, double* out) const;
  void fillAvx2(const RotationTables& tables, int block, double* out) const;

  ToneKernel kernel_;
  std::unique_ptr<RotationTables[]> tables_;  // each column's, all written before they are read
  std::vector<std::span<const std::uint32_t>> neighbours_;  // each column's entries
};

}  // namespace cascata::politon
