#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/audio/audio_backend.hpp"
#include "platform/host/audio/wav_format.hpp"

namespace cascata::host {

// Sound files for a line: recording reads the input file from its start on, carrying on where
// the last recording stopped, at the card's rate (resampled where the file's rate differs) and
// silent after its end; playback is appended to the output file, at the rate of the first
// playback, and the file's header is brought up to date at the end of every transfer.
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
  void reportWriteError();

  bool haveInput_ = false;
  WavSound input_;
  std::uint64_t inputPositionOut_ = 0;  // samples delivered at the current capture rate
  int captureRateHz_ = 0;
  double inputConsumed_ = 0;            // input samples used before the rate last changed

  std::string outputPath_;
  std::FILE* output_ = nullptr;
  int outputRateHz_ = 0;
  int playRateHz_ = 0;
  std::uint32_t outputSamples_ = 0;
  std::int64_t holdPhase_ = 0;  // for playback at another rate than the file's
  bool writeFailed_ = false;
  std::vector<std::int16_t> converted_;
};

}  // namespace cascata::host
