/*
 * Checks XmsStore against the emulated extended memory driver: finding it, allocating and freeing
 * blocks, and moving data between them and ordinary memory. A move is described by a record of
 * length, source handle and offset, then destination handle and offset; handle 0 means ordinary
 * memory, with a packed far pointer as its offset. XmsMove reports nothing to its caller here, so
 * the tests judge a move by the bytes it leaves behind.
 */
#include <cstring>
#include <numeric>

#include "sounddrv/tests/driver_fixture.hpp"

namespace cascata::sounddrv {
namespace {

// A far pointer as a move record's offset: offset in the low word, segment in the high word.
std::uint32_t farOffset(machine::FarPointer at) { return at.packed(); }

TEST(XmsStore, WithoutADriverAllocationFailsAndNothingElseHappens) {
  DriverRun run(dev::DevicesConfig{.xmsKb = std::nullopt});
  run.xms.XmsInit();
  EXPECT_TRUE(run.xms.XmsEntry().isNull());
  // A recognisable value, to show that without a driver the caller's handle is not written at all.
  std::uint16_t handle = 0x1234;
  EXPECT_FALSE(run.xms.XmsAlloc(handle, 3));
  EXPECT_EQ(handle, 0x1234);
  EXPECT_EQ(run.xms.XmsFreeKb(), 0);
  run.xms.XmsMove(XmsMoveRecord{2, 0, 0, 1, 0});
  run.xms.XmsFree(1);
}

TEST(XmsStore, InitFindsTheDriversEntryPoint) {
  DriverRun run;
  EXPECT_TRUE(run.xms.XmsEntry().isNull());
  run.xms.XmsInit();
  EXPECT_EQ(run.xms.XmsEntry(), run.devices.xms()->entryPoint());
  run.xms.XmsInit();  // again, as the transceiver does before every allocation
  EXPECT_EQ(run.xms.XmsFreeKb(), dev::DevicesConfig::kDefaultXmsKb);
}

TEST(XmsStore, FreeMemoryIsTheTotalOverSeparateFreeAreas) {
  DriverRun run(dev::DevicesConfig{.xmsKb = 200});
  run.xms.XmsInit();
  std::uint16_t first = 0, second = 0, third = 0;
  ASSERT_TRUE(run.xms.XmsAlloc(first, 100));
  ASSERT_TRUE(run.xms.XmsAlloc(second, 50));
  ASSERT_TRUE(run.xms.XmsAlloc(third, 50));
  EXPECT_EQ(run.xms.XmsFreeKb(), 0);
  // The second block stays allocated between the two that are freed, so no single free area holds
  // 150 KB; only the sum of 100 and 50 gives the expected figure.
  run.xms.XmsFree(first);
  run.xms.XmsFree(third);
  EXPECT_EQ(run.xms.XmsFreeKb(), 150);
  run.xms.XmsFree(first);  // not allocated any more: ignored
  EXPECT_EQ(run.xms.XmsFreeKb(), 150);
}

TEST(XmsStore, FourHalvesMovedInComeBackInOrderInOneFrameMove) {
  DriverRun run;
  run.xms.XmsInit();
  std::uint16_t handle = 0;
  ASSERT_TRUE(run.xms.XmsAlloc(handle, 3));
  machine::FarPointer half = *run.machine.heap().allocate(512);
  machine::FarPointer frame = *run.machine.heap().allocate(2048);
  XmsMoveRecord store{512, 0, farOffset(half), handle, 0};
  // Each piece gets its own fill byte, 0x10 to 0x13, so a swapped, lost or misplaced half shows at
  // its exact byte.
  for (std::uint32_t piece = 0; piece < 4; ++piece) {
    std::memset(run.bytes(half, 512), static_cast<int>(0x10 + piece), 512);
    store.DestOffset = 512 * piece;
    // The move must leave its record unchanged, since callers keep one record and alter only the
    // offset between moves, as this loop does.
    XmsMoveRecord before = store;
    run.xms.XmsMove(store);
    EXPECT_EQ(std::memcmp(&before, &store, sizeof store), 0);
  }
  run.xms.XmsMove(XmsMoveRecord{2048, handle, 0, 0, farOffset(frame)});
  const std::uint8_t* out = run.bytes(frame, 2048);
  for (int i = 0; i < 2048; ++i) ASSERT_EQ(out[i], 0x10 + i / 512) << "byte " << i;
}

TEST(XmsStore, AMovePastTheBlocksEndChangesNothing) {
  DriverRun run;
  run.xms.XmsInit();
  std::uint16_t handle = 0;
  ASSERT_TRUE(run.xms.XmsAlloc(handle, 16));
  machine::FarPointer staging = *run.machine.heap().allocate(8192);
  std::memset(run.bytes(staging, 8192), 0x77, 8192);
  // The block has 16384 bytes and this move would end at 20480. It must be refused whole, not cut
  // down to the 4096 bytes that fit.
  run.xms.XmsMove(XmsMoveRecord{8192, 0, farOffset(staging), handle, 12288});  // 4096 bytes left there
  // A different fill, so that zeros found afterwards can only have come from the block and not
  // from a read that did nothing.
  std::memset(run.bytes(staging, 8192), 0x55, 8192);
  run.xms.XmsMove(XmsMoveRecord{8192, handle, 8192, 0, farOffset(staging)});
  const std::uint8_t* back = run.bytes(staging, 8192);
  for (int i = 0; i < 8192; ++i) ASSERT_EQ(back[i], 0) << "byte " << i;
  // An odd length is refused as well.
  std::memset(run.bytes(staging, 8192), 0x77, 8192);
  run.xms.XmsMove(XmsMoveRecord{511, 0, farOffset(staging), handle, 0});
  run.xms.XmsMove(XmsMoveRecord{2, handle, 0, 0, farOffset(staging)});
  EXPECT_EQ(run.bytes(staging, 2)[0], 0);
}

TEST(XmsStore, AFailedAllocationLeavesInTheHandleWhatTheDriverLeftInDx) {
  DriverRun run(dev::DevicesConfig{.xmsKb = 2});
  run.xms.XmsInit();
  std::uint16_t handle = 0;
  // The request is for 3 KB where only 2 KB exist. The handle is overwritten even so, which means
  // a caller must go by the returned bool and not by the handle's value.
  EXPECT_FALSE(run.xms.XmsAlloc(handle, 3));
  EXPECT_EQ(handle, 3);  // this driver leaves the request in DX
  EXPECT_TRUE(run.xms.XmsAlloc(handle, 2));
  EXPECT_NE(handle, 3);
}

}  // namespace
}  // namespace cascata::sounddrv
