/*
 * Plays sound into one WAV file and records from another, both as 16-bit mono samples. The input
 * is read whole into memory by open, while the output file is created by the first playback start
 * and keeps that rate. A transfer runs start, then play or capture, then stop; start comes first
 * because it sets the rate that decides whether samples pass straight through or go through a
 * converter. The recording position outlives a transfer, so the next recording carries on from it.
 * After a failed write the output stays closed, while recording goes on working.
 */
#include "platform/host/audio/wav_audio.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/runtime/operator_channel.hpp"

namespace cascata::host {

namespace {
constexpr std::uint32_t kMaxSamples = 0x7FFFFFF0u / 2;  // what a WAV header can count

// The whole file, or false with errno set. A read that fails part way (an input/output error,
// a device gone) is a failure like any other: a stream would throw from deep inside instead.
bool readWhole(const std::string& path, std::vector<std::uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::uint8_t chunk[65536];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  const bool failed = std::ferror(file) != 0;
  // fclose may change errno, so the value left by the read is put back for the caller, which turns
  // it into the message's text.
  const int readErrno = errno;
  std::fclose(file);
  errno = readErrno;
  return !failed;
}
}

std::unique_ptr<WavAudio> WavAudio::open(const std::string& inputPath, const std::string& outputPath,
                                         std::string& reason) {
  if (inputPath.empty() && outputPath.empty()) {
    reason = "wav: set CASCATA_AUDIO_IN (line input) and/or CASCATA_AUDIO_OUT (playback)";
    return nullptr;
  }
  // The constructor is private, which std::make_unique cannot reach, so the object is made with
  // new here.
  std::unique_ptr<WavAudio> audio(new WavAudio());
  if (!inputPath.empty()) {
    std::vector<std::uint8_t> bytes;
    if (!readWhole(inputPath, bytes)) {
      reason = "wav: cannot read CASCATA_AUDIO_IN \"" + inputPath + "\": " + std::strerror(errno);
      return nullptr;
    }
    std::string why;
    if (!parseWav(bytes, audio->input_, why)) {
      reason = "wav: CASCATA_AUDIO_IN \"" + inputPath + "\": " + why;
      return nullptr;
    }
    audio->haveInput_ = true;
  }
  audio->outputPath_ = outputPath;
  return audio;
}

WavAudio::~WavAudio() { finishOutput(); }

void WavAudio::start(dev::AudioDirection direction, int rateHz) {
  if (direction == dev::AudioDirection::Capture) {
    // Keep the place in the input when the rate changes between recordings.
    if (rateHz != captureRateHz_) {
      // Converts what was delivered at the old rate into input samples: 8000 samples taken at 8000
      // Hz are one second, which is 16000 samples of a 16000 Hz file. This has to happen before
      // delivered_ and captureRateHz_ are overwritten below.
      if (captureRateHz_ != 0 && haveInput_)
        rateStartIndex_ += static_cast<std::size_t>(
            RateConverter::outputLength(delivered_, captureRateHz_, input_.rateHz));
      delivered_ = 0;
      inputConverter_.reset();
    }
    captureRateHz_ = rateHz;
    return;
  }
  // The old converter's tail has to reach the file before samples at the new rate do; play then
  // makes a converter for the new rate when it needs one.
  if (outputConverter_ && outputConverter_->inputRateHz() != rateHz) finishConversion();
  playRateHz_ = rateHz;
  // Opening with "wb" empties the file, so this happens once: later playbacks find output_ set,
  // and after a failure writeFailed_ keeps the saved part from being wiped.
  if (!outputPath_.empty() && output_ == nullptr && !writeFailed_) openOutput(rateHz);
}

void WavAudio::openOutput(int rateHz) {
  output_ = std::fopen(outputPath_.c_str(), "wb");
  if (output_ == nullptr) return reportWriteError();
  outputRateHz_ = rateHz;
  // The count of 0 holds the header's place until stop writes the real one over it.
  auto header = wavHeader(rateHz, 0);
  if (std::fwrite(header.data(), 1, header.size(), output_) != header.size()) reportWriteError();
}

void WavAudio::play(std::span<const std::int16_t> samples) {
  if (output_ == nullptr) return;
  if (playRateHz_ == outputRateHz_) return write(samples);
  if (!outputConverter_)
    outputConverter_ = std::make_unique<RateConverter>(playRateHz_, outputRateHz_, ConversionQuality::High);
  converted_.clear();
  outputConverter_->convert(samples, converted_);
  write(converted_);
}

void WavAudio::write(std::span<const std::int16_t> samples) {
  if (output_ == nullptr) return;
  // outputSamples_ never exceeds kMaxSamples, so the subtraction cannot wrap. Once the limit is
  // reached the span becomes empty, fwrite returns the 0 that was asked for, and further sound is
  // dropped without an error.
  if (samples.size() > kMaxSamples - outputSamples_) samples = samples.first(kMaxSamples - outputSamples_);
  if (std::fwrite(samples.data(), sizeof(std::int16_t), samples.size(), output_) != samples.size())
    return reportWriteError();
  outputSamples_ += static_cast<std::uint32_t>(samples.size());
}

// The end of a transfer at another rate: the converter's last milliseconds go into the file.
void WavAudio::finishConversion() {
  if (!outputConverter_) return;
  converted_.clear();
  outputConverter_->finish(converted_);
  outputConverter_.reset();
  write(converted_);
}

void WavAudio::capture(std::span<std::int16_t> samples) {
  if (!haveInput_) {
    std::fill(samples.begin(), samples.end(), std::int16_t{0});
  } else if (captureRateHz_ == input_.rateHz) {
    for (std::size_t i = 0; i < samples.size(); ++i) {
      // The position is worked out afresh from the start index and the delivered count, so
      // delivered_ is raised only after the loop.
      const std::uint64_t index = rateStartIndex_ + delivered_ + i;
      samples[i] = index < input_.samples.size() ? input_.samples[index] : std::int16_t{0};
    }
  } else {
    captureConverted(samples);
  }
  // Silence counts as delivered too, so the position can move past the end of the input.
  delivered_ += samples.size();
}

void WavAudio::captureConverted(std::span<std::int16_t> samples) {
  constexpr std::size_t kInputBlock = 1024;
  if (!inputConverter_) {
    inputConverter_ = std::make_unique<RateConverter>(input_.rateHz, captureRateHz_, ConversionQuality::High);
    // The start index may lie beyond the input after recorded silence; the clamp keeps the
    // subtraction and subspan below within range.
    convertedFrom_ = std::min(rateStartIndex_, input_.samples.size());
    pending_.clear();
    pendingTaken_ = 0;
  }
  const std::span<const std::int16_t> all(input_.samples);
  bool finished = false;
  // Feeds the converter block by block until the request is covered or the input is used up. From
  // 16000 Hz to 8000 Hz a block of 1024 gives about 512 samples, so a request for 4000 takes
  // around eight rounds. What is left over stays in pending_ for the next call.
  while (pending_.size() - pendingTaken_ < samples.size() && !finished) {
    // Samples already handed out are dropped before more are added, so pending_ does not grow with
    // the length of the recording.
    if (pendingTaken_ > 0) {
      pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(pendingTaken_));
      pendingTaken_ = 0;
    }
    if (convertedFrom_ < all.size()) {
      const std::size_t take = std::min(kInputBlock, all.size() - convertedFrom_);
      inputConverter_->convert(all.subspan(convertedFrom_, take), pending_);
      convertedFrom_ += take;
      // finish runs once, together with the last block, since convertedFrom_ then stays at the end
      // and later rounds take the other branch.
      if (convertedFrom_ == all.size()) inputConverter_->finish(pending_);
    } else {
      finished = true;
    }
  }
  // After the end of the input the line is silent.
  const std::size_t available = std::min(samples.size(), pending_.size() - pendingTaken_);
  std::copy_n(pending_.begin() + static_cast<std::ptrdiff_t>(pendingTaken_), available, samples.begin());
  std::fill(samples.begin() + static_cast<std::ptrdiff_t>(available), samples.end(), std::int16_t{0});
  pendingTaken_ += available;
}

