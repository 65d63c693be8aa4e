/*
 * Derives the fixed numbers of a conversion from the picture size and the user's two values, then
 * fills the lookup tables. The plan comes first, since the tone rates are built from its width,
 * low edge and column step.
 */
#include "fotosom/synthesis_plan.hpp"

#include <cmath>
#include <numbers>

#include "platform/runtime/rounding.hpp"

namespace cascata::fotosom {

SynthesisPlan makeSynthesisPlan(int width, int height, int spectralWidthHz, int pixelMs) {
  SynthesisPlan plan;
  plan.width = width;
  plan.height = height;
  plan.spectralWidthHz = spectralWidthHz;
  plan.pixelMs = pixelMs;
  plan.samplesPerSegment = 11 * pixelMs;
  plan.segments = height + 1;
  plan.totalSamples = static_cast<std::uint32_t>(plan.segments) * static_cast<std::uint32_t>(plan.samplesPerSegment);
  // A width of 801 Hz gives 1099.5, which goes to the even 1100; 803 Hz gives 1098.5, which goes
  // to 1098.
  plan.lowEdgeHz = static_cast<int>(rt::roundHalfEven(1500.0 - spectralWidthHz / 2.0));
  // Needs at least two columns, as the width less one is the divisor.
  plan.columnStepHz = static_cast<float>(spectralWidthHz) / static_cast<float>(width - 1);
  plan.rampPerSample = 100.0f / static_cast<float>(plan.samplesPerSegment);
  return plan;
}

SynthesisTables makeSynthesisTables(const SynthesisPlan& plan, std::span<const double> columnOffsetsHz) {
  SynthesisTables tables;
  for (int i = 0; i < kSineEntries; ++i)
    tables.sine[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kSinePeriod));
  for (int k = 0; k < kRampEntries; ++k)
    tables.ramp[k] = static_cast<float>(0.5 - 0.5 * std::cos(k * std::numbers::pi / 100.0));
  tables.rate.resize(plan.width);
  for (int c = 1; c <= plan.width; ++c) {
    // Reads one offset for each column, so columnOffsetsHz must hold at least plan.width numbers.
    double frequencyHz = plan.lowEdgeHz + (c - 1) * static_cast<double>(plan.columnStepHz) + columnOffsetsHz[c - 1];
    tables.rate[c - 1] = static_cast<float>(frequencyHz / kRateDivisor);
  }
  return tables;
}

}  // namespace cascata::fotosom
