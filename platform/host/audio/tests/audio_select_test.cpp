#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/host/audio/audio_backend.hpp"
#include "platform/host/audio/tests/wav_bytes.hpp"

namespace cascata::host {
namespace {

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
  EXPECT_NE(reasons.find("wav: set CASCATA_AUDIO_IN"), std::string::npos);
}

TEST(AudioSelect, AListWhereNothingOpensGivesNoBackendAndEveryReason) {
  std::string reasons;
  EXPECT_FALSE(createAudioBackend(settingsFor("speaker,wav"), reasons));
  EXPECT_EQ(reasons,
            "CASCATA_AUDIO: unknown audio backend \"speaker\" (known: device, wav, null); "
            "wav: set CASCATA_AUDIO_IN (line input) and/or CASCATA_AUDIO_OUT (playback)");
}

TEST(AudioSelect, SettingsComeFromTheEnvironment) {
  ::setenv("CASCATA_AUDIO", "wav", 1);
  ::setenv("CASCATA_AUDIO_IN", "in.wav", 1);
  ::setenv("CASCATA_AUDIO_OUT", "out.wav", 1);
  AudioSettings settings = audioSettingsFromEnvironment(true);
  ::unsetenv("CASCATA_AUDIO");
  ::unsetenv("CASCATA_AUDIO_IN");
  ::unsetenv("CASCATA_AUDIO_OUT");
  EXPECT_EQ(settings.backends, "wav");
  EXPECT_EQ(settings.inputPath, "in.wav");
  EXPECT_EQ(settings.outputPath, "out.wav");
  EXPECT_TRUE(settings.wallClock);
  EXPECT_EQ(audioSettingsFromEnvironment(true).backends, "");
  EXPECT_EQ(audioSettingsFromEnvironment(false).backends, "null");  // headless runs never reach a speaker
}

TEST(AudioSelect, TheDeviceOpensOnSdlsDiskDriverWhenAskedFor) {
  ScratchFolder folder("select-disk");
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", (folder.path / "out.raw").c_str(), 1);
  std::string reasons;
  auto backend = createAudioBackend(settingsFor("device"), reasons);
  ASSERT_TRUE(backend) << reasons;
  EXPECT_EQ(backend->name(), "device");
  backend.reset();
  ::unsetenv("SDL_AUDIODRIVER");
  ::unsetenv("SDL_DISKAUDIOFILE");
}

}  // namespace
}  // namespace cascata::host
