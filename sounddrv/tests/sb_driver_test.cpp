/*
 * Checks SbDriver from the outside: the port accesses it makes, the state it leaves in the
 * emulated DMA controller, sound card and interrupt vectors, and the interrupts it counts. Each
 * case builds a fresh DriverRun on the virtual clock, so times and interrupt counts are exact. The
 * usual path is allocate, init, start, wait, close and free; other tests break off along it, with
 * no card, a silent card, a full heap or a program that ends in mid-transfer. Observers and
 * callbacks refer to local variables, so they are removed before those go out of scope.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "sounddrv/tests/driver_fixture.hpp"

namespace cascata::sounddrv {
namespace {

using machine::PortAccess;

// Keeps the writes in their order and drops the reads, so a test can compare a programming
// sequence without depending on how often the driver polled.
std::vector<PortAccess> writesOf(const std::vector<PortAccess>& accesses) {
  std::vector<PortAccess> writes;
  for (const PortAccess& access : accesses)
    if (access.isWrite) writes.push_back(access);
  return writes;
}

// One start and the bytes the DSP must then receive. The rate follows the first byte, high byte
// first: 11025 is 0x2B, 0x11 and 8000 is 0x1F, 0x40. The closing 0xFF, 0x00 is 255, low byte
// first, one less than the 256 samples of a half.
struct SbStartCase {
  std::uint8_t direction;
  std::uint16_t rateHz;
  std::vector<std::uint8_t> dspBytes;
};

TEST(SbDriver, StartProgramsTheDmaControllerAndTheDspInTheirOrder) {
  for (const SbStartCase& c : {SbStartCase{1, 11025, {0x41, 0x2B, 0x11, 0xB6, 0x10, 0xFF, 0x00}},
                               SbStartCase{0, 8000, {0x42, 0x1F, 0x40, 0xBE, 0x10, 0xFF, 0x00}}}) {
    DriverRun run;
    machine::FarPointer buffer;
    run.sb.SbAllocBuffer(buffer, 256);
    ASSERT_TRUE(run.sb.SbInit(0x220, 5, 5, c.direction, c.rateHz));
    std::vector<PortAccess> accesses;
    // Installed after SbInit, so that only the accesses of SbStart are recorded.
    run.ports().setObserver([&](const PortAccess& access) { accesses.push_back(access); });
    run.sb.SbStart(1024);
    run.ports().setObserver(nullptr);

    std::uint32_t linear = buffer.linear();
    // A 16-bit DMA channel counts in words, so the address is half the linear one, cut to 16 bits.
    // A buffer at 0x20200 would give word address 0x0100 and page 2.
    std::uint16_t word = static_cast<std::uint16_t>((linear / 2) % 65536);
    // The order matters: the channel is masked while it is being changed, the write to 0xD8 resets
    // the byte order so that low bytes come first, and the channel is opened again last. The count
    // 0x01FF is 511, one less than the 512 words of both halves. The DSP bytes follow only then,
    // as the card may ask for data as soon as it has its command.
    std::vector<PortAccess> expected = {
        {true, 0xD4, 0x05},
        {true, 0xD8, 0x00},
        {true, 0xD6, static_cast<std::uint8_t>(c.direction == 1 ? 0x59 : 0x55)},
        {true, 0xC4, static_cast<std::uint8_t>(word & 0xFF)},
        {true, 0xC4, static_cast<std::uint8_t>(word >> 8)},
        {true, 0xC6, 0xFF},
        {true, 0xC6, 0x01},
        {true, 0x8B, static_cast<std::uint8_t>(linear / 65536)},
        {true, 0xD4, 0x01}};
    for (std::uint8_t byte : c.dspBytes) expected.push_back({true, 0x22C, byte});
    EXPECT_EQ(writesOf(accesses), expected);
    // Every DSP byte waited for the write port's busy bit first.
    for (std::size_t i = 0; i < accesses.size(); ++i) {
      // The access just before each write must be a read of the same port with bit 7 clear (0x7F),
      // which means ready. A single poll at the start of the command would not satisfy this.
      if (accesses[i].isWrite && accesses[i].port == 0x22C) {
        ASSERT_GT(i, 0u);
        EXPECT_EQ(accesses[i - 1], (PortAccess{false, 0x22C, 0x7F}));
      }
    }
    EXPECT_EQ(run.devices.soundCard()->rateHz(), c.rateHz);
    run.sb.SbClose();
    run.sb.SbFreeBuffer(buffer);
  }
}

// Where the heap block starts and where the buffer must end up in it. For n = 256 the block has
// 2048 bytes and the buffer 1024, or 512 words. At 0x1FC00 the word address is 65024, and 65024 +
// 512 reaches 65536, so the buffer moves up 1024 bytes to 0x20000; at 0x1FBF8 the sum is 65532 and
// it stays.
struct PlacementCase {
  std::uint32_t blockLinear;
  std::uint32_t bufferLinear;
};

TEST(SbDriver, ABufferThatWouldReachA128KBoundaryMovesToTheBlocksSecondHalf) {
  for (const PlacementCase& c : {PlacementCase{0x1FC00, 0x20000},    // word address + 512 = 65536 exactly
                                 PlacementCase{0x1FBF8, 0x1FBF8},    // + 512 = 65532: stays
                                 PlacementCase{0x1FE00, 0x20200},    // would cross
                                 PlacementCase{0x20000, 0x20000}}) { // just past the boundary
    // The heap begins at the wanted address, so the first allocation lands exactly there.
    DriverRun run({}, c.blockLinear);
    machine::FarPointer buffer;
    run.sb.SbAllocBuffer(buffer, 256);
    EXPECT_EQ(buffer.linear(), c.bufferLinear);
    if (c.bufferLinear != c.blockLinear) {
      EXPECT_LT(buffer.offset, 16);  // normalised
    }
    ASSERT_TRUE(run.sb.SbInit(0x220, 5, 5, 1, 8000));
    // The count does not matter here; the start is needed because it programs the DMA channel
    // examined below.
    run.sb.SbStart(0);
    const auto& channel = run.devices.dma().state(5);
    EXPECT_EQ(channel.page, c.bufferLinear >> 16);
    EXPECT_EQ(channel.baseAddress, (c.bufferLinear / 2) % 65536);
    EXPECT_EQ(channel.baseCount, 511);
    EXPECT_LE(channel.baseAddress + 512, 65536) << "the buffer must not wrap inside its page";
    run.sb.SbClose();
    run.sb.SbFreeBuffer(buffer);
    EXPECT_TRUE(buffer.isNull());
    // A moved buffer begins 1024 bytes into its block, so freeing has to go by the block's own
    // start and full size. Getting the same address for 2048 bytes again shows that it did.
    EXPECT_EQ(run.machine.heap().allocate(2048)->linear(), c.blockLinear);  // the whole block came back
  }
}

// The interrupt that sets SbDone is the count in halves, rounded up, plus one: 1000 samples need 4
// halves and finish at the fifth interrupt, 257 need 2 and finish at the third. Zero and negative
// counts finish at the first.
struct CountCase {
  std::int32_t count;
  std::uint32_t doneAtInterrupt;
};

TEST(SbDriver, DoneComesAfterTheCountWithTheCallbackRunningAtEveryInterrupt) {
  for (const CountCase& c : {CountCase{1024, 5}, CountCase{1000, 5}, CountCase{0, 1}, CountCase{-3, 1},
                             CountCase{256, 2}, CountCase{257, 3}}) {
    DriverRun run;
    machine::FarPointer buffer;
    run.sb.SbAllocBuffer(buffer, 256);
    std::vector<int> halves;
    std::vector<bool> doneWhileCalled;
    // Notes what a program sees from inside its callback: the half just finished, and whether
    // SbDone is already set.
    run.sb.SbSetCallback([&] {
      halves.push_back(run.sb.SbHalf);
      doneWhileCalled.push_back(run.sb.SbDone);
    });
    ASSERT_TRUE(run.sb.SbInit(0x220, 5, 5, 0, 8000));
    run.sb.SbStart(c.count);
    // The wait must return at the very interrupt that sets SbDone; one half more would upset both
    // the interrupt count and the clock reading below.
    EXPECT_TRUE(run.sb.SbWaitDone());
    EXPECT_EQ(run.sb.SbIrqCount, c.doneAtInterrupt) << "count " << c.count;
    std::vector<int> expectedHalves;
    for (std::uint32_t i = 0; i < c.doneAtInterrupt; ++i) expectedHalves.push_back(i % 2 == 0 ? 1 : 2);
    EXPECT_EQ(halves, expectedHalves) << "count " << c.count;
    // False even at the last interrupt: the handler runs the callback before it sets SbDone, so a
    // program that sees SbDone knows its last callback has been made.
    EXPECT_EQ(doneWhileCalled, std::vector<bool>(c.doneAtInterrupt, false));
    // 256 samples at 8000 per second: 32 ms a half.
    EXPECT_EQ(run.machine.deviceClock().nowUs(), 32'000 * static_cast<std::int64_t>(c.doneAtInterrupt));
    run.sb.SbClose();
    run.sb.SbSetCallback(nullptr);
    run.sb.SbFreeBuffer(buffer);
  }
}

TEST(SbDriver, AfterDoneTheCardEndsAfterTheBlockInProgress) {
  DriverRun run;
  machine::FarPointer buffer;
  run.sb.SbAllocBuffer(buffer, 256);
  ASSERT_TRUE(run.sb.SbInit(0x220, 5, 5, 1, 8000));
  run.sb.SbStart(0);
  ASSERT_TRUE(run.sb.SbWaitDone());
  // A second is time for about 31 halves of 32 ms, so a card that had gone on playing would be far
  // beyond the two interrupts expected.
  run.runtime.delayMs(1000);
  EXPECT_EQ(run.sb.SbIrqCount, 2u);
  EXPECT_FALSE(run.devices.soundCard()->transferRunning());
  run.sb.SbClose();
}

TEST(SbDriver, AFailedInitLeavesVectorAndControllersUntouched) {
  DriverRun run(dev::DevicesConfig{.soundCard = std::nullopt});
  // IRQ 5 arrives through vector 0x0D on a PC (8 + 5). Vector 0 is watched as well because the
  // driver's vector number is 0 until an init sets it, so a careless close would overwrite that
  // entry.
  machine::FarPointer vectorBefore = run.machine.cpu().vector(0x0D);
  machine::FarPointer vectorZeroBefore = run.machine.cpu().vector(0x00);
  std::uint8_t masterMask = run.ports().readByte(0x21), slaveMask = run.ports().readByte(0xA1);
  std::vector<PortAccess> accesses;
  run.ports().setObserver([&](const PortAccess& access) { accesses.push_back(access); });
  EXPECT_FALSE(run.sb.SbInit(0x220, 5, 5, 1, 11025));
  run.ports().setObserver(nullptr);
  for (const PortAccess& access : accesses) {
    EXPECT_TRUE(access.port == 0x226 || access.port == 0x22A || access.port == 0x22E) << access.port;
  }
  // The reset, then 101 reads.
  EXPECT_EQ(std::count(accesses.begin(), accesses.end(), PortAccess{false, 0x22A, 0xFF}), 101);
  EXPECT_EQ(run.machine.cpu().vector(0x0D), vectorBefore);
  EXPECT_EQ(run.ports().readByte(0x21), masterMask);
  EXPECT_EQ(run.ports().readByte(0xA1), slaveMask);
  // With no card, a byte for the DSP is given up on rather than waited for without end.
  EXPECT_FALSE(run.sb.DspWrite(0xD1));
  // Closing after the failure leaves the vector table and the controllers alone too.
  run.sb.SbClose();
  EXPECT_EQ(run.machine.cpu().vector(0x0D), vectorBefore);
  EXPECT_EQ(run.machine.cpu().vector(0x00), vectorZeroBefore);
  EXPECT_EQ(run.ports().readByte(0x21), masterMask);
}

TEST(SbDriver, CloseRestoresTheVectorItFoundAndLeavesTheIrqMasked) {
  DriverRun run;
  // A handler of the test's own, so that restoring the vector can be told apart from merely
  // clearing it.
  machine::InstalledRoutine earlier = run.machine.cpu().install([](machine::Registers&) {});
  run.machine.cpu().setVector(0x0D, earlier.address());
  machine::FarPointer buffer;
  run.sb.SbAllocBuffer(buffer, 256);
  ASSERT_TRUE(run.sb.SbInit(0x220, 5, 5, 1, 8000));
  EXPECT_NE(run.machine.cpu().vector(0x0D), earlier.address());
  // Bit 5 of the mask at port 0x21 belongs to IRQ 5: clear lets the interrupt through, set holds
  // it back.
  EXPECT_EQ(run.ports().readByte(0x21) & 0x20, 0);
  run.sb.SbStart(512);
  ASSERT_TRUE(run.sb.SbWaitDone());
  run.sb.SbClose();
  EXPECT_EQ(run.machine.cpu().vector(0x0D), earlier.address());
  EXPECT_EQ(run.ports().readByte(0x21) & 0x20, 0x20);
  EXPECT_FALSE(run.devices.soundCard()->transferRunning());
  run.sb.SbFreeBuffer(buffer);
}

TEST(SbDriver, EndingTheProgramDuringATransferPausesTheCardMasksTheChannelAndRestoresTheVector) {
  DriverRun run;
  machine::FarPointer vectorBefore = run.machine.cpu().vector(0x0D);
  machine::FarPointer buffer;
  int status = run.runtime.run([&] {
    run.sb.SbAllocBuffer(buffer, 256);
    ASSERT_TRUE(run.sb.SbInit(0x220, 5, 5, 1, 11025));
    run.sb.SbStart(100000);
    // A half lasts 256 / 11025 s, about 23.2 ms, so the fourth interrupt falls near 92.9 ms and
    // the fifth would come near 116.1 ms. The program therefore ends in the middle of a half.
    run.runtime.delayMs(100);
    ASSERT_EQ(run.sb.SbIrqCount, 4u);
    run.runtime.halt(3);
  });
  EXPECT_EQ(status, 3);
  EXPECT_TRUE(run.devices.soundCard()->paused());
  EXPECT_TRUE(run.devices.dma().state(5).masked);
  EXPECT_EQ(run.machine.cpu().vector(0x0D), vectorBefore);
  std::size_t playedAtExit = run.audio.played.size();
  // Another second must add neither an interrupt nor a sample, which shows that the transfer has
  // really stopped.
  run.runtime.delayMs(1000);
  EXPECT_EQ(run.sb.SbIrqCount, 4u);
  EXPECT_EQ(run.audio.played.size(), playedAtExit);
}

TEST(SbDriver, TheExitHandlerTouchesNoPortWhenTheCardWasNeverStarted) {
  DriverRun run;
  std::vector<PortAccess> accesses;
  // The empty program still runs the exit chain when it ends, and with it SbExitHandler, which has
  // no transfer to stop here.
  run.ports().setObserver([&](const PortAccess& access) { accesses.push_back(access); });
  run.runtime.run([] {});
  EXPECT_TRUE(accesses.empty());
  run.ports().setObserver(nullptr);
}

TEST(SbDriver, ACardThatStopsInterruptingEndsTheWaitAfterOneSecond) {
  DriverRun run;
  machine::FarPointer buffer;
  run.sb.SbAllocBuffer(buffer, 256);
  ASSERT_TRUE(run.sb.SbInit(0x220, 5, 5, 1, 8000));
  run.sb.SbStart(100000);
  // At 32 ms a half, the third and last interrupt comes at 96 ms. Silence is counted from there,
  // so the wait cannot give up before 96,000 + 1,000,000 = 1,096,000 microseconds.
  run.runtime.delayMs(100);
  run.ports().writeByte(0xD4, 0x05);  // the channel masked behind the driver's back: no more blocks
  EXPECT_FALSE(run.sb.SbWaitDone());
  EXPECT_TRUE(run.sb.SbStalled());
  EXPECT_GE(run.machine.deviceClock().nowUs(), 1'096'000);
  run.sb.SbClose();
  run.sb.SbFreeBuffer(buffer);
}

// A window's part in a fatal end: the message box, kept here.
struct MessageBoxHost final : rt::HostLink {
  void service(rt::WaitKind) override {}
  bool openDisplay(std::string&) override { return true; }
  void showFatalMessage(const std::string& line) override { shown.push_back(line); }
  std::vector<std::string> shown;
};

TEST(SbDriver, NoHeapForTheBufferIsAFatalEndThatTheOperatorSeesInTheWindowToo) {
  // Leaves 1024 bytes of heap, while a buffer for n = 256 asks for 8 * 256 = 2048.
  DriverRun run({}, machine::Heap::kEnd - 1024);
  MessageBoxHost host;
  run.runtime.setHost(&host);
  ::testing::internal::CaptureStderr();
  // The failed allocation ends the program inside run, which returns the exit status. The same
  // line must reach both stderr, with a newline, and the host, without one.
  const int status = run.runtime.run([&] {
    machine::FarPointer buffer;
    run.sb.SbAllocBuffer(buffer, 256);
  });
  const std::string line = "test: heap overflow: no room for a DMA buffer of 2048 bytes";
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), line + "\n");
  EXPECT_EQ(status, 203);
  EXPECT_EQ(host.shown, std::vector<std::string>{line});
}

}  // namespace
}  // namespace cascata::sounddrv
