/*
 * Checks WavAudio against real files in a scratch folder. Input files are built with wavBytes and
 * reached through open, start and capture; what was played is read back with parseWav, so the
 * playback test relies on the parser too. The tests compare exact samples, which pins down how the
 * position in the input and the held playback samples behave across transfers and rate changes.
 */
#include <gtest/gtest.h>

#include "platform/host/audio/tests/wav_bytes.hpp"
#include "platform/host/audio/wav_audio.hpp"

namespace cascata::host {
namespace {

using dev::AudioDirection;

// A helper that returns a value cannot use ASSERT_TRUE, so a failed parse is recorded with its
// reason and the samples come back empty.
std::vector<std::int16_t> samplesOf(const std::filesystem::path& path) {
  WavSound sound;
  std::string reason;
  EXPECT_TRUE(parseWav(readFile(path), sound, reason)) << reason;
  return sound.samples;
}

TEST(WavAudio, RecordingReadsTheInputOnwardsAcrossTransfersAndIsSilentAfterItsEnd) {
  ScratchFolder folder("wav-in");
  writeFile(folder.path / "in.wav", wavBytes(8000, 1, 16, samplesAsBytes({1, 2, 3, 4, 5})));
  std::string reason;
  auto audio = WavAudio::open((folder.path / "in.wav").string(), "", reason);
  ASSERT_TRUE(audio) << reason;
  std::vector<std::int16_t> first(3), second(4);
  audio->start(AudioDirection::Capture, 8000);
  audio->capture(first);
  audio->stop();
  // Starting again at the same rate leaves the delivered count at 3, so the second recording
  // begins with the fourth sample.
  audio->start(AudioDirection::Capture, 8000);
  audio->capture(second);
  EXPECT_EQ(first, (std::vector<std::int16_t>{1, 2, 3}));
  EXPECT_EQ(second, (std::vector<std::int16_t>{4, 5, 0, 0}));
}

TEST(WavAudio, AnInputAtAnotherRateIsResampledToTheCards) {
  ScratchFolder folder("wav-rate");
  writeFile(folder.path / "in.wav", wavBytes(16000, 1, 16, samplesAsBytes({0, 10, 20, 30, 40, 50, 60, 70})));
  std::string reason;
  auto audio = WavAudio::open((folder.path / "in.wav").string(), "", reason);
  ASSERT_TRUE(audio);
  std::vector<std::int16_t> samples(3);
  audio->start(AudioDirection::Capture, 8000);
  audio->capture(samples);
  // Two input samples pass for one delivered, so the positions read are 0, 2 and 4.
  EXPECT_EQ(samples, (std::vector<std::int16_t>{0, 20, 40}));
  // Three samples delivered at 8000 used 3 * 16000 / 8000 = 6 input samples, so reading resumes at
  // index 6 and runs out after two.
  audio->start(AudioDirection::Capture, 16000);  // carries on where it was
  audio->capture(samples);
  EXPECT_EQ(samples, (std::vector<std::int16_t>{60, 70, 0}));
}

TEST(WavAudio, PlaybackIsAppendedAndTheFileIsWholeAfterEveryTransfer) {
  ScratchFolder folder("wav-out");
  auto path = folder.path / "out.wav";
  std::string reason;
  auto audio = WavAudio::open("", path.string(), reason);
  ASSERT_TRUE(audio);
  EXPECT_FALSE(std::filesystem::exists(path));  // nothing played, nothing written
  std::vector<std::int16_t> silence(2);
  // Without an input file a recording is still filled, with zeros, and it must not create the
  // output file.
  audio->start(AudioDirection::Capture, 8000);
  audio->capture(silence);
  EXPECT_EQ(silence, (std::vector<std::int16_t>{0, 0}));
  audio->stop();

  audio->start(AudioDirection::Playback, 8000);
  audio->play(std::vector<std::int16_t>{5, -5});
  audio->stop();
  EXPECT_EQ(samplesOf(path), (std::vector<std::int16_t>{5, -5}));
  audio->start(AudioDirection::Playback, 4000);  // at half the file's rate: each sample twice
  audio->play(std::vector<std::int16_t>{7, 8});
  audio->stop();
  // Destroying the object closes the file and rewrites its header once more; the count must still
  // cover both playbacks.
  audio.reset();
  EXPECT_EQ(samplesOf(path), (std::vector<std::int16_t>{5, -5, 7, 7, 8, 8}));
}

TEST(WavAudio, OpeningFailsClearlyWithoutFilesOrWithABadInput) {
  ScratchFolder folder("wav-bad");
  writeFile(folder.path / "text.wav", {'h', 'e', 'l', 'l', 'o'});
  std::string reason;
  EXPECT_FALSE(WavAudio::open("", "", reason));
  EXPECT_EQ(reason, "wav: set CASCATA_AUDIO_IN (line input) and/or CASCATA_AUDIO_OUT (playback)");
  EXPECT_FALSE(WavAudio::open((folder.path / "missing.wav").string(), "", reason));
  // Only a part of the message is compared, since the rest holds the scratch path and the system's
  // error text.
  EXPECT_NE(reason.find("cannot read CASCATA_AUDIO_IN"), std::string::npos);
  EXPECT_FALSE(WavAudio::open((folder.path / "text.wav").string(), "", reason));
  EXPECT_NE(reason.find("not a WAV file"), std::string::npos);
}

}  // namespace
}  // namespace cascata::host
