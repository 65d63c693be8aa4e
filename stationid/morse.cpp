/*
 * Turns text into the samples of a keyed tone. morseSound looks up each character with morseCode
 * and drives a Keyer, which appends tones and silences, counted in dots, to one growing buffer.
 * Characters without a code are passed over, and the sound begins and ends with a word gap of
 * silence.
 */
#include "stationid/morse.hpp"

#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <utility>

#include "stationid/id_level.hpp"

namespace cascata::stationid {

namespace {

constexpr std::array<std::pair<char, std::string_view>, 44> kCodes = {{
    {'A', ".-"},     {'B', "-..."},   {'C', "-.-."},   {'D', "-.."},    {'E', "."},      {'F', "..-."},
    {'G', "--."},    {'H', "...."},   {'I', ".."},     {'J', ".---"},   {'K', "-.-"},    {'L', ".-.."},
    {'M', "--"},     {'N', "-."},     {'O', "---"},    {'P', ".--."},   {'Q', "--.-"},   {'R', ".-."},
    {'S', "..."},    {'T', "-"},      {'U', "..-"},    {'V', "...-"},   {'W', ".--"},    {'X', "-..-"},
    {'Y', "-.--"},   {'Z', "--.."},   {'0', "-----"},  {'1', ".----"},  {'2', "..---"},  {'3', "...--"},
    {'4', "....-"},  {'5', "....."},  {'6', "-...."},  {'7', "--..."},  {'8', "---.."},  {'9', "----."},
    {'/', "-..-."},  {'?', "..--.."}, {'=', "-...-"},  {'+', ".-.-."},  {'-', "-....-"}, {'.', ".-.-.-"},
    {',', "--..--"}, {'@', ".--.-."},
}};

// The tone rises and falls over this time, as switching it abruptly would be heard as clicks.
constexpr double kEdgeSeconds = 0.005;
constexpr int kDashDots = 3, kLetterGapDots = 3, kWordGapDots = 7;

// Keys the tone on or off for whole dots at a time, its phase running on through the silences.
class Keyer {
 public:
  // A dot lasts 1.2 / wpm seconds, so 20 words per minute at 8000 samples per second make dots of
  // 480 samples and edges of 40. The speed must not be zero.
  Keyer(const CwSettings& settings, int rateHz)
      : dotSamples_(static_cast<std::size_t>(std::lround(1.2 / settings.wpm * rateHz))),
        edgeSamples_(static_cast<std::size_t>(std::lround(kEdgeSeconds * rateHz))),
        step_(2 * std::numbers::pi * settings.toneHz / rateHz) {}

  void tone(int dots) {
    const std::size_t length = dotSamples_ * static_cast<std::size_t>(dots);
    for (std::size_t n = 0; n < length; ++n) {
      // The distance to the nearer end gives the rise and the fall the same shape.
      const std::size_t fromEdge = std::min(n, length - 1 - n);
      const double envelope =
          fromEdge >= edgeSamples_ ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * (fromEdge + 0.5) / edgeSamples_);
      sound_.push_back(static_cast<std::int16_t>(std::lround(kIdPeak * envelope * std::sin(step_ * position()))));
    }
  }
  void silence(int dots) { sound_.resize(sound_.size() + dotSamples_ * static_cast<std::size_t>(dots), 0); }
  std::vector<std::int16_t> take() { return std::move(sound_); }

 private:
  // The phase comes from all samples so far, silences included.
  double position() const { return static_cast<double>(sound_.size()); }

  std::size_t dotSamples_, edgeSamples_;
  double step_;
  std::vector<std::int16_t> sound_;
};

}  // namespace

std::string_view morseCode(char character) {
  // toupper is undefined for negative values, which a plain char may hold.
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  for (const auto& [letter, code] : kCodes)
    if (letter == upper) return code;
  return {};
}

std::vector<std::int16_t> morseSound(std::string_view text, const CwSettings& settings, int rateHz) {
  Keyer keyer(settings, rateHz);
  keyer.silence(kWordGapDots);
  bool first = true;
  for (char character : text) {
    if (character == ' ') {
      // The next letter adds its own gap of 3 dots, so 4 here make the 7 between words.
      keyer.silence(kWordGapDots - kLetterGapDots);
      continue;
    }
    const std::string_view code = morseCode(character);
    // Skipped before any gap is added, so an unknown character leaves no longer pause.
    if (code.empty()) continue;
    if (!first) keyer.silence(kLetterGapDots);
    first = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
      if (i > 0) keyer.silence(1);
      // With one silent dot between elements, A takes 1 + 1 + 3 = 5 dots.
      keyer.tone(code[i] == '-' ? kDashDots : 1);
    }
  }
  keyer.silence(kWordGapDots);
  return keyer.take();
}

}  // namespace cascata::stationid
