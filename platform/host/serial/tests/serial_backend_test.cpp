/*
 * Checks the choice of a backend from its setting, the wiring of the loopback plug, the behaviour
 * of a device that is not there, and the trace file. No serial hardware is needed: real device
 * names are only chosen by name, and the one port that is used has a path that does not exist.
 */
#include <gtest/gtest.h>

#include "platform/host/serial/loopback_serial.hpp"
#include "platform/host/serial/port_serial.hpp"
#include "platform/host/serial/serial_backend.hpp"
#include "platform/host/serial/serial_trace.hpp"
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
  // The name without a folder is bad on both kinds of system: it has no slash and does not begin
  // with COM. The last two cases show that the fixed names are taken in any case.
  for (Case c : {Case{"", nullptr, false}, Case{"none", nullptr, false}, Case{"loopback", "loopback", false},
                 Case{device, device, false}, Case{"ttyUSB0", nullptr, true},
                 Case{"Loopback", "loopback", false}, Case{"NONE", nullptr, false}}) {
    std::string reason;
    std::unique_ptr<SerialBackend> backend = createSerialBackend(c.value, reason);
    // A dash stands for no backend, so a null pointer and a name can be compared as text.
    EXPECT_EQ(backend ? backend->name() : std::string("-"), c.backend ? c.backend : "-") << c.value;
    EXPECT_EQ(!reason.empty(), c.bad) << c.value << ": " << reason;
  }
}

TEST(SerialBackends, TheLoopbackPlugWiresRtsToCtsAndDtrToDsrAndDcd) {
  LoopbackSerial plug;
  plug.setControlLines(true, false);
  // Only DTR is up, so DSR and DCD answer while CTS, the first value, stays down.
  EXPECT_EQ(plug.inputLines(), (dev::ModemInputs{false, true, false, true}));
  plug.setControlLines(false, true);
  EXPECT_EQ(plug.inputLines(), (dev::ModemInputs{true, false, false, false}));
}

TEST(SerialBackends, AMissingDeviceIsAFaultNotAWait) {
  PortSerial port("/dev/cascata-no-such-port");
  // The first use is what opens the device, so the failure shows from here on and not at
  // construction. Every later call must still return, with all inputs down.
  port.setControlLines(true, true);
  EXPECT_EQ(port.inputLines(), dev::ModemInputs{});
  port.sendByte(0);
  EXPECT_EQ(port.fault(), dev::LinkFault::NotFound);
}

class SerialTraceTest : public test_support::InTempFolder {};

TEST_F(SerialTraceTest, EveryChangeOfTheOutputLinesIsALineWithTheProgramsClock) {
  rt::VirtualClock clock;
  std::string reason;
  auto trace = SerialTrace::open("trace.txt", clock, reason);
  ASSERT_TRUE(trace) << reason;
  TracedSerial com2(std::make_unique<LoopbackSerial>(), *trace, 2);
  clock.advanceTo(1'234'567);
  com2.setControlLines(true, true);
  EXPECT_EQ(com2.inputLines(), (dev::ModemInputs{true, true, false, true})) << "the plug behind still answers";
  clock.advanceTo(2'000'000);
  com2.setControlLines(false, false);
  EXPECT_EQ(readFile("trace.txt"), "1234.5 COM2 RTS=1 DTR=1\n2000.0 COM2 RTS=0 DTR=0\n");

  // Opening creates the file but not a folder on the way to it, and the reason must name the path.
  EXPECT_FALSE(SerialTrace::open("no-such-folder/trace.txt", clock, reason));
  EXPECT_NE(reason.find("no-such-folder"), std::string::npos);
}

}  // namespace
}  // namespace cascata::host
