#include "platform/host/audio/rate_converter.hpp"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace cascata::host {

namespace {
constexpr float kFullScale = 32768.0f;
constexpr std::size_t kChunkSamples = 4096;

std::int16_t toSample(float value) {
  // The filter's ringing may overshoot a full-scale input a little: clip, as a card would.
  const float scaled = std::nearbyint(value * kFullScale);
  return static_cast<std::int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}
}  // namespace

RateConverter::RateConverter(int inputRateHz, int outputRateHz, ConversionQuality quality)
    : inputRateHz_(inputRateHz), outputRateHz_(outputRateHz) {
  // Floats in and out: soxr's own 16-bit output would add dither, and two runs must give the
  // same samples.
  const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
  const soxr_quality_spec_t spec = soxr_quality_spec(quality == ConversionQuality::High ? SOXR_HQ : SOXR_VHQ, 0);
  soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
  if (quality == ConversionQuality::High) {
    // Live sound: transforms of a few hundred samples, so that the converter holds back tens
    // of milliseconds, not the tenths of a second its larger, slightly faster ones would.
    runtime.log2_min_dft_size = 8;
    runtime.log2_large_dft_size = 8;
  }
  soxr_error_t error = nullptr;
  soxr_ = soxr_create(inputRateHz, outputRateHz, 1, &error, &io, &spec, &runtime);
  if (error != nullptr || soxr_ == nullptr)
    throw std::invalid_argument("rate conversion " + std::to_string(inputRateHz) + " to " +
                                std::to_string(outputRateHz) + ": " + soxr_strerror(error));
  converted_.resize(kChunkSamples);
}

RateConverter::~RateConverter() { soxr_delete(soxr_); }

std::uint64_t RateConverter::outputLength(std::uint64_t inputSamples, int inputRateHz, int outputRateHz) {
  const auto in = static_cast<std::uint64_t>(inputRateHz), out = static_cast<std::uint64_t>(outputRateHz);
  return (inputSamples * out + in / 2) / in;
}

void RateConverter::append(std::size_t count, std::vector<std::int16_t>& output) {
  std::transform(converted_.begin(), converted_.begin() + static_cast<std::ptrdiff_t>(count),
                 std::back_inserter(output), toSample);
  outputSamples_ += count;
}

void RateConverter::convert(std::span<const std::int16_t> input, std::vector<std::int16_t>& output) {
  inputSamples_ += input.size();
  while (!input.empty()) {
    const std::size_t take = std::min(input.size(), kChunkSamples);
    input_.resize(take);
    std::transform(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(take), input_.begin(),
                   [](std::int16_t sample) { return static_cast<float>(sample) / kFullScale; });
    input = input.subspan(take);
    std::size_t used = 0;
    while (used < take) {
      std::size_t inputDone = 0, outputDone = 0;
      soxr_process(soxr_, input_.data() + used, take - used, &inputDone, converted_.data(), converted_.size(),
                   &outputDone);
      used += inputDone;
      append(outputDone, output);
    }
  }
}

void RateConverter::finish(std::vector<std::int16_t>& output) {
  const std::uint64_t wanted = outputLength(inputSamples_, inputRateHz_, outputRateHz_);
  while (outputSamples_ < wanted) {
    std::size_t outputDone = 0;
    const auto room = static_cast<std::size_t>(std::min<std::uint64_t>(converted_.size(), wanted - outputSamples_));
    soxr_process(soxr_, nullptr, 0, nullptr, converted_.data(), room, &outputDone);
    if (outputDone == 0) break;
    append(outputDone, output);
  }
  // soxr may end a sample short of the rounded length: the signal has ended, so silence.
  for (; outputSamples_ < wanted; ++outputSamples_) output.push_back(0);
}

}  // namespace cascata::host
