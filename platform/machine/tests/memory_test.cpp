/*
 * Checks far pointers, conventional memory and the heap on their own, without a machine around
 * them, at addresses chosen near edges such as the end of the megabyte.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/machine/heap.hpp"
#include "platform/machine/memory.hpp"

namespace cascata::machine {
namespace {

TEST(FarPointer, LinearAddressNormalisingAndPackingFollowRealMode) {
  // The segment gives 0x12340 and the offset adds 0x10. Normalising moves that whole paragraph
  // into the segment, so the result names the same byte with different parts.
  FarPointer pointer{0x1234, 0x0010};
  EXPECT_EQ(pointer.linear(), 0x12350u);
  EXPECT_EQ(FarPointer::normalised(0x12350), (FarPointer{0x1235, 0x0000}));
  EXPECT_EQ(FarPointer::normalised(0x1FC0F), (FarPointer{0x1FC0, 0x000F}));
  EXPECT_EQ(pointer.packed(), 0x12340010u);
  EXPECT_EQ(FarPointer::unpacked(0x12340010u), pointer);
  EXPECT_EQ((FarPointer{0xFFFF, 0x0010}).linear(), 0x100000u);  // just past the megabyte
}

TEST(ConventionalMemory, WordsAreLittleEndianAndAccessOutsideTheMegabyteIsRefused) {
  ConventionalMemory memory;
  memory.writeWord(0x400, 0xBEEF);
  EXPECT_EQ(memory.readByte(0x400), 0xEF);
  EXPECT_EQ(memory.readByte(0x401), 0xBE);
  EXPECT_EQ(memory.readWord(0x400), 0xBEEF);
  EXPECT_NO_THROW(memory.bytes(0xFFFFE, 2));
  EXPECT_THROW(memory.bytes(0xFFFFF, 2), std::out_of_range);
  EXPECT_THROW(memory.readWord(0x100000), std::out_of_range);
}

TEST(Heap, HandsOutNormalisedBlocksFromItsStartFirstFitAndMergesWhatComesBack) {
  // Starts 8 bytes below 0x1FC00, so the blocks fall at 0x1FBF8, 0x1FC00 and, 24 bytes on,
  // 0x1FC18.
  Heap heap(0x1FBF8);
  auto first = heap.allocate(8);
  auto second = heap.allocate(20);  // rounded up to 24
  auto third = heap.allocate(8);
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(*first, (FarPointer{0x1FBF, 0x0008}));
  EXPECT_EQ(second->linear(), 0x1FC00u);
  EXPECT_EQ(third->linear(), 0x1FC18u);

  std::uint32_t freeBefore = heap.freeBytes();
  EXPECT_FALSE(heap.release(*second, 64));  // not the size it was given
  EXPECT_TRUE(heap.release(*second, 20));
  EXPECT_FALSE(heap.release(*second, 20));  // already back
  // The third block is still in use and keeps these two apart from the rest of the free memory: 8
  // + 24 bytes become one range of 32.
  EXPECT_TRUE(heap.release(*first, 8));
  EXPECT_EQ(heap.freeBytes(), freeBefore + 32);
  // The two freed blocks merged: a 32-byte request fits where the first one was.
  EXPECT_EQ(heap.allocate(32)->linear(), 0x1FBF8u);
}

TEST(Heap, ARequestLargerThanWhatIsLeftFails) {
  Heap heap(0x90000);
  // The heap holds 0x10000 bytes. After this half is gone 0x9000 cannot fit, and the failed
  // request must leave the other half whole for the last one.
  EXPECT_TRUE(heap.allocate(0x8000));
  EXPECT_FALSE(heap.allocate(0x9000));
  EXPECT_TRUE(heap.allocate(0x8000));
  EXPECT_EQ(heap.freeBytes(), 0u);
}

}  // namespace
}  // namespace cascata::machine
