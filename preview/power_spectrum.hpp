#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace cascata::preview {

// The power spectrum of stretches of a sound through a Hann window, by FFTW: one plan made for
// the frame length and reused for every frame. A frame reaching past either end of the sound
// sees silence there.
class PowerSpectrum {
 public:
  // windowSamples of sound, zero-padded to fftSize (at least windowSamples) for finer bins.
  PowerSpectrum(int windowSamples, int fftSize);
  ~PowerSpectrum();
  PowerSpectrum(const PowerSpectrum&) = delete;
  PowerSpectrum& operator=(const PowerSpectrum&) = delete;

  int fftSize() const { return fftSize_; }
  int windowSamples() const { return static_cast<int>(window_.size()); }
  // Bins 0 (DC) to fftSize / 2 (half the rate).
  int bins() const { return fftSize_ / 2 + 1; }
  double binHz(int rateHz) const { return static_cast<double>(rateHz) / fftSize_; }

  // |X[k]|^2 of the window starting at sample firstSample, scaled so that a full-scale sine
  // (amplitude 32767) on a bin gives 1 there.
  void frame(std::span<const std::int16_t> sound, std::int64_t firstSample, std::span<float> power);
  // The same, summed into power rather than stored: for averaging frames.
  void addFrame(std::span<const std::int16_t> sound, std::int64_t firstSample, std::span<double> power);

 private:
  void transform(std::span<const std::int16_t> sound, std::int64_t firstSample);

  int fftSize_;
  std::vector<float> window_;
  double scale_ = 1.0;
  double* input_ = nullptr;
  void* output_ = nullptr;  // fftw_complex[bins()]
  void* plan_ = nullptr;
};

}  // namespace cascata::preview
