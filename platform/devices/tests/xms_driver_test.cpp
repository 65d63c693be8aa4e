#include <cstring>

#include "platform/devices/tests/board_fixture.hpp"

namespace cascata::dev {
namespace {

struct XmsBoard : Board {
  XmsBoard() : Board(DevicesConfig{.xmsKb = 64}) {
    machine::Registers registers;
    registers.ax = 0x4310;
    cpu().softwareInterrupt(0x2F, registers);
    entry = {registers.es, registers.bx};
  }
  machine::Registers call(std::uint8_t function, std::uint16_t dx = 0) {
    machine::Registers registers;
    registers.setAh(function);
    registers.dx = dx;
    cpu().farCall(entry, registers);
    return registers;
  }
  // Writes a move record at 0:0600 and hands it to the driver.
  machine::Registers move(std::uint32_t length, std::uint16_t sourceHandle, std::uint32_t sourceOffset,
                          std::uint16_t destHandle, std::uint32_t destOffset) {
    std::uint8_t record[16];
    std::memcpy(record, &length, 4);
    std::memcpy(record + 4, &sourceHandle, 2);
    std::memcpy(record + 6, &sourceOffset, 4);
    std::memcpy(record + 10, &destHandle, 2);
    std::memcpy(record + 12, &destOffset, 4);
    std::memcpy(machine.memory().bytes(0x600, 16).data(), record, 16);
    machine::Registers registers;
    registers.setAh(0x0B);
    registers.ds = 0;
    registers.si = 0x600;
    cpu().farCall(entry, registers);
    return registers;
  }
  machine::FarPointer entry;
};

TEST_F(XmsBoard, TheMultiplexInterruptReportsTheDriverAndItsVersion) {
  machine::Registers registers;
  registers.ax = 0x4300;
  cpu().softwareInterrupt(0x2F, registers);
  EXPECT_EQ(registers.al(), 0x80);
  EXPECT_EQ(entry, devices.xms()->entryPoint());
  EXPECT_EQ(call(0x00).ax, 0x0200);
}

TEST_F(XmsBoard, FreeMemoryGivesTheLargestBlockInAxAndTheTotalInDx) {
  std::uint16_t a = call(0x09, 20).dx, b = call(0x09, 10).dx, c = call(0x09, 30).dx;
  call(0x0A, a);
  call(0x0A, c);
  machine::Registers free = call(0x08);
  EXPECT_EQ(free.ax, 34);  // the 30 KB hole and the 4 KB at the end run together
  EXPECT_EQ(free.dx, 54);
  EXPECT_EQ(call(0x09, 21).dx, a);  // placed after b (the first hole is too small), in the slot a left
  EXPECT_NE(b, 0);
}

TEST_F(XmsBoard, RefusedRequestsAnswerAxZeroWithTheirErrorCode) {
  machine::Registers tooBig = call(0x09, 65);
  EXPECT_EQ(tooBig.ax, 0);
  EXPECT_EQ(tooBig.bl(), 0xA0);
  EXPECT_EQ(tooBig.dx, 65);  // left as it came
  EXPECT_EQ(call(0x0A, 9).bl(), 0xA2);
  EXPECT_EQ(call(0x0C).bl(), 0x80);  // locking is not offered

  std::uint16_t handle = call(0x09, 1).dx;
  std::memset(machine.memory().bytes(0x8000, 1026).data(), 0x5A, 1026);
  struct Case {
    std::uint32_t length;
    std::uint16_t sourceHandle;
    std::uint32_t sourceOffset;
    std::uint16_t destHandle;
    std::uint32_t destOffset;
    std::uint8_t error;
  };
  for (const Case& refused : {Case{3, 0, 0x08000000, handle, 0, 0xA7},       // odd length
                              Case{2, 0, 0x08000000, 7, 0, 0xA5},            // no such block
                              Case{1026, 0, 0x08000000, handle, 0, 0xA7},    // longer than the block
                              Case{2, 0, 0x08000000, handle, 1024, 0xA7},    // past its end
                              Case{2, 0, 0x08000000, handle, 1025, 0xA6},    // offset outside
                              Case{2, 0, 0xFFFF0010, handle, 0, 0xA4}}) {    // beyond the megabyte
    machine::Registers answer = move(refused.length, refused.sourceHandle, refused.sourceOffset, refused.destHandle,
                                     refused.destOffset);
    EXPECT_EQ(answer.ax, 0);
    EXPECT_EQ(answer.bl(), refused.error);
  }
  // Nothing reached the block: moving it out gives zeros.
  EXPECT_EQ(move(1024, handle, 0, 0, 0x09000000).ax, 1);
  for (std::uint8_t byte : machine.memory().bytes(0x9000, 1024)) ASSERT_EQ(byte, 0);
}

}  // namespace
}  // namespace cascata::dev
