/*
 * Checks which backend a port value selects, how the loopback plug and an unusable device answer,
 * and what the trace of the output lines records. The device tests run against the real system: a
 * missing path, /dev/null and a pseudo-terminal stand where a serial port would be. The trace
 * tests stack a TracedSerial over a LoopbackSerial, so one call must both write a line and reach
 * the plug behind it. A virtual clock makes the times in those lines exact.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/host/serial/port_serial_posix.hpp"
#endif

#include "platform/host/serial/loopback_serial.hpp"
#include "platform/host/serial/port_serial.hpp"
#include "platform/host/serial/serial_backend.hpp"
#include "platform/host/serial/serial_trace.hpp"
#include "tests/support/disk_limit.hpp"
#include "tests/support/temp_folder.hpp"

namespace cascata::host {
namespace {

TEST(SerialBackends, TheValueOfAPortVariableNamesItsBackend) {
#ifdef _WIN32
  const char* const device = "COM3";
#else
  const char* const device = "/dev/ttyUSB0";
#endif
  struct Case {
    const char* value;
    const char* backend;  // nullptr: no port
    bool bad;
  };
  // An empty value and "none" give no backend and no reason, while "ttyUSB0" without its folder
  // gives no backend and a reason. The last two cases show that the fixed words are taken in any
  // case.
  for (Case c : {Case{"", nullptr, false}, Case{"none", nullptr, false}, Case{"loopback", "loopback", false},
                 Case{device, device, false}, Case{"ttyUSB0", nullptr, true},
                 Case{"Loopback", "loopback", false}, Case{"NONE", nullptr, false}}) {
    std::string reason;
    std::unique_ptr<SerialBackend> backend = createSerialBackend(c.value, reason);
    // A dash stands for no backend on both sides, so a null pointer is never made into a string.
    EXPECT_EQ(backend ? backend->name() : std::string("-"), c.backend ? c.backend : "-") << c.value;
    EXPECT_EQ(!reason.empty(), c.bad) << c.value << ": " << reason;
  }
}

TEST(SerialBackends, TheLoopbackPlugWiresRtsToCtsAndDtrToDsrAndDcd) {
  LoopbackSerial plug;
  // The first argument is DTR and the second RTS. DTR alone raises the second and fourth inputs,
  // RTS alone the first, and the third stays low in both cases.
  plug.setControlLines(true, false);
  EXPECT_EQ(plug.inputLines(), (dev::ModemInputs{false, true, false, true}));
  plug.setControlLines(false, true);
  EXPECT_EQ(plug.inputLines(), (dev::ModemInputs{true, false, false, false}));
}

// Told once, with the real reason: a path that is there but no serial port is not "missing".
TEST(SerialBackends, ADeviceThatCannotBeUsedIsAFaultNotAWaitToldOnce) {
  struct Case {
    const char* path;
    dev::LinkFault fault;
    const char* line;
  };
#ifdef _WIN32
  const Case cases[] = {{"COM9", dev::LinkFault::NotFound, nullptr}};
#else
  const Case cases[] = {
      {"/dev/cascata-no-such-port", dev::LinkFault::NotFound,
       "serial port /dev/cascata-no-such-port: No such file or directory (not there: unplugged, or another name?)\n"},
      {"/dev/null", dev::LinkFault::Failed, "serial port /dev/null: not a serial port\n"},
  };
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    PortSerial port(c.path);
    ::testing::internal::CaptureStderr();
    // Three uses of the same unusable port follow, and the captured text must still hold its line
    // a single time.
    port.setControlLines(true, true);
    EXPECT_EQ(port.inputLines(), dev::ModemInputs{});
    port.sendByte(0);
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(port.fault(), c.fault);
    if (c.line != nullptr) {
      EXPECT_EQ(told, c.line);
    }
  }
}

#ifndef _WIN32
// The kernel drops the lines of a port whose last holder closes it, a killed program included,
// only while the port's settings ask for it; libserialport clears the flag when it opens one.
TEST(SerialBackends, AnOpenedPortHangsUpOnClose) {
  // A pseudo-terminal takes termios settings as a serial device does, so no hardware is needed.
  // O_NOCTTY keeps it from becoming the test's controlling terminal.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const int port = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(port, 0);
  termios settings{};
  ASSERT_EQ(::tcgetattr(port, &settings), 0);
  // The flag is cleared first, so finding it set afterwards can only be the work of hangUpOnClose.
  settings.c_cflag &= ~tcflag_t{HUPCL};
  ASSERT_EQ(::tcsetattr(port, TCSANOW, &settings), 0);
  EXPECT_TRUE(hangUpOnClose(port));
  ASSERT_EQ(::tcgetattr(port, &settings), 0);
  EXPECT_NE(settings.c_cflag & HUPCL, 0u);
  ::close(port);
  ::close(master);
  EXPECT_FALSE(hangUpOnClose(port)) << "a closed port is told apart";
}
#endif

class SerialTraceTest : public test_support::InTempFolder {};

TEST_F(SerialTraceTest, EveryChangeOfTheOutputLinesIsALineWithTheProgramsClock) {
  rt::VirtualClock clock;
  std::string reason;
  auto trace = SerialTrace::open("trace.txt", clock, reason);
  ASSERT_TRUE(trace) << reason;
  TracedSerial com2(std::make_unique<LoopbackSerial>(), *trace, 2);
  // The clock's 1,234,567 appears as 1234.5 in the trace: thousands with one decimal, cut off and
  // not rounded to 1234.6.
  clock.advanceTo(1'234'567);
  com2.setControlLines(true, true);
  EXPECT_EQ(com2.inputLines(), (dev::ModemInputs{true, true, false, true})) << "the plug behind still answers";
  clock.advanceTo(2'000'000);
  com2.setControlLines(false, false);
  // The file is read while the trace is still open, so each line must have reached it by the time
  // setControlLines returns.
  EXPECT_EQ(readFile("trace.txt"), "1234.5 COM2 RTS=1 DTR=1\n2000.0 COM2 RTS=0 DTR=0\n");

  EXPECT_FALSE(SerialTrace::open("no-such-folder/trace.txt", clock, reason));
  EXPECT_NE(reason.find("no-such-folder"), std::string::npos);
}

#ifdef CASCATA_TEST_DISK_LIMIT
TEST_F(SerialTraceTest, ATraceThatCannotBeWrittenSaysSoOnceAndTheKeyingGoesOn) {
  rt::VirtualClock clock;
  std::string reason;
  auto trace = SerialTrace::open("trace.txt", clock, reason);
  ASSERT_TRUE(trace) << reason;
  TracedSerial com2(std::make_unique<LoopbackSerial>(), *trace, 2);
  ::testing::internal::CaptureStderr();
  {
    // Room for five lines, and for the one that says so in the captured standard error.
    const test_support::DiskLimit fullDisk(120);
    // The lines alternate on every pass, so each pass is a change worth a trace line. The last
    // pass, change 11, is odd and leaves both lines low, which is why all inputs are expected low
    // below.
    for (int change = 0; change < 12; ++change) com2.setControlLines(change % 2 == 0, change % 2 == 0);
  }
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(told, "CASCATA_SERIAL_TRACE: cannot write \"trace.txt\": File too large; the trace ends there\n");
  EXPECT_EQ(com2.inputLines(), (dev::ModemInputs{false, false, false, false})) << "the last change still reached the plug";
}
#endif

}  // namespace
}  // namespace cascata::host
