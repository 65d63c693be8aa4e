#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/devices/pc_devices.hpp"
#include "platform/host/audio/sdl_audio.hpp"
#include "sounddrv/sb_driver.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/wall_clock_sound.hpp"
#include "tests/support/wine.hpp"

namespace cascata::sounddrv {
namespace {

constexpr std::uint16_t kHalf = 256;
constexpr std::uint16_t kRateHz = 8000;
constexpr int kFrames = 20;
constexpr int kDrawingMs = 70;

// Never 0 and different from sample to sample: a lost, repeated or invented sample shows.
std::vector<std::int16_t> knownLine(std::size_t count) {
  std::vector<std::int16_t> samples(count);
  for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>(i % 30000 + 1);
  return samples;
}

// Frames of 1024 samples recorded one after another through the driver, as the transceiver
// records them, keeping every half the card hands over; between two frames the program
// draws the last one, for longer than the device takes to deliver a buffer.
std::vector<std::int16_t> recordFrames(machine::Machine& machine, SbDriver& sb) {
  std::vector<std::int16_t> heard;
  for (int frame = 0; frame < kFrames; ++frame) {
    machine::FarPointer buffer;
    sb.SbAllocBuffer(buffer, kHalf);
    std::memset(machine.memory().bytes(buffer, 4 * kHalf).data(), 0xFF, 4 * kHalf);
    sb.SbSetCallback([&] {
      const std::uint32_t half = buffer.linear() + 2 * kHalf * (sb.SbHalf - 1);
      for (std::uint32_t i = 0; i < kHalf; ++i)
        heard.push_back(static_cast<std::int16_t>(machine.memory().readWord(half + 2 * i)));
    });
    EXPECT_TRUE(sb.SbInit(0x220, 5, 5, 0, kRateHz));
    sb.SbStart(1024);
    EXPECT_TRUE(sb.SbWaitDone());
    sb.SbClose();
    sb.SbSetCallback(nullptr);
    sb.SbFreeBuffer(buffer);
    machine.runtime().delayMs(kDrawingMs);
  }
  return heard;
}

class WallClockCapture : public test_support::InTempFolder {};

// SDL's disk driver reads the line input from a file at its own pace; with every core busy the
// recordings together are that file from its first sample on, nothing lost or invented.
TEST_F(WallClockCapture, FramesRecordedOneAfterAnotherAreTheInputWithoutAGap) {
  // Every wait of a program under Wine is a request to the wine server, a process of its own
  // that the busy cores starve; the stalls measured would be the server's.
  if (test_support::underWine()) GTEST_SKIP() << "Wine's waits go through its server, which busy cores starve";
  const std::vector<std::int16_t> line = knownLine(kFrames * 6 * kHalf + 8000);
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE(run);
    const std::string inputPath = (folder() / "line.raw").string();
    std::ofstream(inputPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(line.data()), static_cast<std::streamsize>(line.size() * 2));
    test_support::useSdlDiskAudio((folder() / "played.raw").string(), inputPath);
    std::string reason;
    std::unique_ptr<host::SdlAudio> audio = host::SdlAudio::open(true, reason);
    ASSERT_NE(audio, nullptr) << reason;
    std::vector<std::int16_t> heard;
    {
      rt::Runtime runtime("test", std::make_unique<rt::RealClock>());
      machine::Machine machine(runtime);
      dev::PcDevices devices(machine, dev::DevicesConfig{});
      devices.attachAudio(audio.get());
      SbDriver sb(machine);
      test_support::BusyCores busy;
      heard = recordFrames(machine, sb);
    }
    EXPECT_EQ(audio->stallReport(), "");
    ASSERT_GE(heard.size(), kFrames * 5u * kHalf);
    ASSERT_LE(heard.size(), line.size());
    std::size_t firstDifference = heard.size();
    for (std::size_t i = 0; i < heard.size() && firstDifference == heard.size(); ++i)
      if (heard[i] != line[i]) firstDifference = i;
    EXPECT_EQ(firstDifference, heard.size()) << "of " << heard.size() << " samples";
  }
}

}  // namespace
}  // namespace cascata::sounddrv
