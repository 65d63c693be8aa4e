#pragma once
#include <cstdint>
#include <span>
#include <vector>

struct soxr;

namespace cascata::host {

// High for what the operator hears or sees live (capture, playback), holding back little of
// the sound; very high for files, which are made once and kept.
enum class ConversionQuality { High, VeryHigh };

// One stream of 16-bit mono samples brought from one rate to another by libsoxr, a block at a
// time, in the memory of its filter whatever the stream's length. The output lines up in time
// with the input (the filter's delay is taken off at the start), and once finished it holds
// exactly outputLength(samples given) samples, so a file's header can count them beforehand.
class RateConverter {
 public:
  RateConverter(int inputRateHz, int outputRateHz, ConversionQuality quality);
  ~RateConverter();
  RateConverter(const RateConverter&) = delete;
  RateConverter& operator=(const RateConverter&) = delete;

  // Appends to output what the input given so far makes; the filter holds back the last few
  // milliseconds until more input or finish().
  void convert(std::span<const std::int16_t> input, std::vector<std::int16_t>& output);
  // The end of the input: appends the rest.
  void finish(std::vector<std::int16_t>& output);

  int inputRateHz() const { return inputRateHz_; }
  int outputRateHz() const { return outputRateHz_; }

  // The length of inputSamples at the other rate, to the nearest sample.
  static std::uint64_t outputLength(std::uint64_t inputSamples, int inputRateHz, int outputRateHz);

 private:
  void append(std::size_t count, std::vector<std::int16_t>& output);

  int inputRateHz_, outputRateHz_;
  soxr* soxr_ = nullptr;
  std::uint64_t inputSamples_ = 0, outputSamples_ = 0;
  std::vector<float> input_, converted_;
};

}  // namespace cascata::host
