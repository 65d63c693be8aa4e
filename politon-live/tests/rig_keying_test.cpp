/*
 * Runs the whole live program in scripted headless sessions with COM2 keyed through rigctld. With
 * a real daemon, built in only under CASCATA_TEST_RIGCTLD, RigWatch sits between the program and
 * the keyed port and notes what the daemon reports after each line change. Without a daemon, the
 * program must still finish normally and complain once on stderr.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "platform/host/headless/headless_session.hpp"
#include "platform/host/serial/rigctld_ptt.hpp"
#include "politon-live/live_program.hpp"
#include "politon-live/tests/station_fixture.hpp"
#include "tests/support/rigctld_daemon.hpp"

namespace cascata::live {
namespace {

#ifdef CASCATA_TEST_RIGCTLD
// COM2 keyed through rigctld, the rig's PTT read back by another client at every change the
// program makes; a hook may act at the moment the rig is keyed.
struct RigWatch final : dev::SerialLink {
  RigWatch(host::RigctldKeyer& rigKeyer, const test_support::RigctldDaemon& rigDaemon)
      : keyer(rigKeyer), daemon(rigDaemon), port(nullptr, rigKeyer, 2) {}
  // The order matters: settle() comes before the read-back so that the daemon is asked about this
  // change and not an earlier state, and the hook runs last so that the keyed state is already in
  // seen when it raises a signal.
  void setControlLines(bool dtr, bool rts) override {
    port.setControlLines(dtr, rts);
    keyer.settle();
    seen.push_back(daemon.ptt());
    if ((dtr || rts) && onKeyed) onKeyed();
  }
  dev::ModemInputs inputLines() override { return port.inputLines(); }
  void sendByte(std::uint8_t value) override { port.sendByte(value); }
  dev::LinkFault fault() const override { return port.fault(); }

  // Both references are borrowed, so the keyer and the daemon must outlive the watch.
  host::RigctldKeyer& keyer;
  const test_support::RigctldDaemon& daemon;
  host::RigKeyedSerial port;
  std::vector<std::string> seen;
  std::function<void()> onKeyed;
};

TEST(RigKeyedTransmission, TheRigIsKeyedForTheTonesAndReleasedHoweverTheTransmissionEnds) {
  test_support::RigctldDaemon daemon;
  ASSERT_TRUE(daemon.running()) << "rigctld (Debian's libhamlib-utils) must be installed";
  struct Case {
    const char* name;
    const char* script;
    bool stopSignal;
    int status;
  };
  const Case cases[] = {
      {"played out", "wait 300\ntype HI\nkey Home\nwait 20000\nkey Esc\n", false, 0},
      {"ended by a key", "wait 300\ntype HI\nkey Home\nwait 1500\nkey a\nwait 3000\nkey Esc\n", false, 0},
      {"ended by SIGTERM", "wait 300\ntype HI\nkey Home\nwait 20000\nkey Esc\n", true, 128 + SIGTERM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::RigctldKeyer keyer({"127.0.0.1", daemon.port()});
    RigWatch watch(keyer, daemon);
    if (c.stopSignal) {
      // The handlers must be in place before onKeyed raises SIGTERM, whose default action would
      // kill the test process.
      rt::installStopSignals();
      watch.onKeyed = [] { std::raise(SIGTERM); };
    }
    host::HeadlessSession session(c.script, "politon-live", testing::stationDevices());
    // Index 1 is COM2. The session gets a plain pointer, and watch is declared before it so that
    // it is destroyed after it.
    session.pc().devices.attachSerial(1, &watch);
    EXPECT_EQ(session.run(runPolitonLive), c.status);
    // Exactly one keyed and one released reading: a second keying, or a repeated release that
    // reached the port, would add an entry.
    EXPECT_EQ(watch.seen, (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(daemon.ptt(), "0");
  }
}
#endif

TEST(RigKeyedTransmission, WithoutTheDaemonOneLineSaysSoAndTheStationGoesOn) {
  const test_support::DeadLoopbackPort nobodyListens;
  host::RigctldKeyer keyer({"127.0.0.1", nobodyListens.port()});
  host::RigKeyedSerial com2(nullptr, keyer, 2);
  // The message is sent twice so that a complaint repeated at the second transmission would show
  // up as a second line.
  host::HeadlessSession session("wait 300\ntype HI\nkey Home\nwait 20000\ntype HI\nkey Home\nwait 20000\nkey Esc\n",
                                "politon-live", testing::stationDevices());
  session.pc().devices.attachSerial(1, &com2);
  ::testing::internal::CaptureStderr();
  const int status = session.run(runPolitonLive);
  // Settling before the capture is read lets a complaint that comes late from the keyer still be
  // counted.
  keyer.settle();
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
  EXPECT_NE(told.find("CASCATA_PTT: rigctld at 127.0.0.1:"), std::string::npos) << told;
  EXPECT_EQ(com2.fault(), dev::LinkFault::NotFound);
}

}  // namespace
}  // namespace cascata::live
