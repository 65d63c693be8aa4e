/*
 * Checks that the virtual clock runs callbacks at their own due times as it advances, and that a
 * Runtime built on it passes a delay without real waiting. Callbacks note what ran, so order and
 * times are compared afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/runtime/clock.hpp"
#include "platform/runtime/runtime.hpp"

namespace cascata::rt {
namespace {

TEST(VirtualClock, RunsDueEventsInTimeOrderIncludingOnesScheduledOnTheWay) {
  VirtualClock clock;
  std::vector<std::pair<int, std::int64_t>> ran;
  clock.schedule(3000, [&] { ran.emplace_back(3, clock.nowUs()); });
  clock.schedule(1000, [&] {
    ran.emplace_back(1, clock.nowUs());
    // Due inside the advance already under way, so it must run before the event at 3000, which was
    // scheduled earlier.
    clock.schedule(2000, [&] { ran.emplace_back(2, clock.nowUs()); });
  });
  auto cancelled = clock.schedule(2500, [&] { ran.emplace_back(99, clock.nowUs()); });
  clock.cancel(cancelled);
  clock.schedule(9000, [&] { ran.emplace_back(9, clock.nowUs()); });

  clock.advanceTo(5000);

  std::vector<std::pair<int, std::int64_t>> expected = {{1, 1000}, {2, 2000}, {3, 3000}};
  EXPECT_EQ(ran, expected);
  EXPECT_EQ(clock.nowUs(), 5000);
  EXPECT_EQ(clock.nextEventUs(), 9000);
}

TEST(VirtualClock, AWatchHappensWhenTimePassesItButIsNeverTheNextEventToMoveOnTo) {
  VirtualClock clock;
  std::vector<int> ran;
  clock.scheduleWatch(60'000'000, [&] { ran.push_back(1); });
  EXPECT_EQ(clock.nextEventUs(), std::nullopt);
  clock.schedule(2000, [&] { ran.push_back(2); });
  EXPECT_EQ(clock.nextEventUs(), 2000);
  // One jump crosses both times: the watch at 60 s still runs, but after the event at 2 ms, though
  // it was scheduled first.
  clock.advanceTo(70'000'000);
  EXPECT_EQ(ran, (std::vector<int>{2, 1}));
}

TEST(VirtualClock, ADelayOfOneAndAHalfSecondsPassesWithoutWaitingOnTheWall) {
  Runtime runtime("test", std::make_unique<VirtualClock>());
  auto wallStart = std::chrono::steady_clock::now();
  runtime.delayMs(1500);
  auto wallUs = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - wallStart);
  EXPECT_EQ(runtime.clock().nowUs(), 1'500'000);
  // Not a speed figure: only proof that the delay did not sleep its length.
  EXPECT_LT(wallUs.count(), 1'500'000);
}

TEST(VirtualClock, TimeOfDayRepeatsFromRunToRun) {
  VirtualClock first, second;
  first.sleepUs(250'000);
  second.sleepUs(250'000);
  EXPECT_EQ(first.timeOfDayCs(), second.timeOfDayCs());
  // An hour is 360000 hundredths, so the clock's day starts at noon, and 250'000 us adds 25.
  EXPECT_EQ(first.timeOfDayCs(), 12 * 360000 + 25);
}

}  // namespace
}  // namespace cascata::rt
