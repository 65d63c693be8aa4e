#pragma once
#include <cstdint>
#include <span>

namespace cascata::fotosom {

// The largest of the values and atLeast. withAvx2 (where the processor has it) looks at eight
// values at a time, to the same result.
std::int32_t largestValue(std::span<const std::int32_t> values, std::int32_t atLeast, bool withAvx2);

}  // namespace cascata::fotosom
