#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/host/launch.hpp"
#include "tests/support/scoped_environment.hpp"

namespace cascata::host {
namespace {

// A program that uses all of the station, so that every setting is read.
ProgramAbout wholeStation(const char* name) { return {name, "", {}, kWholeStation, {}}; }

// Whether the process has SDL2 loaded: what start-up paid for.
bool sdlLoaded() {
#ifdef _WIN32
  return ::GetModuleHandleA("SDL2.dll") != nullptr;
#else
  std::ifstream maps("/proc/self/maps");
  const std::string text{std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
  return text.find("libSDL2") != std::string::npos;
#endif
}

int drawAndEnd(Pc& pc) {
  if (pc.graphics.open() != gfx::GraphResult::Ok) return 254;
  pc.graphics.close();
  return 0;
}

// The process of its own keeps the test apart from any that opens a window before it.
TEST(SdlOnDemand, AHeadlessRunLeavesSdlUnloadedUntilAWindowIsChosen) {
#ifndef _WIN32
  if (!std::ifstream("/proc/self/maps")) GTEST_SKIP() << "no /proc/self/maps here";
#endif
  test_support::setEnvironment("CASCATA_DISPLAY", "headless");
  test_support::setEnvironment("CASCATA_AUDIO", "null");
  test_support::unsetEnvironment("CASCATA_SCRIPT");
  EXPECT_EQ(launchProgram(wholeStation("test"), [](Pc& pc) { pc.runtime.halt(drawAndEnd(pc)); }), 0);
  EXPECT_FALSE(sdlLoaded());

  test_support::setEnvironment("CASCATA_DISPLAY", "window");
  test_support::unsetEnvironment("DISPLAY");
  test_support::unsetEnvironment("WAYLAND_DISPLAY");
  EXPECT_EQ(launchProgram(wholeStation("test"), [](Pc& pc) { pc.runtime.halt(drawAndEnd(pc)); }), 254);
  EXPECT_TRUE(sdlLoaded());
}

}  // namespace
}  // namespace cascata::host
