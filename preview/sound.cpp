#include "preview/sound.hpp"

#include "soundfile/sound_file_reader.hpp"

namespace cascata::preview {

bool readSound(const std::filesystem::path& path, Sound& sound, std::string& error) {
  auto reader = soundfile::SoundFileReader::open(path, error);
  if (!reader) return false;
  const soundfile::SoundFileInfo& info = reader->info();
  sound.format = info.format;
  sound.rateHz = info.rateHz;
  sound.samples.assign(static_cast<std::size_t>(info.lengthSamples), 0);
  std::size_t got = 0;
  // The reader tells a file that has become shorter since it was opened.
  return reader->read(sound.samples, got, error);
}

}  // namespace cascata::preview
