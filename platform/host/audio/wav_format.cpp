/*
 * Converts between WAV bytes and 16-bit mono samples. parseWav walks the chunks after the RIFF
 * header, takes the layout from the format chunk and returns as soon as it has decoded a data
 * chunk, so the format must come first. Chunks of other kinds are stepped over. wavHeader goes the
 * other way and writes just the header, leaving the samples to the caller.
 */
#include "platform/host/audio/wav_format.hpp"

#include <cstring>

namespace cascata::host {

namespace {
// Built byte by byte, so it works at unaligned offsets and on a host of either byte order. The
// caller makes sure that four bytes are there.
std::uint32_t le32(const std::uint8_t* at) {
  return std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8) | (std::uint32_t{at[2]} << 16) | (std::uint32_t{at[3]} << 24);
}
std::uint16_t le16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }
void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}
constexpr std::uint16_t kPcm = 1, kExtensible = 0xFFFE;
}  // namespace

// The sound is written only once a data chunk is reached, so a refusal leaves it as it was; the
// reason is set only on refusal.
bool parseWav(std::span<const std::uint8_t> bytes, WavSound& sound, std::string& reason) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    reason = "not a WAV file";
    return false;
  }
  int channels = 0, bits = 0, rateHz = 0;
  bool haveFormat = false;
  std::size_t at = 12;
  // The position never passes the end, thanks to the check at the foot of the loop, so this
  // unsigned subtraction cannot wrap.
  while (bytes.size() - at >= 8) {
    const std::uint8_t* chunk = bytes.data() + at;
    std::uint32_t size = le32(chunk + 4);
    std::size_t bodyAt = at + 8;
    std::size_t available = bytes.size() - bodyAt;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // The fields read below reach up to byte 15 of the body, so a shorter or cut-off chunk ends
      // the search.
      if (size < 16 || size > available) break;
      const std::uint8_t* body = chunk + 8;
      std::uint16_t format = le16(body);
      // The extensible form keeps the real format code in the first two bytes of its subformat, at
      // offset 24 of a 40-byte body.
      if (format == kExtensible && size >= 40) format = le16(body + 24);
      if (format != kPcm) {
        reason = "only PCM WAV files can be read";
        return false;
      }
      channels = le16(body + 2);
      rateHz = static_cast<int>(le32(body + 4));
      bits = le16(body + 14);
      // A rate too large for int turns negative in the cast and is refused here with the low ones.
      // These limits also keep frameBytes below from being zero.
      if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rateHz < 1000 || rateHz > 192000) {
        reason = "WAV files must be 8 or 16-bit, mono or stereo, 1000 to 192000 samples per second";
        return false;
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) break;
      // A data chunk longer than the file (a recording cut short) is read as far as it goes.
      std::size_t length = std::min<std::size_t>(size, available);
      std::size_t frameBytes = static_cast<std::size_t>(channels) * static_cast<std::size_t>(bits / 8);
      // An incomplete last frame is dropped: 7 bytes of 16-bit stereo, at 4 bytes a frame, give
      // one frame.
      std::size_t frames = length / frameBytes;
      sound.rateHz = rateHz;
      sound.samples.resize(frames);
      const std::uint8_t* data = chunk + 8;
      for (std::size_t frame = 0; frame < frames; ++frame) {
        int sum = 0;
        for (int channel = 0; channel < channels; ++channel) {
          const std::uint8_t* sample = data + frame * frameBytes + static_cast<std::size_t>(channel) * (bits / 8);
          // Eight-bit samples are unsigned with silence at 128, so they are centred and then
          // scaled to the 16-bit range.
          sum += bits == 16 ? static_cast<std::int16_t>(le16(sample)) : (static_cast<int>(*sample) - 128) * 256;
        }
        // The sum is an int, so two full-scale channels do not overflow before the division.
        sound.samples[frame] = static_cast<std::int16_t>(sum / channels);
      }
      return true;
    }
    if (size > available) break;
    // Chunks start at even offsets, so an odd size is followed by a padding byte that it does not
    // count: size 3 moves on by 8 + 4.
    at = bodyAt + size + (size & 1);
    // The padding byte of a last odd chunk may be absent, which would put the position one past
    // the end.
    if (at > bytes.size()) break;
  }
  reason = haveFormat ? "the WAV file has no sound data" : "the WAV file has no format chunk";
  return false;
}

std::vector<std::uint8_t> wavHeader(int rateHz, std::uint32_t sampleCount) {
  std::vector<std::uint8_t> header;
  // The caller keeps the count low enough for this and the sum below to fit 32 bits.
  std::uint32_t dataBytes = sampleCount * 2;
  header.insert(header.end(), {'R', 'I', 'F', 'F'});
  // The 36 is the 44-byte header less the RIFF tag and size. Two samples give a data size of 4 and
  // a RIFF size of 40.
  put32(header, 36 + dataBytes);
  header.insert(header.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(header, 16);
  put16(header, kPcm);
  put16(header, 1);
  put32(header, static_cast<std::uint32_t>(rateHz));
  put32(header, static_cast<std::uint32_t>(rateHz) * 2);
  put16(header, 2);
  put16(header, 16);
  header.insert(header.end(), {'d', 'a', 't', 'a'});
  put32(header, dataBytes);
  return header;
}

}  // namespace cascata::host
