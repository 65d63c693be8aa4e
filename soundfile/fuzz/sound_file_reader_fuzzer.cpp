#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "soundfile/sound_file_reader.hpp"

// Every file a station hands to the tool goes through the reader: whatever the bytes, it gives a
// reader whose blocks can be read to the end, or one line of refusal.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto reader = cascata::soundfile::SoundFileReader::openBytes("fuzz", std::vector<std::uint8_t>(data, data + size), error);
  if (!reader) return 0;
  std::vector<std::int16_t> block(4096);
  std::size_t got = block.size();
  while (got == block.size() && reader->read(block, got, error)) {
  }
  return 0;
}
