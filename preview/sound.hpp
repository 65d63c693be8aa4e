#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace cascata::preview {

// A whole sound file in memory as mono 16-bit samples: what a preview and a report look at.
struct Sound {
  std::string format;  // as the reader names it: "WAV 16-bit PCM", "MMV"
  int rateHz = 0;
  std::vector<std::int16_t> samples;

  double seconds() const { return rateHz > 0 ? static_cast<double>(samples.size()) / rateHz : 0.0; }
};

// False with one line naming the file and the reason when it is no sound file to read.
bool readSound(const std::filesystem::path& path, Sound& sound, std::string& error);

}  // namespace cascata::preview
