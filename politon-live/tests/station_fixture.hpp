/*
 * Builds the transmit side of the station on a virtual clock, with recorders in place of the sound
 * output and the PTT cable. Station draws the screen, attaches both recorders and offers helpers
 * to paint tones, schedule actions and read registers. Both recorders stamp their events from the
 * same runtime clock, so a test can compare when the lines moved with when sound was played.
 */
#pragma once
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <vector>

#include "platform/pc.hpp"
#include "politon-live/edit_window.hpp"
#include "politon-live/live_screen.hpp"
#include "politon-live/ptt.hpp"
#include "politon-live/transmitter.hpp"

namespace cascata::live::testing {

// The line output, each block noted with the time it was played at.
struct TimedAudio final : dev::AudioStream {
  explicit TimedAudio(const rt::Clock& clockOfRun) : clock(clockOfRun) {}
  void start(dev::AudioDirection, int) override {}
  void play(std::span<const std::int16_t> samples) override {
    for (std::int16_t sample : samples) {
      // Zero samples are stored but do not move the two times, so silence before or after the
      // tones does not count as sound.
      if (sample != 0) {
        if (firstSoundUs < 0) firstSoundUs = clock.nowUs();
        lastSoundUs = clock.nowUs();
      }
      played.push_back(sample);
    }
    // The hook runs after the block is stored, so played.size() already includes it.
    if (afterPlay) afterPlay();
  }
  void capture(std::span<std::int16_t> samples) override {
    for (auto& sample : samples) sample = 0;
  }
  void stop() override {}
  bool playbackOpen(int) override { return opens; }
  const rt::Clock& clock;
  bool opens = true;  // false: an output that does not open, a device that takes no sound
  std::function<void()> afterPlay;
  std::vector<std::int16_t> played;
  // -1 means that no nonzero sample has been played yet.
  std::int64_t firstSoundUs = -1, lastSoundUs = -1;
};

// The PTT interface on the far end of the cable: every change of the lines, with its time.
struct PttCable final : dev::SerialLink {
  explicit PttCable(const rt::Clock& clockOfRun) : clock(clockOfRun) {}
  // Every call is logged, even one that repeats the present state, so a count of two means exactly
  // one raise and one drop.
  void setControlLines(bool dtr, bool rts) override { changes.push_back({dtr, rts, clock.nowUs()}); }
  dev::ModemInputs inputLines() override { return {}; }
  void sendByte(std::uint8_t) override {}
  dev::LinkFault fault() const override { return faultNow; }
  struct Change {
    bool dtr, rts;
    std::int64_t atUs;
  };
  const rt::Clock& clock;
  std::vector<Change> changes;
  dev::LinkFault faultNow = dev::LinkFault::None;
};

inline dev::DevicesConfig stationDevices(bool soundCard = true) {
  dev::DevicesConfig config;
  if (!soundCard) config.soundCard.reset();
  // Entries count from zero, so index 1 is COM2; a test that needs COM1 has to set entry 0 itself.
  config.serialPorts[1] = dev::standardSerialPort(1);
  return config;
}

// The transmit side of the station on the virtual clock, its screen drawn, COM2 cabled.
struct Station {
  explicit Station(dev::DevicesConfig config = stationDevices()) : pc(runtime, config) {
    pc.graphics.open();
    drawLiveScreen(pc.graphics, "credits");
    pc.devices.attachAudio(&audio);
    pc.devices.attachSerial(1, &cable);
  }
  // 0x2FC is COM2's modem control register, base 0x2F8 plus 4. Bit 0 is DTR and bit 1 is RTS, so
  // 0x03 means both are raised.
  std::uint8_t mcr() { return pc.machine.ports().readByte(0x2FC); }
  // Lets a test act in the middle of a transmission, while it is itself blocked inside
  // ReadEditWindow().
  void at(std::int64_t us, std::function<void()> action) { runtime.virtualClock()->schedule(us, std::move(action)); }
  // Columns and rows count from 1, and rows go upwards: column 1, row 1 is pixel (398, 221), and
  // column 88, row 17 is (485, 205).
  void whiteColumn(int column, int rows) {
    for (int r = 1; r <= rows; ++r) pc.graphics.putPixel(397 + column, 222 - r, 15);
  }
  std::uint16_t xmsFreeKb() {
    xms.XmsInit();
    return xms.XmsFreeKb();
  }

  // Declaration order is construction order: the runtime comes first because pc and both recorders
  // need it, and the transmitter last because it is given the members above it.
  rt::Runtime runtime{"politon-live", std::make_unique<rt::VirtualClock>()};
  Pc pc;
  TimedAudio audio{runtime.clock()};
  PttCable cable{runtime.clock()};
  sounddrv::SbDriver sb{pc.machine};
  sounddrv::XmsStore xms{pc.machine};
  BlockBuffer blockBuffer{pc.machine};
  LiveTables tables = makeLiveTables();
  std::vector<std::uint8_t> imageBuffer = std::vector<std::uint8_t>(gfx::Graphics::imageSize(20, 100, 366, 450));
  EditWindow edit{pc.graphics};
  PttPort ptt{pc};
  Transmitter transmitter{pc, sb, xms, blockBuffer, tables, edit, ptt, imageBuffer};
};

}  // namespace cascata::live::testing
