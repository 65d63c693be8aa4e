#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace cascata::soundfile {

// What a sound file holds, as told to the operator.
struct SoundFileInfo {
  std::string format;  // "WAV 16-bit PCM", "WAV 32-bit float", "FLAC 24-bit", "MMV"
  int channels = 1;
  int rateHz = 0;
  std::uint64_t lengthSamples = 0;  // per channel: the length of the mono sound read
};

class SampleSource;

// Reads a sound file for sending or looking at: WAV (PCM 8, 16, 24 or 32 bits, or float),
// FLAC (both through libsndfile) and MMV, at any rate, one or two channels, as 16-bit mono
// samples a block at a time. Two channels are mixed (their mean), so that a signal on either
// channel, or on both, is sent: a file from an editor may hold the sound on the left, the right
// or both, and taking one channel would send silence for some of them.
//
// Opening reads the file through once, so that a damaged or truncated file is refused before
// anything is sent, and memory stays that of a block whatever the file's length.
class SoundFileReader {
 public:
  // nullptr and one line naming the file and the reason when it cannot be read.
  static std::unique_ptr<SoundFileReader> open(const std::filesystem::path& path, std::string& error);
  // The same for a file's bytes in memory; name is what the error line calls it.
  static std::unique_ptr<SoundFileReader> openBytes(const std::string& name, std::vector<std::uint8_t> bytes,
                                                    std::string& error);
  ~SoundFileReader();
  SoundFileReader(const SoundFileReader&) = delete;
  SoundFileReader& operator=(const SoundFileReader&) = delete;

  const SoundFileInfo& info() const { return info_; }
  // Fills samples from where the last read ended; fewer only at the end of the file. A file
  // that changed since it was opened gives false and the error line.
  bool read(std::span<std::int16_t> samples, std::size_t& got, std::string& error);

 private:
  SoundFileReader(std::string name, std::unique_ptr<SampleSource> source);
  static std::unique_ptr<SoundFileReader> openSource(const std::string& name, std::unique_ptr<SampleSource> source,
                                                     std::string& error);

  std::string name_;
  std::unique_ptr<SampleSource> source_;
  SoundFileInfo info_;
  std::uint64_t delivered_ = 0;
};

}  // namespace cascata::soundfile
