/*
 * Checks how a list of names becomes a backend: the order of the tries, the reasons gathered, the
 * default for each clock and names in another case. Failures are provoked with wav without paths
 * or an unknown name, and the device test uses SDL's disk driver, so no test needs a sound card.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/host/audio/audio_backend.hpp"
#include "platform/host/audio/tests/wav_bytes.hpp"
#include "tests/support/scoped_environment.hpp"

namespace cascata::host {
namespace {

// The paths stay empty, which is what makes wav fail on purpose below.
AudioSettings settingsFor(const std::string& list) {
  AudioSettings settings;
  settings.backends = list;
  settings.wallClock = false;
  return settings;
}

TEST(AudioSelect, TheListIsTriedInOrderAndTheFirstThatOpensIsTaken) {
  std::string reasons;
  auto backend = createAudioBackend(settingsFor("wav,null"), reasons);  // wav without files fails
  ASSERT_TRUE(backend);
  EXPECT_EQ(backend->name(), "null");
  // The reasons stay filled after a success, so a caller can still see what was passed over.
  EXPECT_NE(reasons.find("wav: set CASCATA_AUDIO_IN"), std::string::npos);
}

TEST(AudioSelect, AListWhereNothingOpensGivesNoBackendAndEveryReason) {
  std::string reasons;
  EXPECT_FALSE(createAudioBackend(settingsFor("speaker,wav"), reasons));
  // The unknown name does not end the search, and the reasons keep the order of the list.
  EXPECT_EQ(reasons,
            "CASCATA_AUDIO: unknown audio backend \"speaker\" (known: device, wav, null); "
            "wav: set CASCATA_AUDIO_IN (line input) and/or CASCATA_AUDIO_OUT (playback)");
}

TEST(AudioSelect, WithoutAListOfItsOwnARunOnTheVirtualClockTakesNull) {
  AudioSettings settings;
  // On the wall clock the list stays empty here; the table supplies the defaults later.
  EXPECT_EQ(audioSettingsForClock(settings, true).backends, "");
  EXPECT_TRUE(audioSettingsForClock(settings, true).wallClock);
  EXPECT_EQ(audioSettingsForClock(settings, false).backends, "null");  // headless runs never reach a speaker
  EXPECT_FALSE(audioSettingsForClock(settings, false).wallClock);
  // A list that was given wins over the clock's default.
  settings.backends = "wav";
  EXPECT_EQ(audioSettingsForClock(settings, false).backends, "wav");
}

TEST(AudioSelect, NamesAreTakenInAnyCase) {
  std::string reasons;
  auto backend = createAudioBackend(settingsFor("NULL"), reasons);
  ASSERT_TRUE(backend) << reasons;
  EXPECT_EQ(backend->name(), "null");
}

TEST(AudioSelect, TheDeviceOpensOnSdlsDiskDriverWhenAskedFor) {
  ScratchFolder folder("select-disk");
  // Set before the backend is created, because SDL reads these variables when it starts audio and
  // opens the device.
  test_support::setEnvironment("SDL_AUDIODRIVER", "disk");
  test_support::setEnvironment("SDL_DISKAUDIOFILE", (folder.path / "out.raw").string().c_str());
  std::string reasons;
  auto backend = createAudioBackend(settingsFor("device"), reasons);
  ASSERT_TRUE(backend) << reasons;
  EXPECT_EQ(backend->name(), "device");
  // Closes the device while the variables and the folder object still exist.
  backend.reset();
  test_support::unsetEnvironment("SDL_AUDIODRIVER");
  test_support::unsetEnvironment("SDL_DISKAUDIOFILE");
}

}  // namespace
}  // namespace cascata::host
