/*
 * Tests the port bus alone with a recording handler, then a whole machine on a virtual clock:
 * vectors, far calls, device events, globals and stopping. The fixture gives each test a new
 * runtime and machine, so memory, queue and time start afresh. Time moves only when a test idles
 * or delays, which makes the expected microseconds exact.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/machine/machine.hpp"

namespace cascata::machine {
namespace {

// Answers a read with its value plus the low bit of the port, so the two bytes of a word read
// differ, and records the writes that reach it.
class Latch final : public PortHandler {
 public:
  std::uint8_t readPort(std::uint16_t port) override { return static_cast<std::uint8_t>(value + (port & 1)); }
  void writePort(std::uint16_t port, std::uint8_t written) override { writes.push_back({true, port, written}); }
  std::uint8_t value = 0x40;
  std::vector<PortAccess> writes;
};

TEST(PortBus, UnclaimedPortsReadFFAndAClaimEndsWithItsObject) {
  PortBus bus;
  Latch latch;
  EXPECT_EQ(bus.readByte(0x300), 0xFF);
  {
    PortClaim claim(bus, 0x300, 2, latch);
    EXPECT_EQ(bus.readByte(0x300), 0x40);
    EXPECT_EQ(bus.readWord(0x300), 0x4140);  // low byte from the port, high byte from the next
    bus.writeWord(0x300, 0x1234);
    EXPECT_THROW(PortClaim(bus, 0x301, 1, latch), std::logic_error);
  }
  EXPECT_EQ(bus.readByte(0x300), 0xFF);
  bus.writeByte(0x300, 1);  // dropped
  // The word arrives low byte first. The later write to 0x300 is absent because the claim had
  // ended by then.
  std::vector<PortAccess> expected = {{true, 0x300, 0x34}, {true, 0x301, 0x12}};
  EXPECT_EQ(latch.writes, expected);
}

TEST(PortBus, TheObserverSeesEveryAccessInOrder) {
  PortBus bus;
  std::vector<PortAccess> seen;
  bus.setObserver([&](const PortAccess& access) { seen.push_back(access); });
  bus.writeByte(0x21, 0x12);
  bus.readByte(0x21);
  // Nothing claims port 0x21, yet both accesses are reported, the read with the FFh it returned.
  std::vector<PortAccess> expected = {{true, 0x21, 0x12}, {false, 0x21, 0xFF}};
  EXPECT_EQ(seen, expected);
}

struct VirtualMachine : ::testing::Test {
  // Declared before the machine, which keeps a reference to it: members are built in this order
  // and destroyed in reverse.
  rt::Runtime runtime{"test", std::make_unique<rt::VirtualClock>()};
  Machine machine{runtime};
};

TEST_F(VirtualMachine, TheOperatingSystemGetsAndSetsVectorsInTheTableAtAddressZero) {
  Cpu& cpu = machine.cpu();
  Registers set;
  // AH = 25h sets the vector numbered in AL from DS:DX; 35h below reads it back into ES:BX.
  set.ax = 0x250D;
  set.ds = 0x1234;
  set.dx = 0x5678;
  cpu.softwareInterrupt(0x21, set);
  EXPECT_FALSE(set.carry);
  // A vector takes four bytes, offset first: number 0Dh has its offset at 0x34 and its segment at
  // 0x36.
  EXPECT_EQ(machine.memory().readWord(0x0D * 4), 0x5678);
  EXPECT_EQ(machine.memory().readWord(0x0D * 4 + 2), 0x1234);

  Registers get;
  get.ax = 0x350D;
  cpu.softwareInterrupt(0x21, get);
  EXPECT_EQ(get.es, 0x1234);
  EXPECT_EQ(get.bx, 0x5678);

  Registers unknown;
  unknown.ax = 0x4C00;
  cpu.softwareInterrupt(0x21, unknown);
  EXPECT_TRUE(unknown.carry);
}

TEST_F(VirtualMachine, AFarCallReachesAnInstalledRoutineUntilItIsRemoved) {
  int calls = 0;
  FarPointer address;
  {
    InstalledRoutine routine = machine.cpu().install([&](Registers& registers) {
      ++calls;
      registers.ax = 7;
    });
    // Kept outside the block so that the second call can use the address after the routine is
    // gone.
    address = routine.address();
    Registers registers;
    machine.cpu().farCall(address, registers);
    EXPECT_EQ(registers.ax, 7);
  }
  Registers registers;
  machine.cpu().farCall(address, registers);  // nothing there any more: like a bare return
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(registers.ax, 0);
}

TEST_F(VirtualMachine, IdleJumpsToTheNextDeviceEventAndOtherwiseLetsAMillisecondPass) {
  std::vector<std::int64_t> ran;
  // The action records the time it sees, which shows that the clock already stands at the event's
  // time when the event runs.
  machine.deviceClock().schedule(23'219, [&] { ran.push_back(machine.deviceClock().nowUs()); });
  machine.idle();
  EXPECT_EQ(ran, std::vector<std::int64_t>{23'219});
  machine.idle();
  // With no event left to jump to, idle sleeps 1000 us: 23,219 + 1,000 = 24,219.
  EXPECT_EQ(machine.deviceClock().nowUs(), 24'219);
}

TEST_F(VirtualMachine, ACancelledDeviceEventNeverRuns) {
  bool ran = false;
  auto id = machine.deviceClock().schedule(1000, [&] { ran = true; });
  machine.deviceClock().cancel(id);
  // Five milliseconds go well past the 1000 us at which the event was due.
  runtime.delayMs(5);
  EXPECT_FALSE(ran);
}

TEST_F(VirtualMachine, GlobalsComeFromTheDataSegmentBelowTheHeapUntilItIsFull) {
  FarPointer first = machine.reserveGlobal(16);
  FarPointer second = machine.reserveGlobal(3);
  EXPECT_EQ(first.linear(), Machine::kDataSegmentStart);
  EXPECT_EQ(second.linear(), Machine::kDataSegmentStart + 16);
  // The two globals take 16 bytes each and leave 0xFFE0. This request for 0xFFD0 fits and leaves
  // 16 bytes, so the 32 asked for next are refused.
  EXPECT_LE(machine.reserveGlobal(0xFFE0 - 16).linear() + 0xFFE0 - 16, machine.heap().startLinear());
  EXPECT_THROW(machine.reserveGlobal(32), std::length_error);
}

TEST_F(VirtualMachine, IdleEndsTheProgramWhenAStopWasAsked) {
  // Asked for before the run begins: idle checks for a stop first, and that is the only way out of
  // the endless loop.
  runtime.requestStop(130);
  int status = runtime.run([&] {
    for (;;) machine.idle();
  });
  EXPECT_EQ(status, 130);
}

}  // namespace
}  // namespace cascata::machine
