/*
 * Drives the sound card through its I/O ports and checks what reaches memory, the audio stream and
 * the interrupt handler. CardBoard hooks IRQ 5 and logs the time of each interrupt; the playback
 * and recording tests reset the DSP, program DMA channel 5 and then send the transfer command. In
 * the first tests the board's clock paces the card, so block ends fall on exact microseconds.
 * PacedCardBoard attaches DeviceAudio instead, which decides when a block may move, so there the
 * number of blocks counts and not the time.
 */
#include <functional>
#include <vector>

#include "platform/devices/tests/board_fixture.hpp"

namespace cascata::dev {
namespace {

constexpr std::uint32_t kBuffer = 0x30000;
// At 8000 Hz a half of 4 samples lasts 4 / 8000 s = 500 us; the interrupt times expected below are
// built on this.
constexpr std::uint16_t kHalfSamples = 4;

struct CardBoard : Board {
  CardBoard() {
    // Reading 22Fh acknowledges the 16-bit interrupt at the card, and 20h to port 20h ends it at
    // the controller. With acknowledge off only the second happens.
    handler = cpu().install([this](machine::Registers&) {
      interruptsUs.push_back(nowUs());
      if (acknowledge) ports().readByte(0x22F);
      ports().writeByte(0x20, 0x20);
    });
    cpu().setVector(0x0D, handler.address());
    // Clears bit 5 of the mask alone, and only once the vector points at the handler.
    ports().writeByte(0x21, ports().readByte(0x21) & ~0x20);
  }
  void dsp(std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t byte : bytes) ports().writeByte(0x22C, byte);
  }
  std::uint8_t dspRead() {
    EXPECT_EQ(ports().readByte(0x22E) & 0x80, 0x80);
    return ports().readByte(0x22A);
  }
  void reset() {
    ports().writeByte(0x226, 1);
    ports().writeByte(0x226, 0);
  }
  // Channel 5 over a double buffer of two halves, as a driver sets it up.
  void programDma(std::uint8_t mode) {
    // Channel 5 counts in words: 0x30000 >> 1 = 0x18000, whose low 16 bits, 0x8000, go to the
    // address register while the page register gets 3. The count is one less than the words to
    // move, 2 * 4 - 1 = 7.
    std::uint16_t word = (kBuffer >> 1) & 0xFFFF;
    std::uint16_t count = 2 * kHalfSamples - 1;
    // The order matters: 5 masks the channel while it changes, the write to D8h resets the byte
    // flip-flop so that low bytes land first, and the final 1 opens the channel again.
    for (auto [port, value] : std::vector<std::pair<std::uint16_t, std::uint8_t>>{
             {0xD4, 5}, {0xD8, 0}, {0xD6, mode}, {0xC4, word & 0xFF}, {0xC4, word >> 8},
             {0xC6, count & 0xFF}, {0xC6, count >> 8}, {0x8B, kBuffer >> 16}, {0xD4, 1}})
      ports().writeByte(port, value);
  }
  void startPlayback(std::uint16_t rateHz) {
    // Mode 59h reads memory and starts over at the end of the buffer. The rate goes high byte
    // first (8000 is 1Fh, 40h), the block length low byte first and less one. A block is half the
    // DMA buffer, so the card interrupts twice per round.
    programDma(0x59);
    dsp({0x41, static_cast<std::uint8_t>(rateHz >> 8), static_cast<std::uint8_t>(rateHz & 0xFF), 0xB6, 0x10,
         kHalfSamples - 1, 0});
  }

