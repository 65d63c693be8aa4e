/*
 * Builds the name and the leading bytes of a sound file to be written; the samples that follow the
 * header are the caller's to write. The header is put together byte by byte, low byte first, so
 * its layout depends neither on the host's byte order nor on the padding of a struct.
 */
#include "soundfile/sound_file_format.hpp"

#include <algorithm>

namespace cascata::soundfile {

namespace {
void putWord(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void putLong(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  putWord(bytes, static_cast<std::uint16_t>(value & 0xFFFF));
  putWord(bytes, static_cast<std::uint16_t>(value >> 16));
}

void putTag(std::vector<std::uint8_t>& bytes, std::string_view tag) {
  bytes.insert(bytes.end(), tag.begin(), tag.end());
}
}  // namespace

std::string soundFileName(SoundFileKind kind, std::string_view stem) {
  return std::string(stem) + (kind == SoundFileKind::Mmv ? ".mmv" : ".wav");
}

bool isWavRate(std::uint32_t rateHz) { return std::ranges::find(kWavRatesHz, rateHz) != kWavRatesHz.end(); }

std::vector<std::uint8_t> soundFileHeader(SoundFileKind kind, std::uint32_t sampleCount, std::uint32_t rateHz) {
  std::vector<std::uint8_t> bytes;
  if (kind == SoundFileKind::Mmv) {
    putWord(bytes, 0xAA55);
    putWord(bytes, 0x0000);
    return bytes;
  }
  constexpr std::uint16_t kBytesPerSample = 2;
  const std::uint32_t dataBytes = sampleCount * kBytesPerSample;
  putTag(bytes, "RIFF");
  // A RIFF size counts what comes after it: the 44 header bytes less the 8 of tag and size, plus
  // the data. 100 samples give 200 data bytes and 236 here.
  putLong(bytes, dataBytes + 36);
  putTag(bytes, "WAVE");
  putTag(bytes, "fmt ");
  putLong(bytes, 16);
  putWord(bytes, 1);  // integer PCM
  putWord(bytes, 1);  // mono
  putLong(bytes, rateHz);
  putLong(bytes, rateHz * kBytesPerSample);
  putWord(bytes, kBytesPerSample);
  putWord(bytes, 16);
  putTag(bytes, "data");
  putLong(bytes, dataBytes);
  return bytes;
}

}  // namespace cascata::soundfile
