#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/audio/audio_backend.hpp"
#include "platform/host/audio/rate_converter.hpp"
#include "platform/host/audio/wav_format.hpp"

namespace cascata::host {

// Sound files for a line: recording reads the input file from its start on, carrying on where
// the last recording stopped, at the card's rate (converted where the file's rate differs) and
// silent after its end; playback is appended to the output file, at the rate of the first
// playback (a later transfer at another rate converted to it), and the file's header is brought
// up to date at the end of every transfer.
class WavAudio final : public AudioBackend {
 public:
  // Reads the input file and notes the output path (either may be empty); false with a reason
  // when the input cannot be read or neither is given.
  static std::unique_ptr<WavAudio> open(const std::string& inputPath, const std::string& outputPath,
                                        std::string& reason);
  ~WavAudio() override;

  std::string name() const override { return "wav"; }
  void start(dev::AudioDirection direction, int rateHz) override;
  void play(std::span<const std::int16_t> samples) override;
  void capture(std::span<std::int16_t> samples) override;
  void stop() override;

 private:
  WavAudio() = default;
  void openOutput(int rateHz);
  void finishOutput();
  // Told once; the file is closed as far as it got, with whole samples and a header that
  // counts them.
  void reportWriteError();
  void captureConverted(std::span<std::int16_t> samples);
  void write(std::span<const std::int16_t> samples);
  void finishConversion();
  void keepWhatWasWritten();

  bool haveInput_ = false;
  WavSound input_;
  int captureRateHz_ = 0;
  std::size_t rateStartIndex_ = 0;  // the input sample where recording at this rate began
  std::uint64_t delivered_ = 0;     // samples recorded at this rate since
  // At a capture rate other than the file's: the conversion, the next input sample for it and
  // what it made that the card has not taken yet.
  std::unique_ptr<RateConverter> inputConverter_;
  std::size_t convertedFrom_ = 0;
  std::vector<std::int16_t> pending_;
  std::size_t pendingTaken_ = 0;

  std::string outputPath_;
  std::FILE* output_ = nullptr;
  int outputRateHz_ = 0;
  int playRateHz_ = 0;
  std::uint32_t outputSamples_ = 0;
  std::unique_ptr<RateConverter> outputConverter_;  // for playback at another rate than the file's
  bool writeFailed_ = false;
  std::vector<std::int16_t> converted_;
};

}  // namespace cascata::host
