#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/host/launch.hpp"

namespace cascata::host {
namespace {

// Whether the process has the library mapped: what start-up paid for.
bool mapped(const std::string& library) {
  std::ifstream maps("/proc/self/maps");
  const std::string text{std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
  return text.find(library) != std::string::npos;
}

int drawAndEnd(Pc& pc) {
  if (pc.graphics.open() != gfx::GraphResult::Ok) return 254;
  pc.graphics.close();
  return 0;
}

// The process of its own keeps the test apart from any that opens a window before it.
TEST(SdlOnDemand, AHeadlessRunLeavesSdlUnloadedUntilAWindowIsChosen) {
  if (!std::ifstream("/proc/self/maps")) GTEST_SKIP() << "no /proc/self/maps here";
  ::setenv("CASCATA_DISPLAY", "headless", 1);
  ::setenv("CASCATA_AUDIO", "null", 1);
  ::unsetenv("CASCATA_SCRIPT");
  EXPECT_EQ(launchProgram("test", [](Pc& pc) { pc.runtime.halt(drawAndEnd(pc)); }), 0);
  EXPECT_FALSE(mapped("libSDL2"));

  ::setenv("CASCATA_DISPLAY", "window", 1);
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  EXPECT_EQ(launchProgram("test", [](Pc& pc) { pc.runtime.halt(drawAndEnd(pc)); }), 254);
  EXPECT_TRUE(mapped("libSDL2"));
}

}  // namespace
}  // namespace cascata::host
