#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "soundfile/sound_file_format.hpp"

namespace cascata::host {
class RateConverter;
}

namespace cascata::rt {
class File;
class Runtime;
}  // namespace cascata::rt

namespace cascata::soundfile {

// Writes one sound file: open (header at once), writeSamples in blocks of any size, close.
// The samples given are at kSampleRateHz; a WAV file may be written at another of kWavRatesHz,
// converted on the way at libsoxr's very high quality, so that a picture on the waterfall is the
// same at any rate. At kSampleRateHz the samples are written as given.
// Every failure ends the program through the run-time's I/O report, with the I/O error number
// as exit status. The file takes the place of an old one of that name only at close: a failure
// or a stop before that leaves the old file (or none) and says that the file was not written.
class SoundFileWriter {
 public:
  explicit SoundFileWriter(rt::Runtime& runtime);
  ~SoundFileWriter();
  SoundFileWriter(const SoundFileWriter&) = delete;
  SoundFileWriter& operator=(const SoundFileWriter&) = delete;

  // Creates or replaces stem.mmv / stem.wav; the header declares sampleCount samples at
  // kSampleRateHz as they stand at rateHz. A rate outside kWavRatesHz, or any but
  // kSampleRateHz for MMV, is refused with std::invalid_argument before anything is created.
  void open(SoundFileKind kind, std::string_view stem, std::uint32_t sampleCount,
            std::uint32_t rateHz = kSampleRateHz);
  void writeSamples(std::span<const std::int16_t> samples);
  // Writes what the conversion still holds, then puts the file in place.
  void close();
  // The name formed by open, for the program's final message.
  const std::string& fileName() const { return fileName_; }

 private:
  rt::Runtime& runtime_;
  std::string fileName_;
  std::unique_ptr<rt::File> file_;
  void put(std::span<const std::int16_t> samples);
  std::unique_ptr<host::RateConverter> converter_;  // only at a rate other than the samples'
  std::vector<std::int16_t> converted_;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace cascata::soundfile
