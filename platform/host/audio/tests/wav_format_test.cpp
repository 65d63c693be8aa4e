/*
 * Tests parseWav on WAV bytes made in memory, and wavHeader by parsing what it writes. The
 * accepted cases cover skipping a foreign chunk, the conversion to 16-bit mono and a truncated
 * body; the refused ones compare the exact reason text, so rewording a message in the parser means
 * changing it here as well.
 */
#include <gtest/gtest.h>

#include "platform/host/audio/tests/wav_bytes.hpp"
#include "platform/host/audio/wav_format.hpp"

namespace cascata::host {
namespace {

TEST(WavFormat, ReadsMonoSixteenBitPastOtherChunks) {
  WavSound sound;
  std::string reason;
  // The extra chunk has an odd size, so the data is found only if the padding byte is skipped too.
  // The samples include both ends of the 16-bit range.
  ASSERT_TRUE(parseWav(wavBytes(8000, 1, 16, samplesAsBytes({0, 1000, -1000, 32767, -32768}), true), sound, reason));
  EXPECT_EQ(sound.rateHz, 8000);
  EXPECT_EQ(sound.samples, (std::vector<std::int16_t>{0, 1000, -1000, 32767, -32768}));
}

TEST(WavFormat, StereoIsAveragedAndEightBitIsCentredAndWidened) {
  WavSound stereo, eightBit;
  std::string reason;
  ASSERT_TRUE(parseWav(wavBytes(11025, 2, 16, samplesAsBytes({100, 300, -5, -6})), stereo, reason));
  // The mean of -5 and -6 is -5.5, which integer division cuts towards zero to -5.
  EXPECT_EQ(stereo.samples, (std::vector<std::int16_t>{200, -5}));
  ASSERT_TRUE(parseWav(wavBytes(11025, 1, 8, {0, 128, 255}), eightBit, reason));
  // Eight-bit samples are unsigned around 128: (0 - 128) * 256 = -32768 and (255 - 128) * 256 =
  // 32512.
  EXPECT_EQ(eightBit.samples, (std::vector<std::int16_t>{-32768, 0, 32512}));
}

TEST(WavFormat, ADataChunkCutShortIsReadAsFarAsItGoes) {
  auto bytes = wavBytes(8000, 1, 16, samplesAsBytes({1, 2, 3}));
  // The header still promises 6 bytes but 3 remain: one whole sample and an odd byte, which is
  // dropped.
  bytes.resize(bytes.size() - 3);  // one and a half samples missing
  WavSound sound;
  std::string reason;
  ASSERT_TRUE(parseWav(bytes, sound, reason));
  EXPECT_EQ(sound.samples, (std::vector<std::int16_t>{1}));
}

TEST(WavFormat, WhatItCannotReadIsRefusedWithAReason) {
  auto floatFile = wavBytes(8000, 1, 16, {});
  // The format code follows the 12-byte RIFF header and the 8-byte head of the format chunk, so
  // its low byte is at 20.
  floatFile[20] = 3;  // IEEE float
  auto noData = wavBytes(8000, 1, 16, {});
  // With no samples the file ends in the bare 8-byte head of the data chunk; cutting it off leaves
  // only the format.
  noData.resize(noData.size() - 8);
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::string reason;
  };
  for (const Case& c : {Case{{'R', 'I', 'F', 'F'}, "not a WAV file"},
                        Case{floatFile, "only PCM WAV files can be read"},
                        Case{wavBytes(8000, 3, 16, {}), "WAV files must be 8 or 16-bit, mono or stereo, 1000 to 192000 samples per second"},
                        Case{wavBytes(8000, 1, 24, {}), "WAV files must be 8 or 16-bit, mono or stereo, 1000 to 192000 samples per second"},
                        Case{noData, "the WAV file has no sound data"}}) {
    WavSound sound;
    std::string reason;
    EXPECT_FALSE(parseWav(c.bytes, sound, reason));
    EXPECT_EQ(reason, c.reason);
  }
}

TEST(WavFormat, TheHeaderWrittenReadsBack) {
  // The count of 2 has to match the samples appended below, since the header is written before
  // them.
  auto bytes = wavHeader(11025, 2);
  EXPECT_EQ(bytes.size(), 44u);
  auto data = samplesAsBytes({-7, 9});
  bytes.insert(bytes.end(), data.begin(), data.end());
  WavSound sound;
  std::string reason;
  ASSERT_TRUE(parseWav(bytes, sound, reason));
  EXPECT_EQ(sound.rateHz, 11025);
  EXPECT_EQ(sound.samples, (std::vector<std::int16_t>{-7, 9}));
}

}  // namespace
}  // namespace cascata::host
