// The tester on the machine's own UART with a test plug on its connector.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pinoscom/tester.hpp"
#include "platform/host/headless/dumps.hpp"
#include "platform/host/headless/headless_backend.hpp"
#include "platform/host/headless/script.hpp"
#include "platform/host/serial/loopback_serial.hpp"
#include "tests/support/temp_folder.hpp"

namespace cascata::pinoscom {
namespace {

// Plays a key script against the whole tester on COM1 with the plug attached. The temporary folder
// takes the page files that the script saves and the test reads back.
class LoopbackPlug : public test_support::InTempFolder {
 protected:
  int run(const std::string& script) {
    rt::Runtime runtime("pinoscom", std::make_unique<rt::VirtualClock>());
    dev::DevicesConfig config;
    config.serialPorts[0] = dev::standardSerialPort(0);
    Pc pc(runtime, config);
    // The plug is handed over by address and belongs to the fixture, so it outlives the Pc built
    // here.
    pc.devices.attachSerial(0, &plug);
    host::HeadlessBackend backend(pc, host::parseScript(script).commands);
    runtime.setHost(&backend);
    return runtime.run([&] { runPinoscom(pc); });
  }
  // The digits of a page's lines, in the order RTS DTR CTS DSR RI DCD.
  static std::string lines(const std::string& page) {
    std::string digits;
    // A page line takes 81 characters, 80 columns and the line break, so row 15 starts at 14 * 81,
    // and offset 42 is screen column 43, where the digits stand.
    for (int row : {15, 16, 18, 19, 20, 21}) digits += page[(row - 1) * 81 + 42];
    return digits;
  }
  host::LoopbackSerial plug;
};

TEST_F(LoopbackPlug, CtsFollowsRtsAndDsrAndDcdFollowDtr) {
  // Each wait gives the monitor time to redraw before the page is saved.
  const int status = run(
      "type 1\nkey Enter\nwait 5\npage start.txt\n"
      "key r\nwait 5\npage rts.txt\n"
      "key d\nwait 5\npage both.txt\n"
      "key R\nwait 5\npage dtr.txt\nkey Esc\n");
  EXPECT_EQ(status, 0);
  const std::string start = readFile("start.txt");
  EXPECT_EQ(start.substr(7 * 81 + 29, 15), "1 : 3F8 = Com 1");
  EXPECT_EQ(start.substr(12 * 81 + 15, 42), "Entre o numero da porta a ser usada : 1 = ");
  EXPECT_EQ(lines(start), "000000");
  // RTS alone brings up CTS, 101000; with DTR raised too, DSR and DCD follow, 111101, and RI stays
  // 0.
  EXPECT_EQ(lines(readFile("rts.txt")), "101000");
  EXPECT_EQ(lines(readFile("both.txt")), "111101");
  EXPECT_EQ(lines(readFile("dtr.txt")), "010101");
}

}  // namespace
}  // namespace cascata::pinoscom
