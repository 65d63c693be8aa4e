/*
 * Compares idSound with sounds made directly by morseSound and waterfallSound, and steps
 * IdSchedule through times in microseconds.
 */
#include <gtest/gtest.h>

#include "stationid/morse.hpp"
#include "stationid/station_id.hpp"
#include "stationid/waterfall_call.hpp"

namespace cascata::stationid {
namespace {

TEST(StationId, ModesPutTheWaterfallFirstAndTheCwLast) {
  const std::vector<std::int16_t> cw = morseSound("PY2XYZ", {}, 8000);
  const std::vector<std::int16_t> waterfall = waterfallSound("PY2XYZ", 8000);
  std::vector<std::int16_t> both = waterfall;
  both.insert(both.end(), cw.begin(), cw.end());
  EXPECT_EQ(idSound({"PY2XYZ", IdMode::Cw, {}}, 8000), cw);
  EXPECT_EQ(idSound({"PY2XYZ", IdMode::Waterfall, {}}, 8000), waterfall);
  EXPECT_EQ(idSound({"PY2XYZ", IdMode::Both, {}}, 8000), both);
}

TEST(StationId, ScheduleSendsWithTheFirstTransmissionThenOncePerInterval) {
  IdSchedule schedule(600'000'000);
  EXPECT_TRUE(schedule.due(5'000'000));
  schedule.sent(5'000'000);
  EXPECT_FALSE(schedule.due(65'000'000));
  // With the ID sent at 5 s and an interval of 600 s, 605 s is exactly one interval later. That is
  // not yet due, because the age must exceed the interval; one microsecond more is.
  EXPECT_FALSE(schedule.due(605'000'000));
  EXPECT_TRUE(schedule.due(605'000'001));
}

}  // namespace
}  // namespace cascata::stationid
