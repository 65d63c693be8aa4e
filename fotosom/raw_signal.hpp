#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "fotosom/amplitude_grid.hpp"
#include "fotosom/synthesis_plan.hpp"

namespace cascata::fotosom {

// The ways of summing the columns. Every one gives the same values; the plain one is the
// formula written out, the yardstick of the others.
enum class SumKernel { Plain, Avx2 };

// The raw (unscaled) samples of a picture: sample j is the sum over the columns of
// round((a0 + d ramp[k]) sine[p]), p = round(t rate[c]) mod 255, t = 10000 + j. Each value
// depends only on j, so any stretch of samples can be computed anywhere, in any order.
class RawSignal {
 public:
  // kernel is used where the processor and the plan allow it, the plain one otherwise.
  RawSignal(const SynthesisPlan& plan, const SynthesisTables& tables, const AmplitudeGrid& grid,
            SumKernel kernel = SumKernel::Avx2);

  // Samples firstSample .. firstSample + out.size() - 1, which may span several segments.
  void compute(std::uint32_t firstSample, std::span<std::int32_t> out) const;
  SumKernel kernel() const { return kernel_; }

  // The kernels this processor runs, the plain one first.
  static std::vector<SumKernel> kernelsOfThisProcessor();

 private:
  // Positions m .. m + out.size() - 1 of one segment.
  void computePlain(int segment, int m, std::span<std::int32_t> out) const;
  void computeAvx2(int segment, int m, std::span<std::int32_t> out) const;
  bool phasesFitFixedPoint() const;

  const SynthesisPlan& plan_;
  SumKernel kernel_;
  std::array<float, kSineEntries> sine_{};
  // Two periods of the table and the first entry once more: an index 0 .. 510 needs no mod 255.
  std::array<double, 2 * kSinePeriod + 1> sineTwice_{};
  std::vector<double> rate_;
  // The same rates in units of 2^-21 table steps, in which every column's rate is whole.
  std::vector<std::int64_t> fixedRate_;
  std::vector<double> start_;   // a0 per segment and column, segment-major
  std::vector<double> change_;  // d per segment and column
  std::vector<double> rampAt_;  // the ramp value at each position of a segment, and a few more
};

}  // namespace cascata::fotosom
