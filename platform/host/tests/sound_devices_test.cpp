/*
 * Checks how a playback or capture device is picked by a part of its name. deviceNamed is first
 * tried on a fixed list, then the whole way is taken, from the variables through readStationConfig
 * to the devices that SDL reports. Either one device fits and its full name is the result, or the
 * result is a problem that lists the devices there are. SDL's disk and dummy drivers make the
 * second part independent of the sound hardware.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/host/audio/sound_devices.hpp"
#include "platform/host/station_config.hpp"
#include "tests/support/scoped_environment.hpp"

namespace cascata::host {
namespace {

TEST(SoundDevices, ANameIsChosenByAnyPartOfItInAnyCase) {
  const std::vector<std::string> names = {"Built-in Audio Analog Stereo", "USB Audio CODEC Analog Stereo",
                                          "HDMI / DisplayPort"};
  struct Case {
    const char* text;
    const char* chosen;  // empty: a problem
    const char* problem;
  };
  // A part has to fit exactly one device. usb fits one; analog fits devices 0 and 1 and is
  // refused, not settled by taking the first. The message then lists the devices with their
  // numbers.
  for (const Case& c : {Case{"usb", "USB Audio CODEC Analog Stereo", ""}, Case{"hdmi /", "HDMI / DisplayPort", ""},
                        Case{"BUILT-IN", "Built-in Audio Analog Stereo", ""},
                        Case{"analog", "",
                             "matches 2 playback devices (devices: 0 \"Built-in Audio Analog Stereo\", 1 \"USB Audio "
                             "CODEC Analog Stereo\", 2 \"HDMI / DisplayPort\")"},
                        Case{"bluetooth", "",
                             "matches no playback device (devices: 0 \"Built-in Audio Analog Stereo\", 1 \"USB Audio "
                             "CODEC Analog Stereo\", 2 \"HDMI / DisplayPort\")"}}) {
    // Fresh for each case, because a successful choice is expected to leave it empty.
    std::string problem;
    EXPECT_EQ(deviceNamed(names, c.text, false, problem), c.chosen) << c.text;
    EXPECT_EQ(problem, c.problem) << c.text;
  }
  std::string problem;
  // The flag is true for capture and changes the wording. With no devices at all the message says
  // so in place of a list.
  EXPECT_EQ(deviceNamed({}, "usb", true, problem), "");
  EXPECT_EQ(problem, "matches no capture device (there is none)");
}

// Reads a station configuration from the given variables alone; any other variable reads as empty.
CheckedStationConfig configFor(std::map<std::string, std::string> values) {
  return readStationConfig([values = std::move(values)](const char* name) {
    auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
  });
}

// SDL's disk and dummy drivers each offer one playback and one capture device of their own name.
TEST(SoundDevices, TheVariablesChooseAmongTheDevicesOfSdlsDriver) {
  for (const char* driver : {"disk", "dummy"}) {
    SCOPED_TRACE(driver);
    test_support::ScopedEnvironment environment;
    // Set before the devices are listed, because SDL looks at this variable when it starts its
    // audio.
    environment.set("SDL_AUDIODRIVER", driver);
    SoundDevices devices;
    std::string reason;
    ASSERT_TRUE(listSoundDevices(devices, reason)) << reason;
    // ASSERT and not EXPECT, since the checks below use element 0 of both lists.
    ASSERT_EQ(devices.playback.size(), 1u);
    ASSERT_EQ(devices.capture.size(), 1u);

    const CheckedStationConfig chosen =
        configFor({{"CASCATA_AUDIO_DEVICE", "OUTPUT"}, {"CASCATA_AUDIO_INPUT_DEVICE", "capture"}});
    EXPECT_TRUE(chosen.problems.empty());
    // The configuration holds the full device name, not the part given in the variable.
    EXPECT_EQ(chosen.config.audio.playbackDevice, devices.playback[0]);
    EXPECT_EQ(chosen.config.audio.captureDevice, devices.capture[0]);

    const CheckedStationConfig missing =
        configFor({{"CASCATA_AUDIO_DEVICE", "USB CODEC"}, {"CASCATA_AUDIO_INPUT_DEVICE", "USB CODEC"}});
    // Both variables are wrong, and both are reported in one reading, playback first.
    ASSERT_EQ(missing.problems.size(), 2u);
    EXPECT_EQ(missing.problems[0], "CASCATA_AUDIO_DEVICE: \"USB CODEC\" matches no playback device (devices: 0 \"" +
                                       devices.playback[0] + "\")");
    // Only the beginning is compared; rfind from position 0 gives 0 when the line starts with this
    // text.
    EXPECT_EQ(missing.problems[1].rfind("CASCATA_AUDIO_INPUT_DEVICE: \"USB CODEC\" matches no capture device", 0), 0u);

    // Where the sound goes to a file, no device is looked for.
    EXPECT_TRUE(configFor({{"CASCATA_AUDIO", "wav"}, {"CASCATA_AUDIO_DEVICE", "USB CODEC"}}).problems.empty());
  }
}

}  // namespace
}  // namespace cascata::host
