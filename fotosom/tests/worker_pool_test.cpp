/*
 * Checks that the pool hands every index of a range to the work exactly once, by counting visits
 * per index across pool sizes, range lengths and piece sizes.
 */
#include "fotosom/worker_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace cascata::fotosom {
namespace {

TEST(WorkerPoolTest, EveryIndexIsWorkedOnceWhateverThePoolAndPieceSizes) {
  for (unsigned workers : {1u, 2u, 7u}) {
    WorkerPool pool(workers);
    EXPECT_EQ(pool.size(), workers);
    pool.wait();  // nothing started yet
    for (std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{255}, std::size_t{1000}}) {
      for (std::size_t piece : {std::size_t{1}, std::size_t{64}, std::size_t{5000}}) {
        auto visits = std::make_unique<std::atomic<int>[]>(count + 1);
        // The work holds visits by reference, so wait() must return before the array goes out of
        // scope. 255 by 64 gives pieces of 64, 64, 64 and 63; 5000 exceeds every count, so at most
        // one piece is worked.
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

}  // namespace
}  // namespace cascata::fotosom
