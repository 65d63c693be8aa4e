#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "platform/pc.hpp"
#include "politon-live/block_buffer.hpp"

namespace cascata::live::testing {

// A PC of its own on the virtual clock, its graphics screen open, for the units that draw.
struct Drawing {
  Drawing() { pc.graphics.open(); }
  rt::Runtime runtime{"politon-live", std::make_unique<rt::VirtualClock>()};
  Pc pc{runtime};
};

// A sine of the given frequency at 8000 samples per second in the frame's 1024 places.
inline void fillTone(BlockBuffer& frame, double frequencyHz, double amplitude) {
  for (int i = 1; i <= 1024; ++i)
    frame.set(i, static_cast<std::int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * frequencyHz * i / 8000.0))));
}

}  // namespace cascata::live::testing
