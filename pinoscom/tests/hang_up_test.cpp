#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "pinoscom/tester.hpp"
#include "pinoscom/program_about.hpp"
#include "platform/host/launch.hpp"
#include "tests/support/rigctld_daemon.hpp"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/temp_folder.hpp"

namespace cascata::pinoscom {
namespace {

#ifdef CASCATA_TEST_RIGCTLD
class HangUp : public test_support::InTempFolder {};

// RTS raised with R keys the rig; the terminal closing under the tester (SIGHUP) ends it in
// order, and the rig is released as at any other end.
TEST_F(HangUp, TheRigKeyedWithRIsReleasedWhenTheTerminalCloses) {
  test_support::RigctldDaemon daemon;
  ASSERT_TRUE(daemon.running()) << "rigctld (Debian's libhamlib-utils) must be installed";
  test_support::ScopedEnvironment environment;
  environment.set("CASCATA_DISPLAY", "headless");
  environment.set("CASCATA_COM1", "loopback");
  environment.set("CASCATA_PTT", ("rigctld:127.0.0.1:" + daemon.port()).c_str());
  environment.set("CASCATA_SCRIPT", "tester.script");
  writeFile("tester.script", "type 1\nkey Enter\nwait 200\nkey r\nwait 60000\nkey Esc\n");
  std::string keyedBeforeTheSignal;
  const int status = host::launchProgram(
      programAbout(),
      [&](Pc& pc) {
        pc.runtime.virtualClock()->schedule(30'000'000, [&] {
          // The keyer tells the daemon from a thread of its own, on the wall clock.
          for (int attempt = 0; attempt < 50 && keyedBeforeTheSignal != "1"; ++attempt) {
            if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            keyedBeforeTheSignal = daemon.ptt();
          }
          std::raise(SIGHUP);
        });
        runPinoscom(pc);
      },
      host::ProgramScreen::Text);
  EXPECT_EQ(status, 128 + SIGHUP);
  EXPECT_EQ(keyedBeforeTheSignal, "1");
  EXPECT_EQ(daemon.ptt(), "0");
}
#endif

}  // namespace
}  // namespace cascata::pinoscom
