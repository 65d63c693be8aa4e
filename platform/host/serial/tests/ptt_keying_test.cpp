#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "platform/host/serial/loopback_serial.hpp"
#include "platform/host/serial/ptt_lines.hpp"
#include "platform/host/serial/rigctld_ptt.hpp"
#include "platform/host/serial/serial_trace.hpp"
#include "platform/runtime/operator_channel.hpp"
#include "tests/support/rigctld_daemon.hpp"
#include "tests/support/temp_folder.hpp"

namespace cascata::host {
namespace {

class PttLinesTest : public test_support::InTempFolder {};

// The program keys with both lines (the transmitter), then with DTR alone (the line tester),
// then unkeys; the trace shows the connector and the plug answers from it.
TEST_F(PttLinesTest, EachChoiceOfLinesAndLevelReachesTheConnectorAndNothingIsKeyedAtStart) {
  struct Case {
    const char* setting;
    const char* trace;
    dev::ModemInputs keyedInputs;
  };
  const Case cases[] = {
      {"rts", "1.0 COM2 RTS=1 DTR=0\n2.0 COM2 RTS=1 DTR=0\n3.0 COM2 RTS=0 DTR=0\n", {true, false, false, false}},
      {"dtr", "1.0 COM2 RTS=0 DTR=1\n2.0 COM2 RTS=0 DTR=1\n3.0 COM2 RTS=0 DTR=0\n", {false, true, false, true}},
      {"both", "1.0 COM2 RTS=1 DTR=1\n2.0 COM2 RTS=0 DTR=1\n3.0 COM2 RTS=0 DTR=0\n", {true, true, false, true}},
      {"-rts", "0.0 COM2 RTS=1 DTR=0\n1.0 COM2 RTS=0 DTR=0\n2.0 COM2 RTS=0 DTR=0\n3.0 COM2 RTS=1 DTR=0\n",
       {false, false, false, false}},
      {"-dtr", "0.0 COM2 RTS=0 DTR=1\n1.0 COM2 RTS=0 DTR=0\n2.0 COM2 RTS=0 DTR=0\n3.0 COM2 RTS=0 DTR=1\n",
       {false, false, false, false}},
      {"-both", "0.0 COM2 RTS=1 DTR=1\n1.0 COM2 RTS=0 DTR=0\n2.0 COM2 RTS=0 DTR=0\n3.0 COM2 RTS=1 DTR=1\n",
       {false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    PttLines lines;
    ASSERT_TRUE(parsePttLines(c.setting, lines));
    rt::VirtualClock clock;
    std::string reason;
    const std::string path = std::string("trace") + c.setting + ".txt";
    auto trace = SerialTrace::open(path, clock, reason);
    ASSERT_TRUE(trace) << reason;
    std::unique_ptr<SerialBackend> port =
        withPttLines(std::make_unique<TracedSerial>(std::make_unique<LoopbackSerial>(), *trace, 2), lines);
    clock.advanceTo(1000);
    port->setControlLines(true, true);
    EXPECT_EQ(port->inputLines(), c.keyedInputs);
    clock.advanceTo(2000);
    port->setControlLines(true, false);
    clock.advanceTo(3000);
    port->setControlLines(false, false);
    EXPECT_EQ(readFile(path), c.trace);
  }
}

#ifdef CASCATA_TEST_RIGCTLD
TEST(RigctldKeying, TheDaemonKeysTheRigWhileAnyPortHoldsItAndReleasesItAtTheEnd) {
  test_support::RigctldDaemon daemon;
  ASSERT_TRUE(daemon.running()) << "rigctld (Debian's libhamlib-utils) must be installed";
  {
    RigctldKeyer keyer({"127.0.0.1", daemon.port()});
    RigKeyedSerial com2(nullptr, keyer, 2), com3(nullptr, keyer, 3);
    com2.setControlLines(true, true);
    keyer.settle();
    EXPECT_EQ(daemon.ptt(), "1");
    EXPECT_EQ(com2.inputLines(), (dev::ModemInputs{true, true, false, true})) << "the modem is there";
    com3.setControlLines(false, true);
    com2.setControlLines(false, false);
    keyer.settle();
    EXPECT_EQ(daemon.ptt(), "1") << "COM3 still holds it";
    com3.setControlLines(false, false);
    keyer.settle();
    EXPECT_EQ(daemon.ptt(), "0");
    EXPECT_EQ(com2.fault(), dev::LinkFault::None);
    com2.setControlLines(true, true);
    keyer.settle();
    EXPECT_EQ(daemon.ptt(), "1");
  }
  EXPECT_EQ(daemon.ptt(), "0") << "a keyer that goes releases the rig";
}

// The rig's PTT as read back within a few seconds, once it reads as wanted.
std::string pttWithin(const test_support::RigctldDaemon& daemon, const std::string& wanted, int tries) {
  std::string seen = daemon.ptt();
  for (int attempt = 0; attempt < tries && seen != wanted; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    seen = daemon.ptt();
  }
  return seen;
}

// A program that cannot run anything more (killed, or stopped and never resumed) still leaves
// the rig unkeyed: its companion keyer sees the program gone, or unheard for longer than the
// keying may last. The program here is a child of the test that keys, then beats as its loop
// would, until the test kills or stops it.
TEST(RigctldKeying, TheRigIsReleasedWhenTheProgramIsKilledOrStoppedWhileKeyed) {
  test_support::RigctldDaemon daemon;
  ASSERT_TRUE(daemon.running()) << "rigctld (Debian's libhamlib-utils) must be installed";
  constexpr std::int64_t kLimitUs = 1'000'000;
  for (int signalNumber : {SIGKILL, SIGSTOP}) {
    SCOPED_TRACE(signalNumber == SIGKILL ? "SIGKILL" : "SIGSTOP");
    int keyed[2];
    ASSERT_EQ(::pipe(keyed), 0);
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
      ::close(keyed[0]);
      RigctldKeyer keyer({"127.0.0.1", daemon.port()});
      RigKeyedSerial com2(nullptr, keyer, 2);
      com2.limitKeying(kLimitUs);
      com2.setControlLines(true, true);
      keyer.settle();
      const char ready = 'k';
      if (::write(keyed[1], &ready, 1) != 1) ::_exit(1);
      for (;;) {
        keyer.beat();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    ::close(keyed[1]);
    char ready = 0;
    ASSERT_EQ(::read(keyed[0], &ready, 1), 1);
    ::close(keyed[0]);
    EXPECT_EQ(daemon.ptt(), "1");
    if (signalNumber == SIGSTOP) {
      // Longer than the limit: the beats keep the keying while the program runs.
      std::this_thread::sleep_for(std::chrono::microseconds(kLimitUs * 3 / 2));
      EXPECT_EQ(daemon.ptt(), "1") << "released while the program still ran";
    }
    ::kill(program, signalNumber);
    EXPECT_EQ(pttWithin(daemon, "0", 50), "0");
    ::kill(program, SIGKILL);
    ::waitpid(program, nullptr, 0);
  }
}
#endif

// Through the companion keyer to a daemon that answers, on every system: each keying and each
// release is passed on and its answer heard.
TEST(RigctldKeying, TheKeyerPassesEachKeyingOnAndHearsItTaken) {
  test_support::FakeRigctld daemon;
  RigctldKeyer keyer({"127.0.0.1", daemon.port()});
  RigKeyedSerial com2(nullptr, keyer, 2);
  testing::internal::CaptureStderr();
  for (bool keyed : {true, false, true, false}) {
    com2.setControlLines(keyed, keyed);
    keyer.settle();
    EXPECT_EQ(daemon.keyed(), keyed);
    EXPECT_EQ(com2.fault(), dev::LinkFault::None);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "every answer was heard as the daemon's";
}

// No daemon to talk to, or no keyer beside the program to talk through: one line however often
// the program keys, and the cable is still keyed.
TEST(RigctldKeying, AnAbsentDaemonOrKeyerIsToldOnceInOneLineAndThePortGoesOn) {
  const test_support::DeadLoopbackPort nobodyListens;
  struct Case {
    const char* name;
    std::filesystem::path keyer;
    const char* line;
    dev::LinkFault fault;
  };
  const Case cases[] = {
      {"no daemon", thisProgramFolder() / kKeyerCompanionFile, "CASCATA_PTT: rigctld at 127.0.0.1:",
       dev::LinkFault::NotFound},
      {"no keyer", thisProgramFolder() / "no-such-folder" / kKeyerCompanionFile,
       "CASCATA_PTT: the keyer cannot be started (", dev::LinkFault::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RigctldKeyer keyer({"127.0.0.1", nobodyListens.port()}, "test", c.keyer);
    auto inner = std::make_unique<LoopbackSerial>();
    LoopbackSerial* plug = inner.get();
    RigKeyedSerial com2(std::move(inner), keyer, 2);
    testing::internal::CaptureStderr();
    for (bool keyed : {true, false, true, false}) {
      com2.setControlLines(keyed, keyed);
      keyer.settle();
    }
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_EQ(told.rfind(c.line, 0), 0u) << told;
    EXPECT_NE(told.find(": the transmitter is not keyed through"), std::string::npos) << told;
    EXPECT_EQ(com2.fault(), c.fault);
    com2.setControlLines(true, true);
    EXPECT_EQ(plug->inputLines(), (dev::ModemInputs{true, true, false, true})) << "the lines still key the cable";
  }
}

// On the virtual clock a whole transmission may come and go before the keyer's thread wakes:
// the keying is still passed on (here, to a daemon that is not there), then its release.
TEST(RigctldKeying, AKeyingReleasedBeforeTheDaemonWasToldIsStillPassedOn) {
  const test_support::DeadLoopbackPort nobodyListens;
  RigctldKeyer keyer({"127.0.0.1", nobodyListens.port()});
  RigKeyedSerial com2(nullptr, keyer, 2);
  testing::internal::CaptureStderr();
  // With no settle between the two calls, the state asked for last equals the one at the start.
  // Only the count of keyings can then show the thread that there is something to pass on.
  com2.setControlLines(true, true);
  com2.setControlLines(false, false);
  keyer.settle();
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
  // The fault shows that the daemon was really tried; had the keying been lost, it would still be
  // None.
  EXPECT_EQ(com2.fault(), dev::LinkFault::NotFound);
}

}  // namespace
}  // namespace cascata::host
