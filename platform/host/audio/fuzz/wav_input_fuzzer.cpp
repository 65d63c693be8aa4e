/*
 * Hands arbitrary bytes to parseWav as a whole sound file; the result is ignored, because only a
 * crash or sanitizer report counts.
 */
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/host/audio/wav_format.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cascata::host::WavSound sound;
  std::string reason;
  cascata::host::parseWav(std::span<const std::uint8_t>(data, size), sound, reason);
  return 0;
}
