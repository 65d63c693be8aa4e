/*
 * Measures how loud a sound is, whether it clipped and how much of the spectrum it fills, then
 * words the result for an operator or a script. reportSignal passes once over the samples for peak
 * and clipping, then over the mean spectrum for the occupied band and the power outside the wanted
 * one. A silent sound returns before the spectrum is made, which leaves the optional values empty,
 * and the output shows that as "silent" or null. The text and the JSON both take their verdict
 * from the report's own methods, so the two agree.
 */
#include "preview/signal_report.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "preview/power_spectrum.hpp"

namespace cascata::preview {

namespace {

// The negative side of a 16-bit sample reaches one step further, to -32768, so tests against this
// use >= and the peak in dB is capped at 0.
constexpr int kFullScale = 32767;
// The remaining 1 % is split evenly, so the two edges are sought at shares 0.005 and 0.995.
constexpr double kOccupiedShare = 0.99;
// Power outside the band below this share of the whole is reported as this: no file rounds lower.
constexpr double kFloorDb = -150;

// Bins of about 3 Hz or finer, so that the edges of a band are found to a few hertz.
int reportFftSize(int rateHz) { return static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(rateHz / 5, 64)))); }

// The mean power spectrum of the whole sound (Welch's method): Hann frames half a frame apart,
// the first and last reaching past the ends, so that every sample weighs the same.
std::vector<double> meanSpectrum(const Sound& sound, int fftSize) {
  PowerSpectrum spectrum(fftSize, fftSize);
  std::vector<double> power(static_cast<std::size_t>(spectrum.bins()), 0.0);
  // Signed on purpose: the first frame starts at a negative index, which compared with an unsigned
  // size would turn huge and end the loop at once.
  const auto length = static_cast<std::int64_t>(sound.samples.size());
  const int hop = fftSize / 2;
  for (std::int64_t first = -hop; first < length; first += hop) spectrum.addFrame(sound.samples, first, power);
  // Each bin but DC and the half-rate one stands for its negative frequency too.
  for (std::size_t k = 1; k + 1 < power.size(); ++k) power[k] *= 2;
  // The result is not divided by the number of frames, so it serves only for ratios such as a bin
  // against the total.
  return power;
}

// The frequency below which share of the power lies, with each bin's power spread evenly over
// its width.
double frequencyAtShare(const std::vector<double>& power, double total, double share, double binHz) {
  const double wanted = share * total;
  double below = 0;
  for (std::size_t k = 0; k < power.size(); ++k) {
    // The second condition keeps a bin without power from becoming the divisor below.
    if (below + power[k] >= wanted && power[k] > 0) {
      const double within = (wanted - below) / power[k];
      // Bin k covers k - 0.5 to k + 0.5 bin widths. With powers 1, 2, 1 and a share of 0.5, wanted
      // is 2; bin 1 is reached with below at 1, so within is 0.5 and the answer is exactly one bin
      // width. The lower half of bin 0 would be negative, hence the limit at 0.
      return std::max(0.0, (static_cast<double>(k) - 0.5 + within) * binHz);
    }
    below += power[k];
  }
  // Reached when rounding leaves the running sum just short of wanted.
  return static_cast<double>(power.size() - 1) * binHz;
}

std::string fixed(double value, int decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  // -0.0 reads as a level above full scale to some eyes.
  std::string s = text;
  // -0.04 with one decimal prints as "-0.0" and loses its sign; "-0.5" holds another digit and
  // keeps it.
  if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);
  return s;
}

std::string hz(double value) { return fixed(std::round(value), 0); }

std::string bandText(double low, double high) { return hz(low) + "-" + hz(high) + " Hz"; }

