/*
 * Plays the part of a sound card with files: captures come from a WAV file loaded whole by open,
 * and playback goes to a file that is created at the first playback start. start sets the rate for
 * its direction and must come before capture or play, which use that rate to resample. Recording
 * computes its place from a count of delivered samples, while playback carries a phase from call
 * to call. stop rewrites the output header and leaves the file open for more, and a write error
 * ends output for the object's life.
 */
#include "platform/host/audio/wav_audio.hpp"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/runtime/operator_channel.hpp"

namespace cascata::host {

namespace {
// Halved because a sample takes two bytes; the data size plus the header's 36 then stays within 32
// bits.
constexpr std::uint32_t kMaxSamples = 0x7FFFFFF0u / 2;  // what a WAV header can count
}

std::unique_ptr<WavAudio> WavAudio::open(const std::string& inputPath, const std::string& outputPath,
                                         std::string& reason) {
  if (inputPath.empty() && outputPath.empty()) {
    reason = "wav: set CASCATA_AUDIO_IN (line input) and/or CASCATA_AUDIO_OUT (playback)";
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<WavAudio> audio(new WavAudio());
  if (!inputPath.empty()) {
    std::ifstream in(inputPath, std::ios::binary);
    if (!in) {
      reason = "wav: cannot read CASCATA_AUDIO_IN \"" + inputPath + "\": " + std::strerror(errno);
      return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    if (!parseWav(bytes, audio->input_, why)) {
      reason = "wav: CASCATA_AUDIO_IN \"" + inputPath + "\": " + why;
      return nullptr;
    }
    audio->haveInput_ = true;
  }
  // The output path is only noted here; whether it can be written shows at the first playback.
  audio->outputPath_ = outputPath;
  return audio;
}

WavAudio::~WavAudio() { finishOutput(); }

void WavAudio::start(dev::AudioDirection direction, int rateHz) {
  if (direction == dev::AudioDirection::Capture) {
    // Keep the place in the input when the rate changes between recordings.
    if (captureRateHz_ != 0 && rateHz != captureRateHz_ && haveInput_)
      inputConsumed_ += static_cast<double>(inputPositionOut_) * input_.rateHz / captureRateHz_;
    // The samples delivered at the old rate are now folded into inputConsumed_, so the count
    // restarts for the new one. At an unchanged rate both are left alone and the recording simply
    // goes on.
    if (rateHz != captureRateHz_) inputPositionOut_ = 0;
    captureRateHz_ = rateHz;
    return;
  }
  playRateHz_ = rateHz;
  // An open file is kept, so later playbacks append and the first rate stays the file's. After a
  // failure it must not be opened again, as mode "wb" would empty it.
  if (!outputPath_.empty() && output_ == nullptr && !writeFailed_) openOutput(rateHz);
}

void WavAudio::openOutput(int rateHz) {
  output_ = std::fopen(outputPath_.c_str(), "wb");
  if (output_ == nullptr) return reportWriteError();
  outputRateHz_ = rateHz;
  // A header counting no samples reserves the 44 bytes that stop later overwrites.
  auto header = wavHeader(rateHz, 0);
  if (std::fwrite(header.data(), 1, header.size(), output_) != header.size()) reportWriteError();
}

void WavAudio::play(std::span<const std::int16_t> samples) {
  if (output_ == nullptr) return;
  std::span<const std::int16_t> out = samples;
  if (playRateHz_ != outputRateHz_) {
    // Each sample held for as long as it lasts at the file's rate.
    converted_.clear();
    for (std::int16_t sample : samples) {
      // With a file at 8000, a sample played at 4000 adds 8000 and is written twice; at 16000 two
      // samples are needed to reach the threshold, so every second one is written. The remainder
      // stays in holdPhase_ for the next call.
      holdPhase_ += outputRateHz_;
      for (; holdPhase_ >= playRateHz_; holdPhase_ -= playRateHz_) converted_.push_back(sample);
    }
    out = converted_;
  }
  // Once the header's limit is reached the excess is dropped; outputSamples_ never passes
  // kMaxSamples, so the subtraction cannot wrap.
  if (out.size() > kMaxSamples - outputSamples_) out = out.first(kMaxSamples - outputSamples_);
  if (std::fwrite(out.data(), sizeof(std::int16_t), out.size(), output_) != out.size()) return reportWriteError();
  outputSamples_ += static_cast<std::uint32_t>(out.size());
}

void WavAudio::capture(std::span<std::int16_t> samples) {
  for (std::int16_t& sample : samples) {
    double position = inputConsumed_;
    // Computed afresh from the whole count, so rounding errors do not add up. With an 8000 input
    // captured at 16000, the delivered sample 3 lies at position 1.5.
    if (haveInput_) position += static_cast<double>(inputPositionOut_) * input_.rateHz / captureRateHz_;
    ++inputPositionOut_;
    auto index = static_cast<std::size_t>(position);
    if (!haveInput_ || index >= input_.samples.size()) {
      sample = 0;
      continue;
    }
    double fraction = position - static_cast<double>(index);
    // Past the last sample the neighbour counts as silence, so the end is blended towards zero. At
    // position 1.5 the result is half of sample 1 plus half of sample 2.
    double next = index + 1 < input_.samples.size() ? input_.samples[index + 1] : 0.0;
    sample = static_cast<std::int16_t>(std::lround(input_.samples[index] * (1 - fraction) + next * fraction));
  }
}

void WavAudio::stop() {
  if (output_ == nullptr) return;
  // The header counts what is there, so the file is whole whenever the card is idle.
  auto header = wavHeader(outputRateHz_, outputSamples_);
  // The header has a fixed size, so it can be overwritten in place. Going back to the end is what
  // lets the next play append.
  if (std::fseek(output_, 0, SEEK_SET) != 0 || std::fwrite(header.data(), 1, header.size(), output_) != header.size() ||
      std::fseek(output_, 0, SEEK_END) != 0 || std::fflush(output_) != 0)
    reportWriteError();
}

void WavAudio::finishOutput() {
  if (output_ == nullptr) return;
  stop();
  if (std::fclose(output_) != 0) reportWriteError();
  output_ = nullptr;
}

// Tells the operator once, then closes the file and clears output_, which turns later play and
// stop calls into no-ops. The message is built before fclose, which could change errno.
void WavAudio::reportWriteError() {
  if (!writeFailed_)
    rt::tellOperator("wav: cannot write CASCATA_AUDIO_OUT \"" + outputPath_ + "\": " + std::strerror(errno));
  writeFailed_ = true;
  if (output_ != nullptr) std::fclose(output_);
  output_ = nullptr;
}

}  // namespace cascata::host
