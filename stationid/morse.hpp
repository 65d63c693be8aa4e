#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace cascata::stationid {

// A CW identification as it is keyed: the speed in words per minute (PARIS, a dot of
// 1200 / wpm ms) and the tone it is heard on.
struct CwSettings {
  int wpm = 20;
  double toneHz = 1000;
};

inline constexpr int kMinWpm = 5, kMaxWpm = 60;
inline constexpr double kMinToneHz = 300, kMaxToneHz = 3000;

// The dots and dashes of a character (".-" for A), letters in any case; empty for a character
// Morse has no code for.
std::string_view morseCode(char character);

// The text keyed in Morse at rateHz: each element's tone rises and falls along a 5 ms raised
// cosine, so that the keying spreads nothing beyond a few tens of hertz around the tone. A
// word space of silence stands before the first element and after the last, so that the ID
// stands apart from the sound it follows and its last element fades out completely before the
// transmitter drops. Characters without a code are left out.
std::vector<std::int16_t> morseSound(std::string_view text, const CwSettings& settings, int rateHz);

}  // namespace cascata::stationid