  machine::InstalledRoutine handler;
  std::vector<std::int64_t> interruptsUs;
  bool acknowledge = true;
};

TEST_F(CardBoard, ResetAnswersAAAndTheVersionIs4) {
  reset();
  EXPECT_EQ(dspRead(), 0xAA);
  // The AAh must have been the only byte waiting, or the version bytes below would be read out of
  // step.
  EXPECT_EQ(ports().readByte(0x22E) & 0x80, 0);
  dsp({0xE1});
  EXPECT_EQ(dspRead(), 4);
  EXPECT_EQ(dspRead(), 13);
  dsp({0xE0, 0x5A});
  EXPECT_EQ(dspRead(), 0xA5);
  EXPECT_EQ(ports().readByte(0x22C) & 0x80, 0);  // always ready for a byte
}

TEST_F(CardBoard, PlaybackTakesEachBlockFromMemoryAndInterruptsAtItsEnd) {
  for (int i = 0; i < 2 * kHalfSamples; ++i) machine.memory().writeWord(kBuffer + 2 * i, static_cast<std::uint16_t>(i - 3));
  reset();
  startPlayback(8000);
  ASSERT_EQ(audio.starts.size(), 1u);
  EXPECT_EQ(audio.starts[0], std::make_pair(AudioDirection::Playback, 8000));
  runUntilUs(499);
  EXPECT_TRUE(interruptsUs.empty());
  // Six blocks of 500 us fill 3000 us and carry 24 samples, three rounds of the 8 in the buffer.
  runUntilUs(3000);
  EXPECT_EQ(interruptsUs, (std::vector<std::int64_t>{500, 1000, 1500, 2000, 2500, 3000}));
  std::vector<std::int16_t> expected;
  for (int round = 0; round < 3; ++round)
    for (int i = 0; i < 2 * kHalfSamples; ++i) expected.push_back(static_cast<std::int16_t>(i - 3));
  EXPECT_EQ(audio.played, expected);
}

TEST_F(CardBoard, WithoutTheAcknowledgeAtBasePlus0FhTheCardInterruptsOnlyOnce) {
  reset();
  acknowledge = false;
  startPlayback(8000);
  // Ten blocks of 4 samples pass in 5000 us, hence 40. The unacknowledged request keeps the line
  // high, and the controller wants a new edge before it interrupts again.
  runUntilUs(5000);
  EXPECT_EQ(interruptsUs.size(), 1u);
  EXPECT_EQ(audio.played.size(), 40u);  // the sound goes on all the same
}

TEST_F(CardBoard, LeavingAutoInitialiseEndsTheTransferAfterTheBlockInProgress) {
  reset();
  startPlayback(8000);
  runUntilUs(1200);
  // This comes 200 us into the third block, which still runs to its end at 1500.
  dsp({0xD9});
  runUntilUs(5000);
  EXPECT_EQ(interruptsUs, (std::vector<std::int64_t>{500, 1000, 1500}));
  EXPECT_FALSE(devices.soundCard()->transferRunning());
  EXPECT_EQ(audio.stops, 1);
}

TEST_F(CardBoard, PauseHoldsTheBlockWhereItWasAndContinueResumesIt) {
  reset();
  startPlayback(8000);
  runUntilUs(700);
  // 200 us of the second block are done and 300 are left, so after the resume at 10,700 it ends at
  // 11,000.
  dsp({0xD5});
  runUntilUs(10'700);
  EXPECT_EQ(interruptsUs, std::vector<std::int64_t>{500});
  dsp({0xD6});
  runUntilUs(11'500);
  EXPECT_EQ(interruptsUs, (std::vector<std::int64_t>{500, 11'000, 11'500}));
}

TEST_F(CardBoard, ResetStopsTheTransferAndWithdrawsTheInterrupt) {
  reset();
  acknowledge = false;
  startPlayback(8000);
  runUntilUs(500);
  // One interrupt is still unacknowledged here. The single stop expected belongs to this reset:
  // the opening one had no transfer to stop.
  reset();
  runUntilUs(5000);
  EXPECT_EQ(interruptsUs.size(), 1u);
  EXPECT_EQ(audio.stops, 1);
  EXPECT_FALSE(devices.soundCard()->transferRunning());
}

TEST_F(CardBoard, RecordingWritesTheLineInputIntoMemoryBlockByBlock) {
  reset();
  // Mode 55h differs from 59h in direction only: the card writes to memory.
  programDma(0x55);
  dsp({0x42, 0x1F, 0x40, 0xBE, 0x10, kHalfSamples - 1, 0});
  EXPECT_EQ(audio.starts.at(0), std::make_pair(AudioDirection::Capture, 8000));
  runUntilUs(1000);
  for (int i = 0; i < 2 * kHalfSamples; ++i) EXPECT_EQ(machine.memory().readWord(kBuffer + 2 * i), i + 1);
  runUntilUs(1500);
  EXPECT_EQ(machine.memory().readWord(kBuffer), 9);  // the third block overwrote the first half
  EXPECT_EQ(interruptsUs.size(), 3u);
}

TEST_F(CardBoard, AMaskedDmaChannelStarvesTheCardOfItsInterrupts) {
  reset();
  startPlayback(8000);
  // Masks channel 5 again. A block ends when its samples have moved, not when its time is up.
  ports().writeByte(0xD4, 0x05);
  runUntilUs(5000);
  EXPECT_TRUE(interruptsUs.empty());
}

TEST_F(CardBoard, TheMixerNamesIrq5AndTheInterruptStatus) {
  reset();
  // The handler's read of 22Fh would clear the status bit that mixer register 82h is asked for
  // below.
  acknowledge = false;
  ports().writeByte(0x224, 0x80);
  EXPECT_EQ(ports().readByte(0x225), 0x02);
  dsp({0xF3});  // a 16-bit interrupt on demand
  ports().writeByte(0x224, 0x82);
  EXPECT_EQ(ports().readByte(0x225) & 0x02, 0x02);
  EXPECT_EQ(interruptsUs.size(), 1u);
}

// A device with a clock of its own, moved by the test: it takes the card's sound and delivers
// its own only when told, and keeps two blocks queued ahead of what it has played.
struct DeviceAudio final : AudioStream {
  void start(AudioDirection streamDirection, int) override {
    direction = streamDirection;
    ++starts;
  }
  void play(std::span<const std::int16_t> samples) override {
    played.insert(played.end(), samples.begin(), samples.end());
    queued += samples.size();
  }
  void capture(std::span<std::int16_t> samples) override {
    // Input counts up from 1, so a word in memory tells which sample it is. Since delivered is
    // unsigned, a capture must follow a readyFor that said yes.
    for (auto& sample : samples) sample = nextInput++;
    delivered -= samples.size();
  }
  void stop() override {
    // Without the callback, devicePlays and deviceDelivers only change their counts until setsPace
    // is called again.
    wake = nullptr;
    ++stops;
  }
  bool setsPace(std::function<void()> wakeCard) override {
    wake = std::move(wakeCard);
    return true;
  }
  bool readyFor(std::size_t blockSamples) override {
    // For playback this means queued <= blockSamples: with blocks of 4 it accepts at 0 and 4
    // queued and refuses at 8.
    return direction == AudioDirection::Playback ? queued + blockSamples <= 2 * blockSamples : delivered >= blockSamples;
  }
  void devicePlays(std::size_t samples) {
    queued -= samples;
    if (wake) wake();
  }
  void deviceDelivers(std::size_t samples) {
    delivered += samples;
    if (wake) wake();
  }

  AudioDirection direction = AudioDirection::Playback;
  std::function<void()> wake;
  std::vector<std::int16_t> played;
  std::size_t queued = 0, delivered = 0;
  std::int16_t nextInput = 1;
  int starts = 0, stops = 0;
};

struct PacedCardBoard : CardBoard {
  PacedCardBoard() { devices.attachAudio(&device); }
  // The device member is destroyed before the base class and its devices, so it has to be detached
  // here.
  ~PacedCardBoard() override { devices.attachAudio(nullptr); }
  void letTimePass() { runUntilUs(nowUs() + 1'000'000); }
  DeviceAudio device;
};

TEST_F(PacedCardBoard, PlaybackKeepsTheDevicesLeadWhateverTheTimeAndMovesOnAsTheDevicePlays) {
  for (int i = 0; i < 2 * kHalfSamples; ++i) machine.memory().writeWord(kBuffer + 2 * i, static_cast<std::uint16_t>(i + 1));
  reset();
  startPlayback(8000);
  // A second is time for 2000 blocks, yet only the two that fill the queue go out. Playing 4
  // samples then makes room for one more, the first half again.
  letTimePass();
  EXPECT_EQ(interruptsUs.size(), 2u);
  EXPECT_EQ(device.played.size(), 2u * kHalfSamples);
  device.devicePlays(kHalfSamples);
  letTimePass();
  EXPECT_EQ(interruptsUs.size(), 3u);
  std::vector<std::int16_t> expected;
  for (int i = 0; i < 3 * kHalfSamples; ++i) expected.push_back(static_cast<std::int16_t>(i % (2 * kHalfSamples) + 1));
  EXPECT_EQ(device.played, expected);
}

// Ahead of the device the card can afford to wait for the program: its refill of the half
// just played comes before the card reads that half again.
TEST_F(PacedCardBoard, NoBlockEndsWhileTheLastInterruptWaitsForItsAcknowledgement) {
  reset();
  acknowledge = false;
  startPlayback(8000);
  // The queue holds 4 samples and has room for 4 more, so only the missing acknowledgement holds
  // back the second block.
  letTimePass();
  EXPECT_EQ(interruptsUs.size(), 1u);
  EXPECT_EQ(device.played.size(), kHalfSamples);
  ports().readByte(0x22F);
  letTimePass();
  EXPECT_EQ(interruptsUs.size(), 2u);
}

TEST_F(PacedCardBoard, RecordingTakesBlocksAsTheDeviceDeliversThem) {
  reset();
  programDma(0x55);
  dsp({0x42, 0x1F, 0x40, 0xBE, 0x10, kHalfSamples - 1, 0});
  letTimePass();
  EXPECT_TRUE(interruptsUs.empty());
  // Nine samples make two blocks; the one left over must not complete a third.
  device.deviceDelivers(2 * kHalfSamples + 1);
  letTimePass();
  EXPECT_EQ(interruptsUs.size(), 2u);
  for (int i = 0; i < 2 * kHalfSamples; ++i) EXPECT_EQ(machine.memory().readWord(kBuffer + 2 * i), i + 1);
}

TEST_F(PacedCardBoard, APauseStopsTheStreamAndContinueStartsItAgain) {
  reset();
  startPlayback(8000);
  letTimePass();
  dsp({0xD5});
  EXPECT_EQ(device.stops, 1);
  EXPECT_FALSE(device.wake);
  // Makes room for two blocks without waking the card. None may move during the pause; both follow
  // after D6h, taking the count from 2 to 4.
  device.queued = 0;
  letTimePass();
  EXPECT_EQ(interruptsUs.size(), 2u);
  dsp({0xD6});
  EXPECT_EQ(device.starts, 2);
  letTimePass();
  EXPECT_EQ(interruptsUs.size(), 4u);
  reset();
  EXPECT_EQ(device.stops, 2);
}

struct NoCardBoard : Board {
  NoCardBoard() : Board(DevicesConfig{.soundCard = std::nullopt}) {}
};

TEST_F(NoCardBoard, WithoutTheCardItsPortsFloat) {
  ports().writeByte(0x226, 1);
  ports().writeByte(0x226, 0);
  EXPECT_EQ(ports().readByte(0x22E), 0xFF);
  EXPECT_EQ(ports().readByte(0x22A), 0xFF);
  EXPECT_EQ(ports().readByte(0x22C), 0xFF);
  EXPECT_EQ(devices.soundCard(), nullptr);
}

}  // namespace
}  // namespace cascata::dev
