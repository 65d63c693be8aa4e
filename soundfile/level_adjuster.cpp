/*
 * Turns a scaled value into a 16-bit sample, clamping before rounding so that the cast cannot
 * wrap.
 */
#include "soundfile/level_adjuster.hpp"

#include <algorithm>

#include "platform/runtime/rounding.hpp"

namespace cascata::soundfile {

std::int16_t toSample(double scaled) {
  const std::int64_t rounded = rt::roundHalfEven(std::clamp(scaled, -32768.0, 32767.0));
  return static_cast<std::int16_t>(rounded);
}

}  // namespace cascata::soundfile
