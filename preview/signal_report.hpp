#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "preview/sound.hpp"

namespace cascata::preview {

// The band a station means to keep its signal in.
struct Band {
  double lowHz = 300;
  double highHz = 2700;
};

// What a station checks before it sends a file: how loud, whether it clipped, how wide.
struct SignalReport {
  double seconds = 0;
  int rateHz = 0;
  std::optional<double> peakDbfs;  // none for a silent file
  std::uint64_t fullScaleSamples = 0;
  bool clipped = false;  // two or more samples in a row held at full scale
  // The band that holds 99 % of the power: 0.5 % lies below lowHz and 0.5 % above highHz.
  std::optional<double> occupiedLowHz, occupiedHighHz;
  Band band;
  std::optional<double> outsideBandDb;  // the power outside the band, against the whole; none when silent

  bool silent() const { return !peakDbfs.has_value(); }
  bool wide() const;  // the occupied band reaches outside the band
  // "clean", "clipped", "wide", "clipped, wide" or "silent".
  std::string verdict() const;
  // What the verdict means for the operator, in one line.
  std::string verdictLine() const;
};

SignalReport reportSignal(const Sound& sound, const Band& band);

// The report as lines for a terminal, and as one JSON object (with a newline) for scripts.
std::string reportText(const std::string& name, const Sound& sound, const SignalReport& report);
std::string reportJson(const std::string& name, const Sound& sound, const SignalReport& report);

}  // namespace cascata::preview
