#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/devices/tests/board_fixture.hpp"

namespace cascata::dev {
namespace {

// A sound device that still holds tailUs of sound when asked.
struct HeldSound final : AudioStream {
  void start(AudioDirection, int) override {}
  void play(std::span<const std::int16_t>) override {}
  void capture(std::span<std::int16_t>) override {}
  void stop() override {}
  std::int64_t playbackTailUs() const override { return tailUs; }
  std::int64_t tailUs = 0;
};

// The PTT interface: every change of the lines, with its time.
struct TimedCable final : SerialLink {
  explicit TimedCable(machine::DeviceClock& deviceClock) : clock(deviceClock) {}
  void setControlLines(bool dtr, bool rts) override { changes.push_back({dtr || rts, clock.nowUs()}); }
  ModemInputs inputLines() override { return {}; }
  void sendByte(std::uint8_t) override {}
  LinkFault fault() const override { return LinkFault::None; }
  struct Change {
    bool keyed;
    std::int64_t atUs;
    bool operator==(const Change&) const = default;
  };
  machine::DeviceClock& clock;
  std::vector<Change> changes;
};

DevicesConfig withCom2() {
  DevicesConfig config;
  config.serialPorts[1] = standardSerialPort(1);
  return config;
}

struct KeyingBoard : Board {
  KeyingBoard() : Board(withCom2()) {
    devices.attachAudio(&sound);
    devices.attachSerial(1, &cable);
  }
  void mcrAt(std::int64_t atUs, std::uint8_t value) {
    runUntilUs(atUs);
    ports().writeByte(0x2FC, value);
  }
  HeldSound sound;
  TimedCable cable{machine.deviceClock()};
};

TEST_F(KeyingBoard, TheLinesDropOnlyOnceTheDeviceHasPlayedWhatItHolds) {
  sound.tailUs = 150'000;
  mcrAt(1'000'000, 0x03);
  mcrAt(2'000'000, 0x00);
  runUntilUs(2'149'999);
  EXPECT_EQ(cable.changes, (std::vector<TimedCable::Change>{{true, 1'000'000}}));
  runUntilUs(3'000'000);
  EXPECT_EQ(cable.changes.back(), (TimedCable::Change{false, 2'150'000}));

  // Keyed again before the sound is out: the transmitter stays on through both.
  mcrAt(4'000'000, 0x03);
  mcrAt(5'000'000, 0x00);
  mcrAt(5'100'000, 0x03);
  mcrAt(6'000'000, 0x00);
  sound.tailUs = 0;
  runUntilUs(7'000'000);
  EXPECT_EQ(cable.changes, (std::vector<TimedCable::Change>{
                               {true, 1'000'000}, {false, 2'150'000}, {true, 4'000'000}, {false, 6'150'000}}));

  // Nothing left to play: the drop is at once.
  mcrAt(8'000'000, 0x03);
  mcrAt(9'000'000, 0x00);
  EXPECT_EQ(cable.changes.back(), (TimedCable::Change{false, 9'000'000}));
}

TEST_F(KeyingBoard, LinesAProgramLeavesRaisedAreDroppedAtTheLimitToldOnceAndTheProgramGoesOn) {
  devices.limitKeying(84'000'000);
  ::testing::internal::CaptureStderr();
  mcrAt(1'000'000, 0x03);
  // The program stalls in a wait that nothing ends; the limit does not hurry its time on.
  int waits = 0;
  while (cable.changes.size() < 2 && nowUs() < 200'000'000) {
    machine.idle();
    ++waits;
  }
  EXPECT_EQ(cable.changes, (std::vector<TimedCable::Change>{{true, 1'000'000}, {false, 85'000'000}}));
  EXPECT_EQ(waits, 84'000);
  EXPECT_EQ(ports().readByte(0x2FC), 0x03) << "the program's register is its own";

  // The program unkeys and keys again, for long again: released again, not told again.
  mcrAt(300'000'000, 0x00);
  mcrAt(301'000'000, 0x03);
  runUntilUs(400'000'000);
  EXPECT_EQ(cable.changes.back(), (TimedCable::Change{false, 385'000'000}));
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(told, "COM2: the transmitter was keyed for over 84 s, longer than any transmission: released\n");

  // A transmission within the limit is left alone.
  mcrAt(500'000'000, 0x00);
  mcrAt(501'000'000, 0x03);
  mcrAt(560'000'000, 0x00);
  runUntilUs(700'000'000);
  EXPECT_EQ(cable.changes.back(), (TimedCable::Change{false, 560'000'000}));
}

}  // namespace
}  // namespace cascata::dev
