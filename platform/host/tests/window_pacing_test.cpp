/*
 * Drives a PresentPacer with made-up microsecond times, so no test sleeps or needs a window.
 * presented() records when a frame went out, how long drawing took and what it showed; due() is
 * then asked about a later time and look. Several questions follow one presented(), so the tests
 * count on due() changing nothing.
 */
#include "platform/host/window/window_pacing.hpp"

#include <gtest/gtest.h>

namespace cascata::host {
namespace {

constexpr std::int64_t kInterval = PresentPacer::kMinimumIntervalUs;

TEST(WindowPacing, FirstFrameIsPresentedAtOnce) {
  PresentPacer pacer;
  EXPECT_TRUE(pacer.due(0, {1, std::nullopt}));
}

TEST(WindowPacing, PresentsOnlyWhatChangedAndAtMostSixtyTimesASecond) {
  PresentPacer pacer;
  pacer.presented(1000, 500, {5, std::nullopt});
  // Ten intervals have passed, so only the unchanged look can hold the frame back.
  EXPECT_FALSE(pacer.due(1000 + 10 * kInterval, {5, std::nullopt})) << "nothing changed";
  EXPECT_FALSE(pacer.due(1000 + kInterval - 1, {6, std::nullopt})) << "changed, but too soon";
  EXPECT_TRUE(pacer.due(1000 + kInterval, {6, std::nullopt}));
  EXPECT_TRUE(pacer.due(1000 + kInterval, {5, PointerPosition{3, 4}})) << "the pointer appeared";

  pacer.presented(1000 + kInterval, 500, {5, PointerPosition{3, 4}});
  std::int64_t later = 1000 + 3 * kInterval;
  EXPECT_FALSE(pacer.due(later, {5, PointerPosition{3, 4}}));
  EXPECT_TRUE(pacer.due(later, {5, PointerPosition{3, 5}})) << "the pointer moved";
  EXPECT_TRUE(pacer.due(later, {5, std::nullopt})) << "the pointer was hidden";
}

TEST(WindowPacing, UncoveredWindowIsDrawnAgainWithinTheSameLimit) {
  PresentPacer pacer;
  pacer.presented(0, 500, {5, std::nullopt});
  // The look stays the same in this test, so only invalidate() can make a frame due; the next
  // presented() uses it up.
  pacer.invalidate();
  EXPECT_FALSE(pacer.due(kInterval / 2, {5, std::nullopt}));
  EXPECT_TRUE(pacer.due(kInterval, {5, std::nullopt}));
  pacer.presented(kInterval, 500, {5, std::nullopt});
  EXPECT_FALSE(pacer.due(5 * kInterval, {5, std::nullopt}));
}

TEST(WindowPacing, DisplaySlowToDrawGetsFewerPresentsSoDrawingTakesAFifthOfTheTime) {
  PresentPacer pacer;
  // A fifth of the time means one frame per 5 * 10'000 = 50'000 us, hence the two checks on either
  // side of it.
  pacer.presented(0, 10'000, {5, std::nullopt});
  EXPECT_FALSE(pacer.due(49'999, {6, std::nullopt}));
  EXPECT_TRUE(pacer.due(50'000, {6, std::nullopt}));
  // Once drawing is quick again, so is the pace.
  pacer.presented(50'000, 1'000, {6, std::nullopt});
  EXPECT_TRUE(pacer.due(50'000 + kInterval, {7, std::nullopt}));
}

}  // namespace
}  // namespace cascata::host
