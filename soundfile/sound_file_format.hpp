#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cascata::soundfile {

// Both kinds hold 16-bit mono samples, little-endian, at this rate.
inline constexpr std::uint32_t kSampleRateHz = 11025;

enum class SoundFileKind { Mmv, Wav };

// The stem followed by ".mmv" or ".wav", used as it stands (no folder of our own is added).
std::string soundFileName(SoundFileKind kind, std::string_view stem);

// The bytes that precede the samples: 55 AA 00 00 for MMV, the 44-byte RIFF header for WAV.
std::vector<std::uint8_t> soundFileHeader(SoundFileKind kind, std::uint32_t sampleCount);

}  // namespace cascata::soundfile
