#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/devices/pc_devices.hpp"

namespace cascata::dev {
namespace {

// On the wall clock, device events and their interrupts come on the device clock's own thread,
// and a program that disables interrupts keeps every handler out until it enables them (the
// ones that waited may then run on the program's thread, as they would between two instructions).
TEST(RealTimeDevices, InterruptsArriveOnTheDeviceThreadAndWaitWhileTheProgramHoldsTheFlag) {
  rt::Runtime runtime("test", std::make_unique<rt::RealClock>());
  std::atomic<bool> ticking{true};  // outlives the machine, whose thread may still look at it
  machine::Machine machine(runtime);
  PcDevices devices(machine, DevicesConfig{.soundCard = std::nullopt, .xmsKb = std::nullopt});
  std::atomic<int> taken{0};
  std::atomic<int> takenOnDeviceThread{0};
  std::thread::id mainThread = std::this_thread::get_id();
  machine::InstalledRoutine handler = machine.cpu().install([&](machine::Registers&) {
    if (std::this_thread::get_id() != mainThread) ++takenOnDeviceThread;
    {
      std::lock_guard lock(machine.ports().deviceLock());
      devices.interruptControllers().setLine(5, false);
    }
    machine.ports().writeByte(0x20, 0x20);
    ++taken;
  });
  machine.cpu().setVector(0x0D, handler.address());
  machine.ports().writeByte(0x21, 0x00);

  std::function<void()> tick = [&] {
    if (!ticking) return;
    devices.interruptControllers().setLine(5, true);
    machine.deviceClock().schedule(machine.deviceClock().nowUs() + 1000, tick);
  };
  machine.deviceClock().schedule(machine.deviceClock().nowUs() + 1000, tick);

  auto waitFor = [&](int count) {
    for (int i = 0; i < 5000 && taken.load() < count; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  waitFor(2);
  machine.cpu().disableInterrupts();
  int before = taken.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(taken.load(), before);
  machine.cpu().enableInterrupts();
  waitFor(before + 2);
  EXPECT_GE(taken.load(), before + 2);
  EXPECT_GT(takenOnDeviceThread.load(), 0);
  machine.ports().writeByte(0x21, 0xFF);
  std::lock_guard lock(machine.ports().deviceLock());
  ticking = false;
}

}  // namespace
}  // namespace cascata::dev
