#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

// Winsock before windows.h, which the kill brings.
#include "tests/support/rigctld_daemon.hpp"

#include "platform/host/launch.hpp"
#include "politon-live/program_about.hpp"
#include "politon-live/live_program.hpp"
#include "tests/support/hard_kill.hpp"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/stop_signals.hpp"
#include "tests/support/temp_folder.hpp"

namespace cascata::live {
namespace {

// politon-live as the operator starts it, through the launcher, on the test plug with the trace
// of its connector (and a real rigctld where the system has one).
class ProgramEnds : public test_support::InTempFolder {
 protected:
  void SetUp() override {
    environment_.set("CASCATA_DISPLAY", "headless");
    environment_.set("CASCATA_AUDIO", "null");
    environment_.set("CASCATA_COM2", "loopback");
    environment_.set("CASCATA_SERIAL_TRACE", "trace.txt");
    environment_.set("CASCATA_SCRIPT", "tx.script");
    writeFile("tx.script", "wait 300\ntype HELLO\nkey Home\nwait 20000\nkey Esc\n");
  }

  // The program, with an action of the test at a moment of the virtual clock.
  static int launchWith(std::int64_t atUs, const std::function<void()>& action) {
    return host::launchProgram(programAbout(), [&](Pc& pc) {
      if (action) pc.runtime.virtualClock()->schedule(atUs, action);
      runPolitonLive(pc);
    });
  }

  // The lines of the trace.
  std::vector<std::string> traceLines() const {
    std::istringstream text(readFile("trace.txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }

  test_support::ScopedEnvironment environment_;
};

// How std::abort ends a process.
#ifdef _WIN32
const auto kAborted = ::testing::ExitedWithCode(3);
#else
const auto kAborted = ::testing::KilledBySignal(SIGABRT);
#endif

bool keyedIn(const std::string& line) { return line.find("RTS=1") != std::string::npos; }

// The rig's PTT as read back, once it reads "0" or after a few seconds.
std::string rigAfterTheEnd([[maybe_unused]] const void* daemon) {
#ifdef CASCATA_TEST_RIGCTLD
  const auto& rig = *static_cast<const test_support::RigctldDaemon*>(daemon);
  std::string seen = rig.ptt();
  for (int attempt = 0; attempt < 50 && seen != "0"; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    seen = rig.ptt();
  }
  return seen;
#else
  return "0";
#endif
}

// Each way a run can end, at a random moment of a transmission: the signals that end it in
// order (status 128 + signal), an internal failure that reaches std::terminate, a library that
// calls exit() (as Xlib does when the display goes away) and a kill that lets nothing run. The
// connector's last change is always the release, except after the kill, where only the
// kernel and the companion keyer are left to release anything.
TEST_F(ProgramEnds, EveryEndAtARandomMomentOfATransmissionLeavesTheTransmitterUnkeyed) {
#ifdef CASCATA_TEST_RIGCTLD
  test_support::RigctldDaemon daemon;
  ASSERT_TRUE(daemon.running()) << "rigctld (Debian's libhamlib-utils) must be installed";
  environment_.set("CASCATA_PTT", ("rigctld:127.0.0.1:" + daemon.port()).c_str());
  const void* rig = &daemon;
#else
  const void* rig = nullptr;
#endif
  ASSERT_EQ(launchWith(0, nullptr), 0);
  std::vector<std::string> reference = traceLines();
  ASSERT_EQ(reference.size(), 2u);
  const std::int64_t keyedUs = std::llround(std::stod(reference[0]) * 1000);
  const std::int64_t releasedUs = std::llround(std::stod(reference[1]) * 1000);
  ASSERT_LT(keyedUs, releasedUs);

  std::random_device seeds;
  const unsigned seed = seeds();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::int64_t> during(keyedUs + 1, releasedUs - 1);

  for (int signalNumber : test_support::orderlyStopSignals()) {
    SCOPED_TRACE(test_support::signalName(signalNumber));
    std::remove("trace.txt");
    const std::int64_t atUs = during(random);
    EXPECT_EQ(launchWith(atUs, [signalNumber] { std::raise(signalNumber); }), 128 + signalNumber) << atUs;
    const std::vector<std::string> lines = traceLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(keyedIn(lines.front()));
    EXPECT_FALSE(keyedIn(lines.back())) << lines.back();
    EXPECT_EQ(rigAfterTheEnd(rig), "0");
  }

  struct Ending {
    const char* name;
    std::function<void()> action;
    std::function<bool(int)> exitStatus;
    const char* line;
    bool releasedOnTheConnector;
  };
  const Ending endings[] = {
      {"std::terminate", [] { std::terminate(); }, kAborted, "politon-live: internal failure", true},
      {"exit(1) in mid-run", [] { std::exit(1); }, ::testing::ExitedWithCode(1), "", true},
      {"kill", [] { test_support::killThisProcess(); }, test_support::killedHard(), "", false},
  };
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.name);
    std::remove("trace.txt");
    const std::int64_t atUs = during(random);
    const std::filesystem::path here = test_support::deathTestFolder(std::filesystem::current_path());
    EXPECT_EXIT(
        {
          std::filesystem::current_path(here);
          launchWith(atUs, ending.action);
        },
        ending.exitStatus, ending.line)
        << atUs;
    // No assertion that returns: where the death test's child runs this test afresh (Windows),
    // it passes here on its way to a later ending.
    const std::vector<std::string> lines = traceLines();
    EXPECT_FALSE(lines.empty());
    if (!lines.empty()) {
      EXPECT_TRUE(keyedIn(lines.front()));
      if (ending.releasedOnTheConnector) {
        EXPECT_FALSE(keyedIn(lines.back())) << lines.back();
      }
    }
    EXPECT_EQ(rigAfterTheEnd(rig), "0");
  }
}

}  // namespace
}  // namespace cascata::live
