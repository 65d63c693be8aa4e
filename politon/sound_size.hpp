#pragma once
#include <cstdint>

namespace cascata::politon {

inline constexpr std::int32_t kRowSamples = 4000;
inline constexpr std::int32_t kMaxRows = 63;
inline constexpr std::int32_t kBlockSamples = 4096;
inline constexpr std::int32_t kBlockBytes = 2 * kBlockSamples;
inline constexpr std::int32_t kTraceStepSamples = 600;

// S: the samples of a sound of R rows.
constexpr std::int32_t soundSamples(std::int32_t rows) { return kRowSamples * rows; }
// 2S: what the generation screen announces and the shortage message says was needed.
constexpr std::int32_t soundBytes(std::int32_t rows) { return 2 * soundSamples(rows); }

// Blocks the extended-memory block receives: the sound's own, its zero-padded last one
// (never full, since S is not a multiple of 4096 for R <= 63) and one more block of zeros.
constexpr std::int32_t storedBlocks(std::int32_t rows) { return soundSamples(rows) / kBlockSamples + 2; }
constexpr std::uint16_t storeSizeKb(std::int32_t rows) {
  return static_cast<std::uint16_t>(storedBlocks(rows) * (kBlockBytes / 1024));
}

}  // namespace cascata::politon
