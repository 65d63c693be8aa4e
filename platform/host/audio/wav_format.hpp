#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace cascata::host {

// A sound read from a WAV file, brought to 16-bit mono.
struct WavSound {
  int rateHz = 0;
  std::vector<std::int16_t> samples;
};

// Reads PCM WAV (8 or 16 bits, one or two channels; two are averaged). False with a reason
// for anything else or a damaged file.
bool parseWav(std::span<const std::uint8_t> bytes, WavSound& sound, std::string& reason);

// The 44-byte header of a 16-bit mono PCM file of sampleCount samples.
std::vector<std::uint8_t> wavHeader(int rateHz, std::uint32_t sampleCount);

}  // namespace cascata::host
