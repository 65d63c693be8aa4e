#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/devices/pc_devices.hpp"
#include "sounddrv/sb_driver.hpp"
#include "sounddrv/xms_store.hpp"

namespace cascata::sounddrv {

// A line input that counts up, and a line output that keeps what it is given.
struct CountingAudio final : dev::AudioStream {
  void start(dev::AudioDirection, int rateHz) override { startRatesHz.push_back(rateHz); }
  void play(std::span<const std::int16_t> samples) override { played.insert(played.end(), samples.begin(), samples.end()); }
  void capture(std::span<std::int16_t> samples) override {
    for (auto& sample : samples) sample = next++;
  }
  void stop() override {}
  std::vector<int> startRatesHz;
  std::vector<std::int16_t> played;
  std::int16_t next = 0;
};

// One run's machine on the virtual clock, with its devices and the programs' driver modules.
struct DriverRun {
  explicit DriverRun(dev::DevicesConfig config = {}, std::uint32_t heapStart = machine::Heap::kDefaultStart)
      : machine(runtime, heapStart), devices(machine, config), xms(machine), sb(machine) {
    devices.attachAudio(&audio);
  }
  machine::PortBus& ports() { return machine.ports(); }
  std::uint8_t* bytes(machine::FarPointer at, std::size_t length) { return machine.memory().bytes(at, length).data(); }

  rt::Runtime runtime{"test", std::make_unique<rt::VirtualClock>()};
  machine::Machine machine;
  CountingAudio audio;
  dev::PcDevices devices;
  XmsStore xms;
  SbDriver sb;
};

}  // namespace cascata::sounddrv
