#include "preview/power_spectrum.hpp"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>
#include <numbers>

namespace cascata::preview {

namespace {
// FFTW's planner is not safe to enter from two threads at once; its transforms are.
std::mutex plannerMutex;
}  // namespace

PowerSpectrum::PowerSpectrum(int windowSamples, int fftSize)
    : fftSize_(std::max(fftSize, windowSamples)), window_(static_cast<std::size_t>(windowSamples)) {
  double sum = 0;
  for (int i = 0; i < windowSamples; ++i) {
    // The periodic Hann window: consecutive frames half a window apart add up to a constant.
    window_[static_cast<std::size_t>(i)] =
        static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / windowSamples));
    sum += window_[static_cast<std::size_t>(i)];
  }
  // A sine of amplitude A on a bin gives |X| = A * sum / 2.
  const double fullScale = 32767.0 * sum / 2;
  scale_ = 1.0 / (fullScale * fullScale);
  input_ = fftw_alloc_real(static_cast<std::size_t>(fftSize_));
  output_ = fftw_alloc_complex(static_cast<std::size_t>(bins()));
  if (input_ == nullptr || output_ == nullptr) {
    fftw_free(input_);
    fftw_free(output_);
    throw std::bad_alloc();
  }
  std::fill(input_, input_ + fftSize_, 0.0);
  // Estimated, not measured: the same plan on every run and every machine, made in microseconds.
  const std::lock_guard lock(plannerMutex);
  plan_ = fftw_plan_dft_r2c_1d(fftSize_, input_, static_cast<fftw_complex*>(output_), FFTW_ESTIMATE);
}

PowerSpectrum::~PowerSpectrum() {
  const std::lock_guard lock(plannerMutex);
  fftw_destroy_plan(static_cast<fftw_plan>(plan_));
  fftw_free(input_);
  fftw_free(output_);
}

void PowerSpectrum::transform(std::span<const std::int16_t> sound, std::int64_t firstSample) {
  const auto length = static_cast<std::int64_t>(sound.size());
  const auto windowLength = static_cast<std::int64_t>(window_.size());
  const std::int64_t from = std::clamp<std::int64_t>(firstSample, 0, length);
  const std::int64_t to = std::clamp<std::int64_t>(firstSample + windowLength, 0, length);
  std::fill(input_, input_ + windowLength, 0.0);
  for (std::int64_t i = from; i < to; ++i) {
    const auto at = static_cast<std::size_t>(i - firstSample);
    input_[at] = window_[at] * sound[static_cast<std::size_t>(i)];
  }
  fftw_execute(static_cast<fftw_plan>(plan_));
}

void PowerSpectrum::frame(std::span<const std::int16_t> sound, std::int64_t firstSample, std::span<float> power) {
  transform(sound, firstSample);
  const auto* bins = static_cast<const fftw_complex*>(output_);
  const std::size_t n = std::min(power.size(), static_cast<std::size_t>(this->bins()));
  for (std::size_t k = 0; k < n; ++k)
    power[k] = static_cast<float>((bins[k][0] * bins[k][0] + bins[k][1] * bins[k][1]) * scale_);
}

void PowerSpectrum::addFrame(std::span<const std::int16_t> sound, std::int64_t firstSample, std::span<double> power) {
  transform(sound, firstSample);
  const auto* bins = static_cast<const fftw_complex*>(output_);
  const std::size_t n = std::min(power.size(), static_cast<std::size_t>(this->bins()));
  for (std::size_t k = 0; k < n; ++k) power[k] += (bins[k][0] * bins[k][0] + bins[k][1] * bins[k][1]) * scale_;
}

}  // namespace cascata::preview
