/*
 * Keys call signs with morseSound and reads them back with a decoder that shares no table with it.
 * decodeCw goes from samples to tone levels, from levels to runs of on and off, and from runs to
 * letters, taking its dot length from the sound itself, so that speed and text are checked
 * separately. The other tests measure how far the keying spreads from the tone and that a
 * character without a code leaves no trace in the samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include "stationid/id_level.hpp"
#include "stationid/morse.hpp"
#include "tests/support/tone_measure.hpp"

namespace cascata::stationid {
namespace {

// What a listener's ear does: the tone's level in 5 ms steps, on or off at half the loudest,
// runs of each counted in dots, and the dots and dashes looked up in a table of our own.
struct Decoded {
  std::string text;
  double dotMs = 0;
};

// The sound must hold at least one whole step, since the threshold is read from the loudest one,
// and at least one dot, since the shortest tone is taken as the dot: a text of dashes alone would
// read as dots.
Decoded decodeCw(const std::vector<std::int16_t>& sound, double toneHz, int rateHz) {
  // Whole samples: 40 at 8000 Hz, but 55 at 11025 Hz, which is 4.99 ms. A partial step at the end
  // is not measured.
  const std::size_t step = static_cast<std::size_t>(rateHz / 200);
  std::vector<double> levels;
  for (std::size_t at = 0; at + step <= sound.size(); at += step) {
    double re = 0, im = 0;
    for (std::size_t n = at; n < at + step; ++n) {
      re += sound[n] * std::cos(2 * std::numbers::pi * toneHz * n / rateHz);
      im += sound[n] * std::sin(2 * std::numbers::pi * toneHz * n / rateHz);
    }
    // Taking both the cosine and the sine part makes the level independent of the tone's phase
    // within the step.
    levels.push_back(std::hypot(re, im));
  }
  const double threshold = *std::max_element(levels.begin(), levels.end()) / 2;
  std::vector<std::pair<bool, int>> runs;  // on or off, and for how many steps
  for (double level : levels) {
    const bool on = level > threshold;
    if (runs.empty() || runs.back().first != on)
      runs.emplace_back(on, 1);
    else
      ++runs.back().second;
  }
  // At 20 wpm a dot is 1200 / 20 = 60 ms, about 12 steps, and a dash about 36. Gaps are divided by
  // the same length, though they come out slightly long where the tones come out short.
  int shortest = 1 << 30;
  for (const auto& [on, length] : runs)
    if (on) shortest = std::min(shortest, length);
  static const std::map<std::string, char> letters = {
      {".-", 'A'},    {"-...", 'B'},  {"-.-.", 'C'},  {"-..", 'D'},   {".", 'E'},     {"..-.", 'F'},  {"--.", 'G'},
      {"....", 'H'},  {"..", 'I'},    {".---", 'J'},  {"-.-", 'K'},   {".-..", 'L'},  {"--", 'M'},    {"-.", 'N'},
      {"---", 'O'},   {".--.", 'P'},  {"--.-", 'Q'},  {".-.", 'R'},   {"...", 'S'},   {"-", 'T'},     {"..-", 'U'},
      {"...-", 'V'},  {".--", 'W'},   {"-..-", 'X'},  {"-.--", 'Y'},  {"--..", 'Z'},  {"-----", '0'}, {".----", '1'},
      {"..---", '2'}, {"...--", '3'}, {"....-", '4'}, {".....", '5'}, {"-....", '6'}, {"--...", '7'}, {"---..", '8'},
      {"----.", '9'}, {"-..-.", '/'}};
  Decoded decoded;
  std::string letter;
  // Does nothing between letters, so the opening silence adds no character. A code not in the
  // table becomes '?', which shows up as a wrong text instead of a missing letter.
  auto endLetter = [&] {
    if (letter.empty()) return;
    const auto found = letters.find(letter);
    decoded.text += found == letters.end() ? '?' : found->second;
    letter.clear();
  };
  // Tones last 1 or 3 dots and are split at 2. Gaps last 1 dot inside a letter, 3 between letters
  // and 7 between words, so they are split at 2 and at 5.
  for (const auto& [on, length] : runs) {
    const double dots = static_cast<double>(length) / shortest;
    if (on)
      letter += dots > 2 ? '-' : '.';
    else if (dots > 2)
      endLetter();
    // The letter before the gap has already been added above. The check for an empty text keeps
    // the opening word space from becoming a blank; the closing one does add a blank, which is
    // taken off after the loop.
    if (!on && dots > 5 && !decoded.text.empty()) decoded.text += ' ';
  }
  endLetter();
  while (!decoded.text.empty() && decoded.text.back() == ' ') decoded.text.pop_back();
  decoded.dotMs = 5.0 * shortest;
  return decoded;
}

struct CwCase {
  const char* call;
  int wpm;
  double toneHz;
  int rateHz;
};

TEST(MorseSound, DecodesBackToTheCallSignAtItsSpeedAndTone) {
  for (const CwCase& c : {CwCase{"PY2XYZ", 20, 1000, 8000}, CwCase{"pu2abc/p", 30, 700, 48000},
                          CwCase{"K1A", 12, 1500, 11025}, CwCase{"VE3 0Q9", 25, 900, 44100}}) {
    SCOPED_TRACE(c.call);
    const std::vector<std::int16_t> sound = morseSound(c.call, {c.wpm, c.toneHz}, c.rateHz);
    const Decoded decoded = decodeCw(sound, c.toneHz, c.rateHz);
    std::string expected = c.call;
    std::transform(expected.begin(), expected.end(), expected.begin(), ::toupper);
    EXPECT_EQ(decoded.text, expected);
    // The detector's 5 ms steps and its threshold shave an edge off each element.
    EXPECT_NEAR(decoded.dotMs, 1200.0 / c.wpm, 10);
    // A word space of silence on either side, so that the ID never runs into other sound.
    const auto wordSpace = static_cast<std::size_t>(7 * 1.2 / c.wpm * c.rateHz) - 1;
    // At 20 wpm and 8000 Hz the word space is 7 * 1.2 / 20 * 8000 = 3360 samples; the one taken
    // off leaves room for rounding.
    EXPECT_TRUE(std::all_of(sound.begin(), sound.begin() + wordSpace, [](std::int16_t s) { return s == 0; }));
    EXPECT_TRUE(std::all_of(sound.end() - wordSpace, sound.end(), [](std::int16_t s) { return s == 0; }));
    EXPECT_NEAR(*std::max_element(sound.begin(), sound.end()), kIdPeak, kIdPeak / 1000);
  }
}

// The keying's clicks: away from the tone, nothing within 40 dB of its peak.
TEST(MorseSound, KeyingSpreadsNothingBeyondAHundredHertzOfTheTone) {
  constexpr int kRateHz = 8000;
  for (const CwSettings settings : {CwSettings{20, 1000}, CwSettings{15, 700}}) {
    SCOPED_TRACE(settings.wpm);
    const std::vector<std::int16_t> sound = morseSound("PY2XYZ", settings, kRateHz);
    const std::span<const std::int16_t> samples(sound);
    const double peak = test_support::measureTone(samples, settings.toneHz, kRateHz).magnitude;
    double worst = 0, worstHz = 0;
    for (double hz = 20; hz < kRateHz / 2.0; hz += 3) {
      if (std::abs(hz - settings.toneHz) <= 100) continue;
      const double magnitude = test_support::measureTone(samples, hz, kRateHz).magnitude;
      if (magnitude > worst) worst = magnitude, worstHz = hz;
    }
    // 20 * log10(0.01) = -40, so the strongest frequency outside the skipped band must stay below
    // a hundredth of the tone's magnitude.
    EXPECT_LT(20 * std::log10(worst / peak), -40) << "at " << worstHz << " Hz";
  }
}

// Comparing whole sounds also shows that the dropped character leaves no additional gap behind.
TEST(MorseSound, CharactersWithoutACodeAreLeftOut) {
  EXPECT_EQ(morseSound("K1A", {}, 8000), morseSound("K1A#", {}, 8000));
  EXPECT_TRUE(morseCode('#').empty());
}

}  // namespace
}  // namespace cascata::stationid
