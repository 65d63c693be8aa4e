/*
 * Checks sound that is recorded from one WAV file and played into another, through real files in
 * scratch folders. A test opens WavAudio with an input path, an output path or neither, runs
 * transfers with start, capture or play, and mostly stop, and then looks at the samples captured
 * or parses the written file back. Sound at the file's own rate is compared sample by sample.
 * Converted sound is judged by the level of its tone within one percent, as conversion does not
 * keep the samples themselves.
 */
#include <gtest/gtest.h>

#include "platform/host/audio/tests/wav_bytes.hpp"
#include "platform/host/audio/wav_audio.hpp"
#include "tests/support/disk_limit.hpp"

#include <algorithm>

#include "tests/support/tone_level.hpp"

namespace cascata::host {
namespace {

using dev::AudioDirection;
using test_support::sineSamples;
using test_support::toneLevel;

// ASSERT_TRUE cannot be used in a function that returns a value, so an unreadable file marks the
// test as failed here and the caller goes on with whatever was parsed.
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
  // A second start must not rewind the input: of its 5 samples 3 are gone, so this recording gets
  // the last 2 and then silence.
  audio->start(AudioDirection::Capture, 8000);
  audio->capture(second);
  EXPECT_EQ(first, (std::vector<std::int16_t>{1, 2, 3}));
  EXPECT_EQ(second, (std::vector<std::int16_t>{4, 5, 0, 0}));
}

TEST(WavAudio, AnInputAtAnotherRateIsConvertedToTheCardsAndARateChangeKeepsThePlace) {
  // A second of 1000 Hz, then a second of 1500 Hz, at 16000 samples per second.
  ScratchFolder folder("wav-rate");
  std::vector<std::int16_t> file = sineSamples(1000, 16000, 16000, 8000);
  const std::vector<std::int16_t> second = sineSamples(1500, 16000, 16000, 8000);
  file.insert(file.end(), second.begin(), second.end());
  writeFile(folder.path / "in.wav", wavBytes(16000, 1, 16, samplesAsBytes(file)));
  std::string reason;
  auto audio = WavAudio::open((folder.path / "in.wav").string(), "", reason);
  ASSERT_TRUE(audio) << reason;
  // These 4000 samples at 8000 Hz use up 8000 of the file's 32,000, which leaves the place in the
  // middle of the first tone.
  std::vector<std::int16_t> atHalf(4000);  // half a second at 8000
  audio->start(AudioDirection::Capture, 8000);
  audio->capture(atHalf);
  EXPECT_NEAR(toneLevel(atHalf, 8000, 1000), 8000, 80);
  // 32,000 - 8000 = 24,000 samples are left in the file; the 100 more must come out as silence.
  std::vector<std::int16_t> atFull(24000 + 100);  // the rest of the file at 16000, and beyond
  // The rate changes here without a stop before it.
  audio->start(AudioDirection::Capture, 16000);
  audio->capture(atFull);
  const auto span = std::span<const std::int16_t>(atFull);
  EXPECT_NEAR(toneLevel(span.first(8000), 16000, 1000), 8000, 80) << "the first second's end";
  EXPECT_NEAR(toneLevel(span.subspan(8000, 16000), 16000, 1500), 8000, 80);
  // The exact match also proves the place: after the converted half second, reading goes on at
  // sample 8000 of the file, not one earlier or later.
  EXPECT_EQ(std::vector<std::int16_t>(atFull.begin(), atFull.begin() + 8000),
            std::vector<std::int16_t>(file.begin() + 8000, file.begin() + 16000))
      << "at the file's own rate its samples as they are";
  EXPECT_EQ(std::count(atFull.end() - 100, atFull.end(), 0), 100) << "silence after the end";

  // And the other way round: from the file's rate to another one, carrying on.
  auto again = WavAudio::open((folder.path / "in.wav").string(), "", reason);
  // Half a second at 16,000 Hz, then the remaining one and a half seconds at 8000 Hz.
  std::vector<std::int16_t> start(8000), rest(12000);
  again->start(AudioDirection::Capture, 16000);
  again->capture(start);
  again->start(AudioDirection::Capture, 8000);
  again->capture(rest);
  const auto restSpan = std::span<const std::int16_t>(rest);
  // The first 4000 samples are the half second left of the 1000 Hz tone, and the 8000 after them
  // the whole 1500 Hz tone.
  EXPECT_NEAR(toneLevel(restSpan.first(4000), 8000, 1000), 8000, 80);
  EXPECT_NEAR(toneLevel(restSpan.subspan(4000, 8000), 8000, 1500), 8000, 80);
}

#ifdef CASCATA_TEST_DISK_LIMIT
// A recording that fills the disk is told once and kept as far as it got: whole samples, and a
// header that counts just them.
TEST(WavAudio, ARecordingThatCannotBeWrittenOnSaysSoOnceAndKeepsAWholeFile) {
  ScratchFolder folder("wav-full");
  auto path = folder.path / "out.wav";
  std::string reason;
  auto audio = WavAudio::open("", path.string(), reason);
  ASSERT_TRUE(audio);
  std::vector<std::int16_t> played;
  // The values climb by 7 from -3000 to 10,993, within 16 bits and without a repeat, so a lost or
  // shifted sample would show.
  for (int i = 0; i < 2000; ++i) played.push_back(static_cast<std::int16_t>(i * 7 - 3000));
  ::testing::internal::CaptureStderr();
  {
    // Room for the header and 500.5 samples.
    const test_support::DiskLimit fullDisk(44 + 1001);
    // The first transfer takes the 1000 bytes after the header, which leaves a single byte of
    // room. The second cannot be written, and the third and fourth are there to show that the
    // message does not come again.
    for (int transfer = 0; transfer < 4; ++transfer) {
      audio->start(AudioDirection::Playback, 8000);
      audio->play(std::span(played).subspan(static_cast<std::size_t>(transfer) * 500, 500));
      audio->stop();
    }
    // Closed while the limit still holds, so that finishing the file has to work on a full disk
    // too.
    audio.reset();
  }
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(told, "wav: cannot write CASCATA_AUDIO_OUT \"" + path.string() + "\": File too large; the recording ends there\n");
  // The odd byte that would still have fitted is half a sample and must not stay in the file.
  EXPECT_EQ(std::filesystem::file_size(path), 44u + 1000u);
  EXPECT_EQ(samplesOf(path), std::vector<std::int16_t>(played.begin(), played.begin() + 500));
}
#endif

TEST(WavAudio, PlaybackIsAppendedAndTheFileIsWholeAfterEveryTransfer) {
  ScratchFolder folder("wav-out");
  auto path = folder.path / "out.wav";
  std::string reason;
  auto audio = WavAudio::open("", path.string(), reason);
  ASSERT_TRUE(audio);
  EXPECT_FALSE(std::filesystem::exists(path));  // nothing played, nothing written
  std::vector<std::int16_t> silence(2);
  audio->start(AudioDirection::Capture, 8000);
  audio->capture(silence);
  EXPECT_EQ(silence, (std::vector<std::int16_t>{0, 0}));
  audio->stop();

  // This first playback, at 8000 Hz, sets the rate of the file; the later one at 4000 Hz has to be
  // converted to it.
  audio->start(AudioDirection::Playback, 8000);
  audio->play(std::vector<std::int16_t>{5, -5});
  audio->stop();
  EXPECT_EQ(samplesOf(path), (std::vector<std::int16_t>{5, -5}));
  // At half the file's rate: converted to the file's, the converter's tail written at the end of
  // the transfer.
  const std::vector<std::int16_t> tone = sineSamples(500, 4000, 4000, 8000);
  audio->start(AudioDirection::Playback, 4000);
  // The tone is handed over in two uneven parts, so that the conversion has to carry on across the
  // border between blocks.
  audio->play(std::span(tone).first(1000));
  audio->play(std::span(tone).subspan(1000));
  audio->stop();
  audio.reset();
  const std::vector<std::int16_t> written = samplesOf(path);
  // The 2 samples of the first transfer, then 4000 at 4000 Hz, which is one second and so 8000
  // samples at the file's rate. Without the converter's tail the count would fall short.
  ASSERT_EQ(written.size(), 2u + 8000u);
  EXPECT_EQ(written[0], 5);
  EXPECT_EQ(written[1], -5);
  EXPECT_NEAR(toneLevel(std::span(written).subspan(2), 8000, 500), 8000, 80);
}

TEST(WavAudio, OpeningFailsClearlyWithoutFilesOrWithABadInput) {
  ScratchFolder folder("wav-bad");
  writeFile(folder.path / "text.wav", {'h', 'e', 'l', 'l', 'o'});
  std::string reason;
  EXPECT_FALSE(WavAudio::open("", "", reason));
  EXPECT_EQ(reason, "wav: set CASCATA_AUDIO_IN (line input) and/or CASCATA_AUDIO_OUT (playback)");
  // From here on the reason is searched for its telling part, as the full text may hold more, such
  // as the path.
  EXPECT_FALSE(WavAudio::open((folder.path / "missing.wav").string(), "", reason));
  EXPECT_NE(reason.find("cannot read CASCATA_AUDIO_IN"), std::string::npos);
  EXPECT_FALSE(WavAudio::open((folder.path / "text.wav").string(), "", reason));
  EXPECT_NE(reason.find("not a WAV file"), std::string::npos);
#ifdef __linux__
  // A regular file whose first read fails with EIO, as a failing disk or a device gone does.
  EXPECT_FALSE(WavAudio::open("/proc/self/mem", "", reason));
  // Reading this file from its start asks for address 0 of the process, which is normally not
  // mapped, and Linux answers with EIO. Opening it succeeds, so the failure comes from the read.
  EXPECT_EQ(reason, "wav: cannot read CASCATA_AUDIO_IN \"/proc/self/mem\": Input/output error");
#endif
}

}  // namespace
}  // namespace cascata::host