void WavAudio::stop() {
  if (output_ == nullptr) return;
  finishConversion();
  // The header counts what is there, so the file is whole whenever the card is idle.
  auto header = wavHeader(outputRateHz_, outputSamples_);
  // The second seek returns to the end so that the next transfer is appended after the samples
  // already there.
  if (std::fseek(output_, 0, SEEK_SET) != 0 || std::fwrite(header.data(), 1, header.size(), output_) != header.size() ||
      std::fseek(output_, 0, SEEK_END) != 0 || std::fflush(output_) != 0)
    reportWriteError();
}

void WavAudio::finishOutput() {
  if (output_ == nullptr) return;
  stop();
  // A failure there has closed the file already.
  if (output_ == nullptr) return;
  // output_ is cleared before the result of fclose is looked at, so reportWriteError does not
  // close the same file twice.
  if (std::fclose(std::exchange(output_, nullptr)) != 0) reportWriteError();
}

void WavAudio::reportWriteError() {
  // Taken first, because building the message and closing the file can both change errno.
  const int error = errno;
  if (!writeFailed_)
    rt::tellOperator("wav: cannot write CASCATA_AUDIO_OUT \"" + outputPath_ + "\": " + std::strerror(error) +
                     "; the recording ends there");
  writeFailed_ = true;
  if (output_ != nullptr) std::fclose(std::exchange(output_, nullptr));
  // Runs after the close, which pushes out buffered data, so the size on disk is final when it is
  // measured.
  keepWhatWasWritten();
}

void WavAudio::keepWhatWasWritten() {
  std::error_code failed;
  const std::uintmax_t size = std::filesystem::file_size(outputPath_, failed);
  if (failed) return;
  const std::uintmax_t headerBytes = wavHeader(outputRateHz_, 0).size();
  // The count comes from the file's size and not from outputSamples_, which leaves out a partly
  // written block and includes data that was only buffered. With the 44-byte header, a file of
  // 1045 bytes holds 1001 / 2 = 500 whole samples and is cut to 1044 bytes.
  const auto samples =
      static_cast<std::uint32_t>(size > headerBytes ? std::min<std::uintmax_t>((size - headerBytes) / 2, kMaxSamples) : 0);
  // A sample cut in half by the full disk goes; overwriting the header takes no new space.
  if (size > headerBytes) std::filesystem::resize_file(outputPath_, headerBytes + std::uintmax_t{samples} * 2, failed);
  // "r+b" overwrites in place; "wb" would throw the samples away.
  std::FILE* file = std::fopen(outputPath_.c_str(), "r+b");
  if (file == nullptr) return;
  const auto header = wavHeader(outputRateHz_, samples);
  std::fwrite(header.data(), 1, header.size(), file);
  std::fclose(file);
}

}  // namespace cascata::host
