/*
 * Gives device tests a whole machine whose time moves only as the test drives it, and an audio
 * stream that records what the card does with it. Tests write to the ports, advance the clock and
 * compare the recorded starts, stops and samples.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/devices/pc_devices.hpp"

namespace cascata::dev {

// A machine on the virtual clock with the devices plugged in, and a recorder for the card's audio.
struct RecordingAudio final : AudioStream {
  void start(AudioDirection direction, int rateHz) override { starts.emplace_back(direction, rateHz); }
  void play(std::span<const std::int16_t> samples) override { played.insert(played.end(), samples.begin(), samples.end()); }
  void capture(std::span<std::int16_t> samples) override {
    // A rising count, so a test can tell lost or repeated input samples.
    for (auto& sample : samples) sample = nextInput++;
  }
  void stop() override { ++stops; }

  std::vector<std::pair<AudioDirection, int>> starts;
  std::vector<std::int16_t> played;
  std::int16_t nextInput = 1;
  int stops = 0;
};

struct Board : ::testing::Test {
  explicit Board(DevicesConfig config = {}) : devices(machine, config) { devices.attachAudio(&audio); }

  machine::PortBus& ports() { return machine.ports(); }
  machine::Cpu& cpu() { return machine.cpu(); }
  std::int64_t nowUs() { return machine.deviceClock().nowUs(); }
  void runUntilUs(std::int64_t atUs) { runtime.virtualClock()->advanceTo(atUs); }

  // The order matters: each member uses earlier ones, and devices is destroyed first, while audio
  // still exists.
  rt::Runtime runtime{"test", std::make_unique<rt::VirtualClock>()};
  machine::Machine machine{runtime};
  RecordingAudio audio;
  PcDevices devices;
};

}  // namespace cascata::dev
