/*
 * Feeds readIdentification made-up environments and checks the settings it returns and the
 * problems it reports. Good values come back with an empty problem list; a bad one adds a line
 * that starts with the variable and its quoted value.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/host/identification_settings.hpp"

namespace cascata::host {
namespace {

// A name that is not in the map reads as an empty string, and the process's real environment is
// not touched.
Environment environmentOf(std::map<std::string, std::string> values) {
  return [values = std::move(values)](const char* name) {
    const auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
  };
}

TEST(IdentificationSettings, FromTheEnvironment) {
  std::vector<std::string> problems;
  EXPECT_TRUE(readIdentification(environmentOf({}), problems).call.empty());
  EXPECT_TRUE(problems.empty());

  const IdentificationSettings given = readIdentification(
      environmentOf({{"CASCATA_ID_CALL", "py2xyz/p"}, {"CASCATA_ID_MODE", "Both"}, {"CASCATA_ID_EVERY", "15"}}), problems);
  ASSERT_TRUE(problems.empty());
  EXPECT_EQ(given.call, "py2xyz/p");
  EXPECT_EQ(given.mode, IdMode::Both);
  EXPECT_EQ(given.everyUs, 15 * 60'000'000LL);
  // Without CASCATA_ID_EVERY the interval is ten minutes, held in microseconds.
  EXPECT_EQ(readIdentification(environmentOf({{"CASCATA_ID_CALL", "K1A"}}), problems).everyUs, 10 * 60'000'000LL);

  struct Bad {
    const char* variable;
    const char* value;
  };
  for (const Bad& bad : {Bad{"CASCATA_ID_CALL", "PY2 XYZ"}, Bad{"CASCATA_ID_CALL", "ABCDEFGHIJK"},
                         Bad{"CASCATA_ID_MODE", "ssb"}, Bad{"CASCATA_ID_EVERY", "0"}, Bad{"CASCATA_ID_EVERY", "5m"},
                         Bad{"CASCATA_ID_EVERY", "-3"}}) {
    std::map<std::string, std::string> values = {{"CASCATA_ID_CALL", "K1A"}};
    // Replaces the good call when the call itself is under test, and otherwise stands beside it,
    // so that one problem is expected.
    values[bad.variable] = bad.value;
    std::vector<std::string> told;
    readIdentification(environmentOf(std::move(values)), told);
    ASSERT_EQ(told.size(), 1u) << bad.variable << "=" << bad.value;
    // Searching backwards from position 0 can match only at the start, so this tests how the line
    // begins.
    EXPECT_EQ(told[0].rfind(std::string(bad.variable) + ": \"" + bad.value + "\"", 0), 0u) << told[0];
  }
}

}  // namespace
}  // namespace cascata::host
