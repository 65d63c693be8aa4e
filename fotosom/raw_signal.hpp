#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "fotosom/amplitude_grid.hpp"
#include "fotosom/synthesis_plan.hpp"

namespace cascata::fotosom {

// The raw (unscaled) samples of a picture: sample j is the sum over the columns of
// round((a0 + d ramp[k]) sine[p]), p = round(t rate[c]) mod 255, t = 10000 + j. Each value
// depends only on j, so any stretch of samples can be computed anywhere, in any order.
class RawSignal {
 public:
  RawSignal(const SynthesisPlan& plan, const SynthesisTables& tables, const AmplitudeGrid& grid);

  // Samples firstSample .. firstSample + out.size() - 1, which may span several segments.
  void compute(std::uint32_t firstSample, std::span<std::int32_t> out) const;
  // The same by the plain formula, one column after another: the yardstick of the fast path.
  void computePlain(std::uint32_t firstSample, std::span<std::int32_t> out) const;

  // Whether compute uses the processor's wide vector unit.
  static bool usesVectorUnit();

 private:
  template <typename SumColumns>
  void forEachSample(std::uint32_t firstSample, std::span<std::int32_t> out, const SumColumns& sumColumns) const;

  // The columns rounded up to whole vectors; the padding columns are silent.
  int paddedColumns_ = 0;
  const SynthesisPlan& plan_;
  std::array<float, kSineEntries> sine_{};
  std::vector<double> rate_;
  std::vector<double> start_;   // a0 per segment and column, segment-major
  std::vector<double> change_;  // d per segment and column
  std::vector<double> rampAt_;  // the ramp value at each position of a segment
};

}  // namespace cascata::fotosom
