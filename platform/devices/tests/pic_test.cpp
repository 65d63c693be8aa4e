#include <vector>

#include "platform/devices/tests/board_fixture.hpp"

namespace cascata::dev {
namespace {

// Handlers on a few vectors that note their vector and end the interrupt the way a driver would.
struct PicBoard : Board {
  PicBoard() {
    for (std::uint8_t vector : {std::uint8_t{0x0B}, std::uint8_t{0x0D}, std::uint8_t{0x0F}, std::uint8_t{0x72}}) {
      routines.push_back(cpu().install([this, vector](machine::Registers&) {
        taken.push_back(vector);
        if (endInterrupts) {
          if (vector >= 0x70) ports().writeByte(0xA0, 0x20);
          ports().writeByte(0x20, 0x20);
        }
      }));
      cpu().setVector(vector, routines.back().address());
    }
  }
  void raise(int irq) {
    {
      std::lock_guard lock(ports().deviceLock());
      devices.interruptControllers().setLine(irq, true);
    }
    cpu().serviceInterrupts();
  }
  void lower(int irq) {
    std::lock_guard lock(ports().deviceLock());
    devices.interruptControllers().setLine(irq, false);
  }

  std::vector<machine::InstalledRoutine> routines;
  std::vector<std::uint8_t> taken;
  bool endInterrupts = true;
};

TEST_F(PicBoard, AMaskedRequestWaitsUntilItsBitIsCleared) {
  ports().writeByte(0x21, ports().readByte(0x21) | 0x20);
  raise(5);
  EXPECT_TRUE(taken.empty());
  ports().writeByte(0x21, ports().readByte(0x21) & ~0x20);
  EXPECT_EQ(taken, std::vector<std::uint8_t>{0x0D});
}

TEST_F(PicBoard, DisabledInterruptsHoldARequestUntilTheyAreEnabledAgain) {
  ports().writeByte(0x21, 0x00);
  cpu().disableInterrupts();
  raise(5);
  EXPECT_TRUE(taken.empty());
  cpu().enableInterrupts();
  EXPECT_EQ(taken, std::vector<std::uint8_t>{0x0D});
}

TEST_F(PicBoard, WithoutEndOfInterruptALowerPriorityRequestWaitsAndAnEdgeIsNeededForTheNext) {
  ports().writeByte(0x21, 0x00);
  endInterrupts = false;
  raise(5);
  raise(7);  // lower priority than the one in service
  raise(3);  // higher priority: nests
  EXPECT_EQ(taken, (std::vector<std::uint8_t>{0x0D, 0x0B}));
  EXPECT_TRUE(devices.interruptControllers().inService(5));
  ports().writeByte(0x20, 0x20);  // ends IRQ 3, the highest in service
  ports().writeByte(0x20, 0x20);  // ends IRQ 5: now IRQ 7 runs
  EXPECT_EQ(taken, (std::vector<std::uint8_t>{0x0D, 0x0B, 0x0F}));
  ports().writeByte(0x20, 0x67);  // specific end of IRQ 7
  raise(5);                       // still high from before: no new edge, no new interrupt
  EXPECT_EQ(taken.size(), 3u);
  lower(5);
  raise(5);
  EXPECT_EQ(taken.size(), 4u);
}

TEST_F(PicBoard, ARequestWithdrawnBeforeItIsServedIsForgotten) {
  ports().writeByte(0x21, 0xFF);
  raise(5);
  lower(5);
  ports().writeByte(0x21, 0x00);
  EXPECT_TRUE(taken.empty());
}

TEST_F(PicBoard, SlaveRequestsArriveThroughTheCascadeAtVector70hPlusTheirNumber) {
  ports().writeByte(0x21, 0x00);
  ports().writeByte(0xA1, 0xFB);  // IRQ 10 open
  raise(10);
  EXPECT_EQ(taken, std::vector<std::uint8_t>{0x72});
  EXPECT_FALSE(devices.interruptControllers().inService(10));
  EXPECT_FALSE(devices.interruptControllers().inService(2));
}

TEST_F(PicBoard, ReinitialisingMovesTheVectorsAndOcw3ReadsTheInServiceRegister) {
  ports().writeByte(0x20, 0x11);  // ICW1: cascade, ICW4 follows
  ports().writeByte(0x21, 0x08);  // ICW2: vectors from 08h again
  ports().writeByte(0x21, 0x04);  // ICW3
  ports().writeByte(0x21, 0x01);  // ICW4
  EXPECT_EQ(ports().readByte(0x21), 0x00);  // ICW1 cleared the mask
  endInterrupts = false;
  raise(5);
  ports().writeByte(0x20, 0x0B);
  EXPECT_EQ(ports().readByte(0x20), 0x20);
  ports().writeByte(0x20, 0x0A);
  EXPECT_EQ(ports().readByte(0x20), 0x00);  // IRR: the acknowledge took the request, high line or not
  EXPECT_EQ(taken, std::vector<std::uint8_t>{0x0D});
}

TEST_F(PicBoard, ALineOutsideTheSixteenIsWiredToNothing) {
  ports().writeByte(0x21, 0x00);
  ports().writeByte(0xA1, 0x00);
  const std::uint8_t masterRequests = ports().readByte(0x20), slaveRequests = ports().readByte(0xA0);
  for (int irq : {-1, 16, 1000}) {
    raise(irq);
    EXPECT_FALSE(devices.interruptControllers().inService(irq)) << irq;
  }
  EXPECT_TRUE(taken.empty());
  EXPECT_EQ(ports().readByte(0x20), masterRequests);
  EXPECT_EQ(ports().readByte(0xA0), slaveRequests);
  raise(5);
  EXPECT_EQ(taken, std::vector<std::uint8_t>{0x0D}) << "the real lines still work";
}

TEST_F(PicBoard, AnUnhookedIrqIsEndedByTheFirmwaresDefaultHandler) {
  ports().writeByte(0x21, 0x00);
  raise(4);  // vector 0Ch untouched
  EXPECT_FALSE(devices.interruptControllers().inService(4));
}

}  // namespace
}  // namespace cascata::dev
