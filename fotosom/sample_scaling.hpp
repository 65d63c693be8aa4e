#pragma once
#include <cstdint>
#include <span>

namespace cascata::fotosom {

// What LevelAdjuster::scale does to each raw value of a segment, with the gain formed once:
// round(raw x gain), ties to even, clipped into 16 bits. withAvx2 (where the processor has it)
// takes four values at a time, to the same samples.
void scaleToSamples(std::span<const std::int32_t> raw, double gain, std::span<std::int16_t> samples, bool withAvx2);

}  // namespace cascata::fotosom