std::string jsonString(const std::string& text) {
  std::string out = "\"";
  // Read as unsigned, since bytes above 0x7F could otherwise be negative and pass for control
  // characters. They are copied unchanged, so UTF-8 names survive.
  for (const unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string jsonNumber(const std::optional<double>& value, int decimals) {
  return value ? fixed(*value, decimals) : "null";
}

}  // namespace

SignalReport reportSignal(const Sound& sound, const Band& band) {
  SignalReport report;
  report.seconds = sound.seconds();
  report.rateHz = sound.rateHz;
  report.band = band;
  int peak = 0;
  int previousSign = 0;  // the sign of the previous sample when it was at full scale
  for (const std::int16_t sample : sound.samples) {
    // Taken as an int because the magnitude of -32768 does not fit in 16 bits.
    const int magnitude = std::abs(static_cast<int>(sample));
    peak = std::max(peak, magnitude);
    // Clipping needs neighbours of the same sign: 32767, 32767 is clipped, while 32767, -32767 or
    // 32767, 100, 32767 only add two to the count.
    const int sign = magnitude >= kFullScale ? (sample > 0 ? 1 : -1) : 0;
    if (sign != 0) {
      ++report.fullScaleSamples;
      if (sign == previousSign) report.clipped = true;
    }
    previousSign = sign;
  }
  // The logarithm of zero has no finite value; leaving peakDbfs empty is what silent() tests.
  if (peak == 0) return report;
  // A peak of 32768 would otherwise come out slightly above 0 dB.
  report.peakDbfs = std::min(0.0, 20 * std::log10(static_cast<double>(peak) / kFullScale));

  // At 11025 Hz, 11025 / 5 is 2205, which rounds up to 4096 and gives bins of 2.69 Hz.
  const int fftSize = reportFftSize(sound.rateHz);
  const std::vector<double> power = meanSpectrum(sound, fftSize);
  const double binHz = static_cast<double>(sound.rateHz) / fftSize;
  double total = 0, outside = 0;
  for (std::size_t k = 0; k < power.size(); ++k) {
    total += power[k];
    const double f = static_cast<double>(k) * binHz;
    // A bin counts as wholly inside or outside by its centre, and a centre on the edge is inside.
    if (f < band.lowHz || f > band.highHz) outside += power[k];
  }
  if (total <= 0) return report;
  report.occupiedLowHz = frequencyAtShare(power, total, (1 - kOccupiedShare) / 2, binHz);
  report.occupiedHighHz = frequencyAtShare(power, total, (1 + kOccupiedShare) / 2, binHz);
  // One hundredth of the power outside gives -20 dB; none at all would be the logarithm of zero,
  // so the floor stands in.
  report.outsideBandDb = outside > 0 ? std::max(kFloorDb, 10 * std::log10(outside / total)) : kFloorDb;
  return report;
}

// Up to 0.5 % of the power may lie beyond either edge of the band before this turns true, whatever
// outsideBandDb says.
bool SignalReport::wide() const {
  return occupiedLowHz && occupiedHighHz && (*occupiedLowHz < band.lowHz || *occupiedHighHz > band.highHz);
}

// The combined case has to be tested before the single ones, or "clipped" would hide "wide".
std::string SignalReport::verdict() const {
  if (silent()) return "silent";
  if (clipped && wide()) return "clipped, wide";
  if (clipped) return "clipped";
  if (wide()) return "wide";
  return "clean";
}

std::string SignalReport::verdictLine() const {
  if (silent()) return "silent: every sample is zero, there is nothing to send";
  std::string line = verdict() + ": ";
  std::vector<std::string> reasons;
  if (clipped)
    reasons.push_back(std::to_string(fullScaleSamples) + " samples at full scale: lower the level and make the file again");
  if (wide())
    reasons.push_back("99 % of the power spans " + bandText(*occupiedLowHz, *occupiedHighHz) + ", beyond " +
                      bandText(band.lowHz, band.highHz) + ": it spreads past the band");
  if (reasons.empty())
    reasons.push_back("99 % of the power in " + bandText(*occupiedLowHz, *occupiedHighHz) + ", inside " +
                      bandText(band.lowHz, band.highHz) + ", peak " + fixed(*peakDbfs, 1) + " dBFS");
  for (std::size_t i = 0; i < reasons.size(); ++i) line += (i ? "; " : "") + reasons[i];
  return line;
}

std::string reportText(const std::string& name, const Sound& sound, const SignalReport& report) {
  auto row = [](const std::string& term, const std::string& value) {
    std::string line = term;
    // Values start in column 23, or two spaces after a longer term: "outside 300-2700 Hz" has 19
    // characters and fits, while one of 22 is padded to 24.
    line.resize(std::max<std::size_t>(22, term.size() + 2), ' ');
    return line + value + "\n";
  };
  std::string text = row("file", name + " (" + sound.format + ")");
  text += row("duration", fixed(report.seconds, 2) + " s");
  text += row("rate", std::to_string(report.rateHz) + " Hz");
  text += row("peak", report.peakDbfs ? fixed(*report.peakDbfs, 1) + " dBFS" : "silent");
  text += row("at full scale", std::to_string(report.fullScaleSamples) + " samples");
  if (report.occupiedLowHz && report.occupiedHighHz)
    text += row("occupied bandwidth", hz(*report.occupiedHighHz - *report.occupiedLowHz) + " Hz, " +
                                          hz(*report.occupiedLowHz) + " to " + hz(*report.occupiedHighHz) +
                                          " Hz (99 % of the power)");
  if (report.outsideBandDb)
    text += row("outside " + bandText(report.band.lowHz, report.band.highHz),
                fixed(-*report.outsideBandDb, 1) + " dB below the total");
  text += row("verdict", report.verdictLine());
  return text;
}

std::string reportJson(const std::string& name, const Sound& sound, const SignalReport& report) {
  // Stays empty unless both edges are known, so the key is still written, with null as its value.
  std::optional<double> bandwidth;
  if (report.occupiedLowHz && report.occupiedHighHz) bandwidth = *report.occupiedHighHz - *report.occupiedLowHz;
  std::string json = "{";
  json += "\"file\": " + jsonString(name);
  json += ", \"format\": " + jsonString(sound.format);
  json += ", \"duration_s\": " + fixed(report.seconds, 3);
  json += ", \"rate_hz\": " + std::to_string(report.rateHz);
  json += ", \"peak_dbfs\": " + jsonNumber(report.peakDbfs, 2);
  json += ", \"full_scale_samples\": " + std::to_string(report.fullScaleSamples);
  json += ", \"clipped\": " + std::string(report.clipped ? "true" : "false");
  json += ", \"occupied_bandwidth_hz\": " + jsonNumber(bandwidth, 0);
  json += ", \"occupied_low_hz\": " + jsonNumber(report.occupiedLowHz, 0);
  json += ", \"occupied_high_hz\": " + jsonNumber(report.occupiedHighHz, 0);
  json += ", \"band_low_hz\": " + fixed(report.band.lowHz, 0);
  json += ", \"band_high_hz\": " + fixed(report.band.highHz, 0);
  json += ", \"outside_band_db\": " + jsonNumber(report.outsideBandDb, 2);
  json += ", \"verdict\": " + jsonString(report.verdict());
  json += ", \"verdict_line\": " + jsonString(report.verdictLine());
  return json + "}\n";
}

}  // namespace cascata::preview
