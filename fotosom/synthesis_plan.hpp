#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace cascata::fotosom {

// The numbers that follow from the picture size and the user's two values.
struct SynthesisPlan {
  int width = 0;              // W, tone columns
  int height = 0;             // H, picture rows
  int spectralWidthHz = 0;    // S
  int pixelMs = 0;            // T
  int samplesPerSegment = 0;  // N = 11 T: 11 samples per millisecond
  int segments = 0;           // H + 1: each glides from one row's amplitudes to the next row's
  std::uint32_t totalSamples = 0;
  int lowEdgeHz = 0;        // f0 = round(1500 - S/2), ties to even: the band is centred on 1500 Hz
  float columnStepHz = 0;   // S / (W - 1)
  float rampPerSample = 0;  // 100 / N, the ramp table's advance per sample
};

SynthesisPlan makeSynthesisPlan(int width, int height, int spectralWidthHz, int pixelMs);

inline constexpr int kSineEntries = 256;  // one period is 255 entries; the last is never read
inline constexpr int kSinePeriod = 255;
inline constexpr int kRampEntries = 101;
// Sine table steps per sample per hertz are 1/43, not 255/11025: every tone sounds 0.547 % high.
inline constexpr double kRateDivisor = 43.0;
// The time counter of each pass starts here.
inline constexpr std::uint32_t kFirstTime = 10000;

struct SynthesisTables {
  std::array<float, kSineEntries> sine{};
  std::array<float, kRampEntries> ramp{};  // raised-cosine rise, 0 to 1
  std::vector<float> rate;                 // sine table steps per sample, column c at index c - 1
};

// columnOffsetsHz: one uniform [0, 1) number per column, so that no two tones lock in phase.
SynthesisTables makeSynthesisTables(const SynthesisPlan& plan, std::span<const double> columnOffsetsHz);

}  // namespace cascata::fotosom
