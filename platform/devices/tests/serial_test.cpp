/*
 * Checks the UARTs, the BIOS serial service and the BIOS data area through port accesses and INT
 * 14h. SerialBoard configures COM1 and COM2 and plugs a CableEnd into each: a test sets the
 * cable's input lines and reads back the line changes and bytes that the UART passed on. The UART
 * notices a new input level only when it samples, on a modem status read, a modem control write or
 * a timed poll, so tests of changes first let it take a starting level.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/devices/bios_data_area.hpp"
#include "platform/devices/tests/board_fixture.hpp"

namespace cascata::dev {
namespace {

// The far end of a cable: input lines the test sets, everything the UART did kept.
struct CableEnd final : SerialLink {
  void setControlLines(bool dtr, bool rts) override { lines.push_back({dtr, rts}); }
  ModemInputs inputLines() override { return inputs; }
  void sendByte(std::uint8_t value) override { sent.push_back(value); }
  LinkFault fault() const override { return LinkFault::None; }

  struct Lines {
    bool dtr, rts;
    bool operator==(const Lines&) const = default;
  };
  std::vector<Lines> lines;
  std::vector<std::uint8_t> sent;
  ModemInputs inputs;
};

DevicesConfig withPorts(std::array<bool, 4> ports) {
  DevicesConfig config;
  // The index is the COM slot, so a port keeps its own place even when those before it are left
  // out.
  for (int index = 0; index < 4; ++index)
    if (ports[index]) config.serialPorts[index] = standardSerialPort(index);
  return config;
}

struct SerialBoard : Board {
  SerialBoard() : Board(withPorts({true, true, false, false})) {
    devices.attachSerial(0, &com1);
    devices.attachSerial(1, &com2);
  }
  std::uint8_t in(std::uint16_t port) { return ports().readByte(port); }
  void out(std::uint16_t port, std::uint8_t value) { ports().writeByte(port, value); }
  machine::Registers int14(std::uint8_t function, std::uint16_t port, std::uint8_t al = 0) {
    machine::Registers registers;
    // AH takes the function and AL its argument: 00h with E3h makes AX = 00E3h. The handler's
    // answer comes back in the same registers.
    registers.ax = static_cast<std::uint16_t>(function << 8 | al);
    registers.dx = port;
    cpu().softwareInterrupt(0x14, registers);
    return registers;
  }
  CableEnd com1, com2;
};

TEST_F(SerialBoard, TheDataAreaListsTheConfiguredPortsInTheirOwnSlots) {
  // The board's own machine already has COM1 and COM2, so a second one is built with COM2 alone.
  rt::Runtime otherRuntime{"test", std::make_unique<rt::VirtualClock>()};
  machine::Machine otherMachine{otherRuntime};
  PcDevices onlyCom2(otherMachine, withPorts({false, true, false, false}));
  BiosDataArea bios(otherMachine.memory());
  EXPECT_EQ(bios.comBase(0), 0);
  EXPECT_EQ(bios.comBase(1), 0x2F8);
  EXPECT_EQ(bios.comBase(2), 0);
  EXPECT_EQ(bios.comBase(3), 0);
  EXPECT_EQ(bios.serialPortCount(), 1);
  EXPECT_EQ(otherMachine.ports().readByte(0x3FE), 0xFF) << "no UART where no port is configured";
}

TEST_F(SerialBoard, ModemControlReachesTheCableOnlyWhenTheLinesChange) {
  out(0x3FC, 0x00);
  EXPECT_TRUE(com1.lines.empty()) << "a port never raised is never touched";
  out(0x3FC, 0x03);
  out(0x3FC, 0x0B);  // OUT2 is not on the connector
  out(0x3FC, 0x01);
  out(0x3FC, 0x00);
  // Five writes leave three entries: the first 00h matches the resting lines, and 0Bh differs from
  // 03h only in OUT2.
  EXPECT_EQ(com1.lines, (std::vector<CableEnd::Lines>{{true, true}, {true, false}, {false, false}}));
  EXPECT_EQ(in(0x3FC), 0x00);
  EXPECT_TRUE(com2.lines.empty());
}

TEST_F(SerialBoard, TheStatusRegisterShowsTheInputLinesWithTheirChanges) {
  in(0x3FE);
  // The order is CTS, DSR, RI, DCD, so the levels are 10h + 40h + 80h = D0h. RI going up leaves no
  // delta.
  com1.inputs = {true, false, true, true};
  EXPECT_EQ(in(0x3FE), 0xD0 | 0x01 | 0x08) << "CTS, RI and DCD up; CTS and DCD changed";
  EXPECT_EQ(in(0x3FE), 0xD0) << "reading clears the deltas";
  com1.inputs = {true, false, false, true};
  EXPECT_EQ(in(0x3FE), 0x90 | 0x04) << "RI's delta comes on its trailing edge";
}

TEST_F(SerialBoard, LoopBackWiresTheOutputsToTheInputsAndHidesThemFromTheCable) {
  // The cable holds DSR up throughout, so case 12h, which must show CTS alone, proves that its
  // lines are cut off in loop-back.
  com1.inputs = {false, true, false, false};
  in(0x3FE);
  struct Case {
    std::uint8_t mcr, msrLines;
  };
  for (Case c : {Case{0x11, 0x20}, Case{0x12, 0x10}, Case{0x14, 0x40}, Case{0x18, 0x80}, Case{0x1F, 0xF0}}) {
    out(0x3FC, c.mcr);
    EXPECT_EQ(in(0x3FE) & 0xF0, c.msrLines) << "MCR " << int(c.mcr);
  }
  EXPECT_TRUE(com1.lines.empty()) << "in loop-back the connector's DTR and RTS stay off";
  out(0x3F8, 0x5A);
  EXPECT_EQ(in(0x3FD) & 0x01, 0x01);
  EXPECT_EQ(in(0x3F8), 0x5A);
  EXPECT_TRUE(com1.sent.empty());
  // One write ends loop-back and raises DTR and RTS, the only change the cable hears of.
  out(0x3FC, 0x03);
  EXPECT_EQ(in(0x3FE) & 0xF0, 0x20) << "leaving loop-back shows the cable's lines again";
  EXPECT_EQ(com1.lines, (std::vector<CableEnd::Lines>{{true, true}}));
}

TEST_F(SerialBoard, ModemStatusInterruptsNeedOut2AndComeFromPollingTheCable) {
  int served = 0;
  auto handler = cpu().install([&](machine::Registers&) {
    ++served;
    // Clears the delta, which drops the request before the controller is told that the interrupt
    // is over.
    in(0x2FE);
    out(0x20, 0x20);
  });
  cpu().setVector(0x0B, handler.address());  // IRQ 3
  out(0x21, 0xF7);
  out(0x2F9, 0x08);
  // The first poll only records the levels; without it the rise of DSR would pass for the starting
  // state.
  runUntilUs(nowUs() + Uart8250::kModemPollUs);
  com2.inputs.dsr = true;
  runUntilUs(nowUs() + 5 * Uart8250::kModemPollUs);
  EXPECT_EQ(served, 0) << "without OUT2 the interrupt never reaches the controller";
  EXPECT_EQ(in(0x2FA), 0x00) << "a modem-status interrupt is pending";
  // Clears the delta of the DSR rise. Left standing, it would interrupt as soon as OUT2 goes on,
  // and served would end at 2.
  in(0x2FE);
  out(0x2FC, 0x08);
  com2.inputs.dsr = false;
  runUntilUs(nowUs() + 2 * Uart8250::kModemPollUs);
  EXPECT_EQ(served, 1);
  EXPECT_EQ(in(0x2FA), 0x01);
}

TEST_F(SerialBoard, SendingThroughTheBiosRaisesDtrAndRtsAndWaitsBrieflyForTheModem) {
  com1.inputs = {true, true, false, false};
  std::int64_t startUs = nowUs();
  machine::Registers answer = int14(0x01, 0, 0x00);
  EXPECT_EQ(answer.ah() & 0x80, 0);
  EXPECT_EQ(com1.sent, std::vector<std::uint8_t>{0x00});
  EXPECT_EQ(in(0x3FC), 0x03);
  EXPECT_LT(nowUs() - startUs, 1000);

  startUs = nowUs();
  // With CTS and DSR down the service sends nothing, gives up after one to two time-out units and
  // sets bit 7 of AH.
  answer = int14(0x01, 1, 0x00);  // nothing answers on COM2's cable
  EXPECT_EQ(answer.ah() & 0x80, 0x80);
  EXPECT_TRUE(com2.sent.empty());
  EXPECT_EQ(in(0x2FC), 0x03) << "the lines stay up after the time-out";
  EXPECT_GE(nowUs() - startUs, BiosSerialService::kTimeoutUnitUs);
  EXPECT_LT(nowUs() - startUs, 2 * BiosSerialService::kTimeoutUnitUs);

  startUs = nowUs();
  EXPECT_EQ(int14(0x01, 2).ah(), 0x80) << "a port the table does not list";
  EXPECT_EQ(nowUs(), startUs);
}

TEST_F(SerialBoard, TheBiosSetsTheLineAndReportsStatus) {
  com1.inputs = {true, true, false, true};
  int14(0x00, 0, 0xE3);  // 9600 baud, no parity, one stop bit, eight bits
  // Bit 7 puts the divisor in place of the data and interrupt enable registers: 115200 / 9600 =
  // 12, so low byte 12 and high byte 0. The write of 03h below brings the normal registers back.
  out(0x3FB, 0x83);
  EXPECT_EQ(in(0x3F8), 12);
  EXPECT_EQ(in(0x3F9), 0);
  out(0x3FB, 0x03);
  machine::Registers status = int14(0x03, 0);
  EXPECT_EQ(status.ah() & 0x60, 0x60);
  // CTS, DSR and DCD are up: 10h + 20h + 80h = B0h. The 60h in AH stands for an empty and idle
  // transmitter.
  EXPECT_EQ(status.al() & 0xF0, 0xB0);
}

}  // namespace
}  // namespace cascata::dev
