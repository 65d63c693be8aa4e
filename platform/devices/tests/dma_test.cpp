/*
 * Programs 16-bit DMA channel 5 through its ports and then moves words as a device would,
 * comparing the data, the status and the registers. The fixture's program sets the channel up and
 * read plays the device that takes words from memory.
 */
#include <vector>

#include "platform/devices/tests/board_fixture.hpp"

namespace cascata::dev {
namespace {

struct DmaBoard : Board {
  // Programs channel 5 as a driver does: masked, flip-flop cleared, mode, address, count, page.
  void program(std::uint8_t mode, std::uint32_t linear, std::uint16_t words) {
    // The channel counts in words and holds 16 bits of the address: 24680h becomes 12340h and is
    // written as 2340h, the rest coming from the page.
    std::uint16_t wordAddress = static_cast<std::uint16_t>((linear >> 1) & 0xFFFF);
    // The register takes one less than the number of words, so 200h words are written as 1FFh.
    std::uint16_t count = static_cast<std::uint16_t>(words - 1);
    ports().writeByte(0xD4, 0x05);
    ports().writeByte(0xD8, 0);
    ports().writeByte(0xD6, mode);
    ports().writeByte(0xC4, wordAddress & 0xFF);
    ports().writeByte(0xC4, wordAddress >> 8);
    ports().writeByte(0xC6, count & 0xFF);
    ports().writeByte(0xC6, count >> 8);
    ports().writeByte(0x8B, static_cast<std::uint8_t>(linear >> 16));
    // Unmasked last, so the channel cannot run with half its registers set.
    ports().writeByte(0xD4, 0x01);
  }
  std::vector<std::uint16_t> read(std::size_t words) {
    std::vector<std::uint16_t> out(words, 0);
    std::lock_guard lock(ports().deviceLock());
    // Shrinks to the words really moved, so an empty result means the channel served nothing.
    out.resize(channel.readFromMemory(out));
    return out;
  }
  DmaChannel channel = devices.dma().channel(5);
};

TEST_F(DmaBoard, AutoInitialiseStartsOverAtTheBufferAndFlagsTerminalCount) {
  for (std::uint16_t i = 0; i < 4; ++i) machine.memory().writeWord(0x30000 + 2 * i, static_cast<std::uint16_t>(100 + i));
  program(0x59, 0x30000, 4);
  EXPECT_EQ(read(6), (std::vector<std::uint16_t>{100, 101, 102, 103, 100, 101}));
  EXPECT_EQ(ports().readByte(0xD0) & 0x02, 0x02);
  EXPECT_EQ(ports().readByte(0xD0) & 0x02, 0x00);  // reading cleared it
}

TEST_F(DmaBoard, SingleCycleStopsAndMasksAtTerminalCount) {
  program(0x49, 0x30000, 3);
  EXPECT_EQ(read(5).size(), 3u);
  EXPECT_TRUE(devices.dma().state(5).masked);
  EXPECT_TRUE(read(1).empty());
}

TEST_F(DmaBoard, AnAddressRunningOffThe128KPageWrapsToItsStart) {
  machine.memory().writeWord(0x3FFFE, 0x1111);
  machine.memory().writeWord(0x20000, 0x2222);  // the page's start, not 0x40000
  machine.memory().writeWord(0x40000, 0x3333);
  // 3FFFEh is word address FFFFh, the last of its page; the next word address is 0, and page 3
  // then gives 20000h because its lowest bit does not count.
  program(0x59, 0x3FFFE, 2);
  EXPECT_EQ(read(2), (std::vector<std::uint16_t>{0x1111, 0x2222}));
}

TEST_F(DmaBoard, AMaskedChannelOrOneProgrammedForTheOtherDirectionMovesNothing) {
  program(0x59, 0x30000, 4);
  ports().writeByte(0xD4, 0x05);
  EXPECT_TRUE(read(1).empty());
  program(0x55, 0x30000, 4);  // into memory: a reading device gets nothing
  EXPECT_TRUE(read(1).empty());
  std::vector<std::uint16_t> words = {7, 8};
  // The channel is called directly here, so the test takes the device lock that read takes for
  // itself.
  std::lock_guard lock(ports().deviceLock());
  EXPECT_EQ(channel.writeToMemory(words), 2u);
  EXPECT_EQ(machine.memory().readWord(0x30002), 8);
}

TEST_F(DmaBoard, RegistersReadBackThroughTheFlipFlop) {
  program(0x59, 0x24680, 0x200);
  // Clears the flip-flop again so that the register bytes are read from the low one.
  ports().writeByte(0xD8, 0);
  std::uint16_t address = static_cast<std::uint16_t>(ports().readByte(0xC4) | (ports().readByte(0xC4) << 8));
  std::uint16_t count = static_cast<std::uint16_t>(ports().readByte(0xC6) | (ports().readByte(0xC6) << 8));
  EXPECT_EQ(address, 0x2340);
  EXPECT_EQ(count, 0x1FF);
  EXPECT_EQ(ports().readByte(0x8B), 0x02);
}

}  // namespace
}  // namespace cascata::dev
