/*
 * Runs small sound programs through the whole chain, from a buffer in the machine's memory through
 * SbDriver and the emulated card to a host audio backend, and compares what comes out with what
 * went in. Station wires one run together; playThroughDriver and recordFrame act as the programs,
 * moving data between extended memory and the DMA buffer inside the interrupt callback. Both
 * follow the same order: allocate, set the callback, init, start, wait, close, and only then clear
 * the callback and free. The playing tests read the output file after the Station has been
 * destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/devices/pc_devices.hpp"
#include "platform/host/audio/audio_backend.hpp"
#include "platform/host/audio/tests/wav_bytes.hpp"
#include "platform/host/audio/wav_format.hpp"
#include "sounddrv/sb_driver.hpp"
#include "sounddrv/xms_store.hpp"
#include "tests/support/scoped_environment.hpp"

namespace cascata::sounddrv {
namespace {

using host::ScratchFolder;

constexpr std::uint16_t kHalf = 256;
constexpr std::uint32_t kStagingBytes = 8192;

// One run of a small program on the virtual clock with a host audio backend behind the card.
struct Station {
  // The devices already exist when this body runs, because they are built by their member
  // initialisers, so the backend can be attached here. An unusable backend is reported but does
  // not stop the constructor, which is why the device tests check audio again before going on.
  explicit Station(const host::AudioSettings& settings, std::unique_ptr<rt::Clock> clock = std::make_unique<rt::VirtualClock>())
      : runtime("test", std::move(clock)) {
    std::string reasons;
    audio = host::createAudioBackend(settings, reasons);
    EXPECT_TRUE(audio) << reasons;
    devices.attachAudio(audio.get());
  }
  std::uint8_t* bytes(machine::FarPointer at, std::size_t length) { return machine.memory().bytes(at, length).data(); }

  // Declared first and so destroyed last: the devices are given a bare pointer to this backend and
  // must be gone before it is. The order of the others matters too, since machine is built from
  // runtime, and devices, xms and sb from machine.
  std::unique_ptr<host::AudioBackend> audio;
  rt::Runtime runtime;
  machine::Machine machine{runtime};
  dev::PcDevices devices{machine, dev::DevicesConfig{}};
  XmsStore xms{machine};
  SbDriver sb{machine};
};

// Stores a sound in extended memory and plays it through the driver, refilling each finished
// half from the block as the sound programs do, silence once the sound is used up.
void playThroughDriver(Station& station, const std::vector<std::int16_t>& sound, std::uint16_t rateHz) {
  auto total = static_cast<std::uint32_t>(sound.size());
  machine::FarPointer staging = station.machine.reserveGlobal(kStagingBytes);
  station.xms.XmsInit();
  std::uint16_t handle = 0;
  // The size is in KB and leaves slack, because the loop below stores whole 8192-byte pieces even
  // when the sound ends inside one. For 10000 samples it is 28192 / 1024 + 8 = 35 KB, while the
  // third and last piece ends at byte 24576. A move reaching past the block's end would be refused
  // as a whole, losing the end of the sound.
  ASSERT_TRUE(station.xms.XmsAlloc(handle, static_cast<std::uint16_t>((2 * total + kStagingBytes) / 1024 + 8)));
  for (std::uint32_t first = 0; first < total; first += kStagingBytes / 2) {
    // Clearing first makes the unused rest of a short last piece silence instead of leftovers from
    // the piece before.
    std::memset(station.bytes(staging, kStagingBytes), 0, kStagingBytes);
    std::uint32_t count = std::min(kStagingBytes / 2, total - first);
    std::memcpy(station.bytes(staging, 2 * count), sound.data() + first, 2 * count);
    station.xms.XmsMove(XmsMoveRecord{kStagingBytes, 0, staging.packed(), handle, 2 * first});
  }

  machine::FarPointer buffer;
  station.sb.SbAllocBuffer(buffer, kHalf);
  // Counts samples, not bytes, so offsets into the block are twice this. It goes on growing after
  // the sound is used up, which is harmless because it is then only compared with total.
  std::uint32_t next = 0;
  XmsMoveRecord refill{};
  auto refillHalf = [&](int half) {
    // Halves are numbered from 1, as SbHalf gives them: half 1 starts at the buffer, half 2 lies
    // 512 bytes (256 samples) further on.
    machine::FarPointer target = machine::FarPointer::normalised(buffer.linear() + 512 * (half - 1));
    std::memset(station.bytes(target, 512), 0, 512);
    if (next < total) {
      // The last piece is usually short. With 10000 samples, 39 halves take 9984, so the fortieth
      // moves 16 samples (32 bytes) and the remaining 240 stay at the zeros just written.
      std::uint32_t count = std::min<std::uint32_t>(kHalf, total - next);
      refill = XmsMoveRecord{2 * count, handle, 2 * next, 0, target.packed()};
      station.xms.XmsMove(refill);
    }
    next += kHalf;
  };
  // Both halves must hold sound before the start, since the card plays half 1 at once and the
  // first callback comes only when that half is over. From then on the callback refills the half
  // just finished while the card plays the other.
  refillHalf(1);
  refillHalf(2);
  station.sb.SbSetCallback([&] { refillHalf(station.sb.SbHalf); });
  ASSERT_TRUE(station.sb.SbInit(0x220, 5, 5, 1, rateHz));
  station.sb.SbStart(static_cast<std::int32_t>(total));
  EXPECT_TRUE(station.sb.SbWaitDone());
  // The callback refers to local variables and reads the extended memory block, so the card is
  // stopped first, then the callback dropped, and only then are the block and the buffer given
  // back.
  station.sb.SbClose();
  station.sb.SbSetCallback(nullptr);
  station.xms.XmsFree(handle);
  station.sb.SbFreeBuffer(buffer);
}

// Records frames of 1024 samples as the transceiver does: four halves into a 3 KB block, then
// one move of the frame out of it.
std::vector<std::int16_t> recordFrame(Station& station, machine::FarPointer frame) {
  machine::FarPointer buffer;
  station.sb.SbAllocBuffer(buffer, kHalf);
  station.xms.XmsInit();
  std::uint16_t handle = 0;
  // EXPECT rather than ASSERT, because ASSERT leaves with a plain return and this function has to
  // return a value.
  EXPECT_TRUE(station.xms.XmsAlloc(handle, 3));
  std::int32_t offset = 0;
  // Prefilled with 0xFF so that samples the card never delivered would show up as -1 and not pass
  // for silence.
  std::memset(station.bytes(buffer, 1024), 0xFF, 1024);
  station.sb.SbSetCallback([&] {
    // A count of 1024 brings five interrupts, but the frame is complete after four halves of 512
    // bytes. The fifth is turned away here, which keeps it out of the rest of the 3 KB block.
    if (offset >= 2048) return;
    machine::FarPointer half = machine::FarPointer::normalised(buffer.linear() + 512 * (station.sb.SbHalf - 1));
    station.xms.XmsMove(XmsMoveRecord{static_cast<std::uint32_t>(std::min(512, 2048 - offset)), 0, half.packed(), handle,
                                      static_cast<std::uint32_t>(offset)});
    offset += 512;
  });
  EXPECT_TRUE(station.sb.SbInit(0x220, 5, 5, 0, 8000));
  station.sb.SbStart(1024);
  EXPECT_TRUE(station.sb.SbWaitDone());
  station.sb.SbClose();
  station.sb.SbSetCallback(nullptr);
  station.sb.SbFreeBuffer(buffer);
  // Safe after the buffer has been freed, as the whole frame is in the block by now. Handle 0
  // marks the destination as ordinary memory, addressed by a packed far pointer.
  station.xms.XmsMove(XmsMoveRecord{2048, handle, 0, 0, frame.packed()});
  station.xms.XmsFree(handle);
  std::vector<std::int16_t> samples(1024);
  std::memcpy(samples.data(), station.bytes(frame, 2048), 2048);
  return samples;
}

// Repeatable noise-like samples: bits 16 to 31 of i times a large odd constant. Sample 0 is 0;
// sample 1 comes from 0x9E3779B1, giving 0x9E37, which is -25033 as a signed value.
std::vector<std::int16_t> testSignal(std::size_t count) {
  std::vector<std::int16_t> samples(count);
  for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>((i * 2654435761u) >> 16);
  return samples;
}

host::AudioSettings wavSettings(const std::string& in, const std::string& out) {
  host::AudioSettings settings;
  settings.backends = "wav";
  settings.inputPath = in;
  settings.outputPath = out;
  settings.wallClock = false;
  return settings;
}

std::vector<std::int16_t> wavSamples(const std::filesystem::path& path) {
  host::WavSound sound;
  std::string reason;
  EXPECT_TRUE(host::parseWav(host::readFile(path), sound, reason)) << reason;
  return sound.samples;
}

TEST(EndToEnd, PlayingFromExtendedMemoryThroughTheWavBackendWritesExactlyTheSound) {
  ScratchFolder folder("e2e-play");
  auto out = folder.path / "out.wav";
  std::vector<std::int16_t> sound = testSignal(10000);  // not a whole number of halves
  {
    Station station(wavSettings("", out.string()));
    playThroughDriver(station, sound, 11025);
  }
  std::vector<std::int16_t> played = wavSamples(out);
  // Up to SbDone: the sound, then the silent rest of its last half and one silent half more.
  std::size_t blocks = (sound.size() + kHalf - 1) / kHalf + 1;
  // For 10000 samples that is 40 halves to hold the sound plus one more, 41 * 256 = 10496 samples,
  // of which the last 496 must be silent.
  ASSERT_EQ(played.size(), blocks * kHalf);
  EXPECT_TRUE(std::equal(sound.begin(), sound.end(), played.begin()));
  EXPECT_TRUE(std::all_of(played.begin() + static_cast<std::ptrdiff_t>(sound.size()), played.end(),
                          [](std::int16_t sample) { return sample == 0; }));
}

TEST(EndToEnd, RecordingFromAWavFileDeliversItsSamplesHalfByHalfIntoExtendedMemory) {
  ScratchFolder folder("e2e-record");
  auto in = folder.path / "in.wav";
  std::vector<std::int16_t> line = testSignal(4000);
  host::writeFile(in, host::wavBytes(8000, 1, 16, host::samplesAsBytes(line)));
  Station station(wavSettings(in.string(), ""));
  machine::FarPointer frame = station.machine.reserveGlobal(2048);
  std::vector<std::int16_t> first = recordFrame(station, frame);
  // Starts at sample 1280 of the line and not at 1024, because the first capture ran for five
  // halves of 256 before it was closed.
  std::vector<std::int16_t> second = recordFrame(station, frame);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), line.begin()));
  // The fifth half of each capture reaches the buffer but not the block.
  EXPECT_TRUE(std::equal(second.begin(), second.end(), line.begin() + 1280));
}

TEST(EndToEnd, OnTheWallClockTheCardsThreadRunsTheCallbacksAndTheSoundComesOutTheSame) {
  ScratchFolder folder("e2e-wall");
  auto out = folder.path / "out.wav";
  std::vector<std::int16_t> sound = testSignal(1500);
  {
    Station station(wavSettings("", out.string()), std::make_unique<rt::RealClock>());
    playThroughDriver(station, sound, 8000);
  }
  std::vector<std::int16_t> played = wavSamples(out);
  // Only a lower bound here: on the real clock, how much silence follows the sound before the card
  // is closed depends on timing.
  ASSERT_GE(played.size(), sound.size());
  EXPECT_TRUE(std::equal(sound.begin(), sound.end(), played.begin()));
}

TEST(EndToEnd, TheSdlBackendOnItsDiskDriverWritesTheSoundToo) {
  ScratchFolder folder("e2e-sdl");
  auto out = folder.path / "out.raw";
  // Set before the Station is made, since SDL chooses its driver when audio is initialised. The
  // environment belongs to the whole process, so the variables are removed again for the tests
  // that follow.
  test_support::setEnvironment("SDL_AUDIODRIVER", "disk");
  test_support::setEnvironment("SDL_DISKAUDIOFILE", out.string().c_str());
  std::vector<std::int16_t> sound = testSignal(2000);
  {
    host::AudioSettings settings;
    settings.backends = "device";
    settings.wallClock = false;
    Station station(settings);
    ASSERT_TRUE(station.audio);
    playThroughDriver(station, sound, 8000);
  }
  test_support::unsetEnvironment("SDL_AUDIODRIVER");
  test_support::unsetEnvironment("SDL_DISKAUDIOFILE");
  // The disk driver writes bare samples with no header, so the bytes can be taken as 16-bit values
  // directly.
  std::vector<std::uint8_t> raw = host::readFile(out);
  std::vector<std::int16_t> written(raw.size() / 2);
  std::memcpy(written.data(), raw.data(), written.size() * 2);
  // The device plays silence whenever its queue is empty; the sound lies whole in between.
  EXPECT_NE(std::search(written.begin(), written.end(), sound.begin(), sound.end()), written.end());
}

TEST(EndToEnd, RecordingThroughTheSdlBackendOnItsDiskDriverHearsItsInputFile) {
  ScratchFolder folder("e2e-sdl-in");
  auto in = folder.path / "in.raw";
  std::vector<std::int16_t> line = testSignal(4096);
  host::writeFile(in, host::samplesAsBytes(line));
  test_support::setEnvironment("SDL_AUDIODRIVER", "disk");
  test_support::setEnvironment("SDL_DISKAUDIOFILEIN", in.string().c_str());
  test_support::setEnvironment("SDL_DISKAUDIOFILE", (folder.path / "out.raw").string().c_str());
  std::vector<std::int16_t> frame;
  {
    host::AudioSettings settings;
    settings.backends = "device";
    settings.wallClock = false;
    Station station(settings);
    ASSERT_TRUE(station.audio);
    frame = recordFrame(station, station.machine.reserveGlobal(2048));
  }
  test_support::unsetEnvironment("SDL_AUDIODRIVER");
  test_support::unsetEnvironment("SDL_DISKAUDIOFILEIN");
  test_support::unsetEnvironment("SDL_DISKAUDIOFILE");
  EXPECT_TRUE(std::equal(frame.begin(), frame.end(), line.begin()));
}

TEST(EndToEnd, TenSecondsOnTheVirtualClockTakeNoWallTimeAndComeOutTheSameTwice) {
  ScratchFolder folder("e2e-ten");
  // Ten seconds at 11025 samples per second. It takes 431 halves plus the extra one, a little over
  // 10.03 seconds of virtual time, hence the lower bound below.
  std::vector<std::int16_t> sound = testSignal(110250);
  std::vector<std::vector<std::uint8_t>> files;
  for (int run = 0; run < 2; ++run) {
    auto out = folder.path / ("run" + std::to_string(run) + ".wav");
    auto wallStart = std::chrono::steady_clock::now();
    std::int64_t virtualUs = 0;
    {
      Station station(wavSettings("", out.string()));
      playThroughDriver(station, sound, 11025);
      // Read while the Station still exists, because the clock belongs to its runtime.
      virtualUs = station.runtime.clock().nowUs();
    }
    auto wallUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - wallStart).count();
    EXPECT_GE(virtualUs, 10'000'000);
    // Not a speed figure (bench/ has those): only proof that the run did not wait on the wall.
    EXPECT_LT(wallUs, virtualUs);
    files.push_back(host::readFile(out));
  }
  EXPECT_EQ(files[0], files[1]);
}

}  // namespace
}  // namespace cascata::sounddrv
