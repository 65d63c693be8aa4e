#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/host/launch.hpp"

namespace cascata::host {
namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
 public:
  void set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        ::unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

int graphicsProgram(Pc& pc) {
  gfx::GraphResult result = pc.graphics.open();
  if (result != gfx::GraphResult::Ok) return 254;
  pc.graphics.close();
  return 0;
}

TEST(Launch, AWindowThatCannotOpenIsTheGraphicsStartUpError) {
  ScopedEnvironment environment;
  environment.set("CASCATA_DISPLAY", "window");
  environment.set("DISPLAY", nullptr);
  environment.set("WAYLAND_DISPLAY", nullptr);
  int status = launchProgram("test", [](Pc& pc) { pc.runtime.halt(graphicsProgram(pc)); });
  EXPECT_EQ(status, 254);
}

TEST(Launch, HeadlessRunsOnTheVirtualClockWithTheScriptOfTheEnvironment) {
  ScopedEnvironment environment;
  environment.set("CASCATA_DISPLAY", "headless");
  environment.set("CASCATA_SCRIPT", nullptr);
  bool virtualClock = false;
  int status = launchProgram("test", [&](Pc& pc) {
    virtualClock = pc.runtime.clock().isVirtual();
    pc.runtime.halt(graphicsProgram(pc));
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(virtualClock);
}

TEST(Launch, AnUnknownDisplayOrAMissingScriptIsRefusedWithAMessage) {
  ScopedEnvironment environment;
  environment.set("CASCATA_DISPLAY", "teletype");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(launchProgram("test", [](Pc&) {}), 98);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "CASCATA_DISPLAY: unknown display \"teletype\" (known: window, headless)\n");
  environment.set("CASCATA_DISPLAY", "headless");
  environment.set("CASCATA_SCRIPT", "/nonexistent/run.script");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(launchProgram("test", [](Pc&) {}), 98);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "cannot read the script /nonexistent/run.script\n");
}

}  // namespace
}  // namespace cascata::host
