#include <gtest/gtest.h>

#include <map>

#include "stationid/morse.hpp"
#include "stationid/station_id.hpp"
#include "stationid/waterfall_call.hpp"

namespace cascata::stationid {
namespace {

host::Environment environmentOf(std::map<std::string, std::string> values) {
  return [values = std::move(values)](const char* name) {
    const auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
  };
}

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
  EXPECT_FALSE(schedule.due(605'000'000));
  EXPECT_TRUE(schedule.due(605'000'001));
}

TEST(StationId, SettingsFromTheEnvironment) {
  const CheckedIdSettings none = readIdSettings(environmentOf({}));
  EXPECT_FALSE(none.settings.id);
  EXPECT_TRUE(none.problems.empty());

  const CheckedIdSettings given = readIdSettings(
      environmentOf({{"CASCATA_ID_CALL", "py2xyz/p"}, {"CASCATA_ID_MODE", "Both"}, {"CASCATA_ID_EVERY", "15"}}));
  ASSERT_TRUE(given.problems.empty());
  ASSERT_TRUE(given.settings.id);
  EXPECT_EQ(given.settings.id->call, "py2xyz/p");
  EXPECT_EQ(given.settings.id->mode, IdMode::Both);
  EXPECT_EQ(given.settings.everyUs, 15 * 60'000'000LL);
  EXPECT_EQ(readIdSettings(environmentOf({{"CASCATA_ID_CALL", "K1A"}})).settings.everyUs, 10 * 60'000'000LL);

  struct Bad {
    const char* variable;
    const char* value;
  };
  for (const Bad& bad : {Bad{"CASCATA_ID_CALL", "PY2 XYZ"}, Bad{"CASCATA_ID_CALL", "ABCDEFGHIJK"},
                         Bad{"CASCATA_ID_MODE", "ssb"}, Bad{"CASCATA_ID_EVERY", "0"}, Bad{"CASCATA_ID_EVERY", "5m"},
                         Bad{"CASCATA_ID_EVERY", "-3"}}) {
    std::map<std::string, std::string> values = {{"CASCATA_ID_CALL", "K1A"}};
    values[bad.variable] = bad.value;
    const CheckedIdSettings checked = readIdSettings(environmentOf(std::move(values)));
    ASSERT_EQ(checked.problems.size(), 1u) << bad.variable << "=" << bad.value;
    EXPECT_EQ(checked.problems[0].rfind(std::string(bad.variable) + ": \"" + bad.value + "\"", 0), 0u)
        << checked.problems[0];
  }
}

}  // namespace
}  // namespace cascata::stationid
