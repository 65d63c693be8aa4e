#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cascata::soundfile {

// Both kinds hold 16-bit mono samples, little-endian, made at this rate; MMV is always at it.
inline constexpr std::uint32_t kSampleRateHz = 11025;

// The rates a WAV file may be written at: what sound cards and the programs a station feeds
// take. Any but kSampleRateHz is converted from the samples made.
inline constexpr std::array<std::uint32_t, 6> kWavRatesHz{8000, 11025, 12000, 22050, 44100, 48000};
bool isWavRate(std::uint32_t rateHz);

enum class SoundFileKind { Mmv, Wav };

// The stem followed by ".mmv" or ".wav", used as it stands (no folder of our own is added).
std::string soundFileName(SoundFileKind kind, std::string_view stem);

// The bytes that precede the samples: 55 AA 00 00 for MMV, the 44-byte RIFF header for WAV
// (sampleCount samples at rateHz).
std::vector<std::uint8_t> soundFileHeader(SoundFileKind kind, std::uint32_t sampleCount,
                                          std::uint32_t rateHz = kSampleRateHz);

}  // namespace cascata::soundfile
