#pragma once
#include <cstdint>
#include <functional>
#include <span>

#include "assina/id_picture.hpp"
#include "assina/id_tables.hpp"

namespace cascata::rt {
class Runtime;
}

namespace cascata::assina {

constexpr std::uint32_t kLeadInSamples = 5760;
constexpr std::uint32_t kTailSamples = 5760;

// 1 + the lit pixels of the row.
int rowWeight(const IdPicture& picture, int row);
// How many samples each lit pixel of the row sounds, twice over: round(1360 / weight).
int samplesPerPixel(int rowWeight);
// Lead-in, 2 x w x n samples for each row of w lit pixels, tail.
std::uint32_t idSampleCount(const IdPicture& picture);

// Receives the samples in file order, a block at a time.
using SampleBlockSink = std::function<void(std::span<const std::int16_t>)>;

// The ID sound: a tone of constant amplitude on one phase accumulator that never restarts,
// the reference tone, then each row's lit pixels left to right, twice, then the reference tone
// broken by two silences. Samples beyond the 16-bit range are clipped.
void synthesiseIdSound(const IdPicture& picture, std::uint16_t amplitude, const SineTable& sineTable,
                       const SampleBlockSink& sink);

// "assinat.mmv" in the current directory; a failure ends the program with the run-time report.
void writeIdSoundFile(rt::Runtime& runtime, const IdPicture& picture, std::uint16_t amplitude,
                      const SineTable& sineTable);

}  // namespace cascata::assina
