/*
 * Runs WorkerPool with counting callbacks and checks that pieces are worked once, whole and in
 * time for whoever waits. Three of the tests repeat with 1, 2 and 7 workers, since a pool of 1 has
 * no thread of its own and does its work inside waitFor, while larger ones share the pieces among
 * threads. A start is followed by wait or abandon before the next start.
 */
#include "platform/runtime/worker_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace cascata::rt {
namespace {

TEST(WorkerPoolTest, EveryIndexIsWorkedOnceWhateverThePoolAndPieceSizes) {
  for (unsigned workers : {1u, 2u, 7u}) {
    WorkerPool pool(workers);
    EXPECT_EQ(pool.size(), workers);
    pool.wait();  // nothing started yet
    for (std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{255}, std::size_t{1000}}) {
      // 1000 by 64 makes 16 pieces, the last with 40 indexes; 1000 by 5000 makes one piece, and a
      // count of 0 none at all.
      for (std::size_t piece : {std::size_t{1}, std::size_t{64}, std::size_t{5000}}) {
        // make_unique sets the counters to 0; the extra one keeps the array from being empty when
        // count is 0.
        auto visits = std::make_unique<std::atomic<int>[]>(count + 1);
        pool.start(count, piece, [&](std::size_t begin, std::size_t end) {
          ASSERT_LE(end - begin, piece);
          for (std::size_t i = begin; i < end; ++i) visits[i].fetch_add(1);
        });
        pool.wait();
        for (std::size_t i = 0; i < count; ++i)
          ASSERT_EQ(visits[i].load(), 1) << workers << " workers, " << count << " by " << piece << ", index " << i;
      }
    }
  }
}

TEST(WorkerPoolTest, WaitingForAPrefixFindsItDoneWhileTheRestGoesOn) {
  for (unsigned workers : {1u, 2u, 7u}) {
    WorkerPool pool(workers);
    constexpr std::size_t kCount = 10000;
    auto visits = std::make_unique<std::atomic<int>[]>(kCount);
    pool.start(kCount, 100, [&](std::size_t begin, std::size_t end) {
      for (std::size_t i = begin; i < end; ++i) visits[i].fetch_add(1);
    });
    // With pieces of 100, end 150 needs pieces 0 and 1. Asking for 150 again finds both already
    // counted.
    for (std::size_t end : {std::size_t{1}, std::size_t{150}, std::size_t{150}, std::size_t{4321}, kCount}) {
      pool.waitFor(end);
      for (std::size_t i = 0; i < end; ++i) ASSERT_EQ(visits[i].load(), 1) << workers << " workers, index " << i;
    }
    pool.wait();
  }
}

TEST(WorkerPoolTest, AbandonedWorkStopsAtWholePiecesAndThePoolTakesNewWork) {
  for (unsigned workers : {1u, 2u, 7u}) {
    WorkerPool pool(workers);
    constexpr std::size_t kCount = 100000;
    constexpr std::size_t kPiece = 10;
    auto visits = std::make_unique<std::atomic<int>[]>(kCount);
    pool.start(kCount, kPiece, [&](std::size_t begin, std::size_t end) {
      for (std::size_t i = begin; i < end; ++i) visits[i].fetch_add(1);
    });
    pool.waitFor(20);
    pool.abandon();
    // Which pieces ran depends on timing, but none may be cut short: the ten indexes of a piece
    // must share one count, 0 or 1.
    for (std::size_t piece = 0; piece < kCount; piece += kPiece) {
      const int first = visits[piece].load();
      ASSERT_LE(first, 1);
      for (std::size_t i = piece; i < piece + kPiece; ++i) ASSERT_EQ(visits[i].load(), first) << "index " << i;
    }
    // waitFor(20) with pieces of 10 works pieces 0 and 1 on this thread, so index 20, the first of
    // piece 2, stays untouched.
    if (workers == 1) {
      EXPECT_EQ(visits[20].load(), 0) << "nothing runs that nobody waited for";
    }

    std::atomic<std::size_t> done{0};
    pool.start(kCount, kPiece, [&](std::size_t begin, std::size_t end) { done.fetch_add(end - begin); });
    pool.wait();
    EXPECT_EQ(done.load(), kCount);
  }
}

// The thread that waits sleeps whenever the piece it needs is still being worked elsewhere; every
// such sleep must end with that piece, however close the two come. On Windows builds a missed
// wake-up shows here as a run that never ends.
TEST(WorkerPoolTest, TheWaitingThreadWakesForEveryPieceThatEndsWhileItSleeps) {
  // One pool thread works beside the waiting one, so the waiting thread can run out of pieces
  // while the other still holds the last.
  WorkerPool pool(2);
  constexpr std::size_t kPieces = 64;
  for (int round = 0; round < 100; ++round) {
    std::atomic<std::size_t> worked{0};
    pool.start(kPieces, 1, [&](std::size_t, std::size_t) {
      volatile double sum = 0;  // long enough that the waiting thread gets to sleep on the piece
      for (int i = 0; i < 5000; ++i) sum = sum + i;
      worked.fetch_add(1);
    });
    for (std::size_t end = 1; end <= kPieces; ++end) pool.waitFor(end);
    pool.wait();
    ASSERT_EQ(worked.load(), kPieces) << "round " << round;
  }
}

}  // namespace
}  // namespace cascata::rt
