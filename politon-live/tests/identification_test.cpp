/*
 * Runs the whole program headless on a virtual clock and looks for the station's ID in the samples
 * it plays. A script types text and transmits with Home, while a recording sound output and a
 * serial cable keep the samples and the line changes with their times. One test places the ID
 * inside the first keying and allows no second copy; the other requires the same samples from
 * default settings as from a run given none.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/host/headless/headless_session.hpp"
#include "politon-live/frame_capture.hpp"
#include "politon-live/live_program.hpp"
#include "politon-live/tests/station_fixture.hpp"
#include "stationid/station_id.hpp"

namespace cascata::live {
namespace {

// Two transmissions a minute apart with CASCATA_ID_CALL set: the first ends with the ID, played
// whole inside its keying, the second, with the last ID a minute old, goes without.
TEST(Identification, TheFirstTransmissionEndsWithTheIdAndOneAMinuteLaterDoesNot) {
  for (host::IdMode mode : {host::IdMode::Cw, host::IdMode::Both}) {
    SCOPED_TRACE(static_cast<int>(mode));
    host::HeadlessSession session("wait 300\ntype HI\nkey Home\nwait 60000\nkey Home\nwait 30000\nkey Esc\n",
                                  "politon-live", testing::stationDevices());
    testing::TimedAudio line(session.runtime().clock());
    testing::PttCable cable(session.runtime().clock());
    // When each block was played, to tell when the ID was.
    std::vector<std::pair<std::size_t, std::int64_t>> playedBy;
    line.afterPlay = [&] { playedBy.emplace_back(line.played.size(), session.runtime().clock().nowUs()); };
    session.pc().devices.attachAudio(&line);
    session.pc().devices.attachSerial(1, &cable);
    // The last value is ten minutes in microseconds; the second Home comes about one minute after
    // the first, well inside it.
    const host::IdentificationSettings settings{"PY2XYZ", mode, 10 * 60'000'000LL};
    ASSERT_EQ(session.run([&](Pc& pc) { runPolitonLiveWithId(pc, settings); }), 0);
    // Both devices are locals destroyed before the session, so it has to let go of them first.
    session.pc().devices.attachAudio(nullptr);
    session.pc().devices.attachSerial(1, nullptr);

    // Built again from the same call sign and mode at the program's rate, so that it can be
    // matched sample for sample.
    const std::vector<std::int16_t> id = stationid::idSound({"PY2XYZ", mode, {}}, kRateHz);
    const auto found = std::search(line.played.begin(), line.played.end(), id.begin(), id.end());
    ASSERT_NE(found, line.played.end()) << "no ID sent";
    EXPECT_EQ(std::search(found + 1, line.played.end(), id.begin(), id.end()), line.played.end()) << "sent twice";
    // Two keyings, the ID inside the first.
    ASSERT_EQ(cable.changes.size(), 4u);
    // The number of samples played once the ID is complete; the first block to reach it gives the
    // time the ID ended.
    const std::size_t idEnd = static_cast<std::size_t>(found - line.played.begin()) + id.size();
    const auto idPlayed = std::find_if(playedBy.begin(), playedBy.end(), [&](const auto& block) { return block.first >= idEnd; });
    ASSERT_NE(idPlayed, playedBy.end());
    EXPECT_GT(idPlayed->second, cable.changes[0].atUs);
    // Equality is allowed, as the lines may drop at the same virtual moment the last block is
    // recorded.
    EXPECT_LE(idPlayed->second, cable.changes[1].atUs);
    EXPECT_LT(cable.changes[1].atUs, cable.changes[2].atUs);
  }
}

TEST(Identification, WithoutACallSignTheTransmissionIsUnchanged) {
  std::vector<std::vector<std::int16_t>> sounds;
  for (bool withSettings : {false, true}) {
    host::HeadlessSession session("wait 300\ntype HI\nkey Home\nwait 20000\nkey Esc\n", "politon-live",
                                  testing::stationDevices());
    testing::TimedAudio line(session.runtime().clock());
    session.pc().devices.attachAudio(&line);
    const host::IdentificationSettings none;
    ASSERT_EQ(withSettings ? session.run([&](Pc& pc) { runPolitonLiveWithId(pc, none); }) : session.run(runPolitonLive), 0);
    session.pc().devices.attachAudio(nullptr);
    sounds.push_back(line.played);
  }
  EXPECT_EQ(sounds[0], sounds[1]);
}

}  // namespace
}  // namespace cascata::live
