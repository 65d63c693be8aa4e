#pragma once
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/graphics/graphics.hpp"
#include "platform/runtime/runtime.hpp"

namespace cascata::gfx::testing {

// A graphics screen opened on a run-time without a display.
class GraphicsTest : public ::testing::Test {
 protected:
  GraphicsTest() { graphics.open(); }

  // The pixels of the given colour, as (x, y) pairs.
  std::set<std::pair<int, int>> pixelsOf(int colour) const {
    std::set<std::pair<int, int>> found;
    for (int y = 0; y < Screen::kHeight; ++y)
      for (int x = 0; x < Screen::kWidth; ++x)
        if (screen.pixel(x, y) == colour) found.emplace(x, y);
    return found;
  }

  rt::Runtime runtime{"test", std::make_unique<rt::VirtualClock>()};
  Screen screen;
  Graphics graphics{screen, runtime};
};

}  // namespace cascata::gfx::testing
