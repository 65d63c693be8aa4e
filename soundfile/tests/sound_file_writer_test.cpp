/*
 * Runs SoundFileWriter inside a runtime on a virtual clock, writing to a temporary folder, then
 * reads the finished files back as plain bytes. Header fields are picked out by offset with longAt
 * and wordAt, independently of the code that formed them. Most tests go through the fixture's
 * write, whose result is the program's exit status, so failures that end the program can be
 * checked like any other value.
 */
#include "soundfile/sound_file_writer.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>

#include "platform/runtime/runtime.hpp"
#include "tests/support/disk_limit.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/tone_level.hpp"

namespace cascata::soundfile {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, which the size checks then catch.
std::vector<std::uint8_t> readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Low byte first: 60 5A 00 00 in hexadecimal is 0x5A60, or 23136. The top byte is made unsigned
// before its shift, since from 0x80 up it would reach the sign bit of an int.
std::uint32_t longAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 | std::uint32_t(bytes[offset + 3]) << 24;
}

std::uint16_t wordAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

class SoundFileWriterTest : public ::testing::Test {
 protected:

  std::string stem(const std::string& name) const { return (folder_.path() / name).string(); }

  // Writes the samples in blocks of blockSize; gives the program's exit status.
  int write(SoundFileKind kind, const std::string& fileStem, std::uint32_t declared,
            const std::vector<std::int16_t>& samples, std::size_t blockSize, std::uint32_t rateHz = kSampleRateHz) {
    // Each call has a runtime of its own, so one test can write several files and get a separate
    // status for each.
    rt::Runtime runtime("soundfile_test", std::make_unique<rt::VirtualClock>());
    return runtime.run([&] {
      SoundFileWriter writer(runtime);
      writer.open(kind, fileStem, declared, rateHz);
      // The last block is what remains: 1000 samples in blocks of 7 are 142 full blocks and one of
      // 6. With no samples writeSamples is not called, and the file is a header alone.
      for (std::size_t at = 0; at < samples.size(); at += blockSize)
        writer.writeSamples(std::span(samples).subspan(at, std::min(blockSize, samples.size() - at)));
      writer.close();
      // Reached only after close has returned, so a run that ended early leaves the former name
      // here.
      lastName_ = writer.fileName();
    });
  }

  test_support::TempFolder folder_;
  std::string lastName_;
};

TEST_F(SoundFileWriterTest, SizesAndHeaderFieldsFollowTheSampleCount) {
  struct Case {
    std::uint32_t n;
    std::uint32_t riffSize, dataSize;
  };
  // The data size is 2n and the RIFF size 36 more: 11550 samples give 23100 and 23136. The largest
  // case has sizes above 65535, so the upper half of each field is tested as well.
  for (Case c : {Case{0, 36, 0}, Case{1, 38, 2}, Case{11550, 23136, 23100}, Case{113729, 227494, 227458}}) {
    std::vector<std::int16_t> samples(c.n, 7);
    ASSERT_EQ(write(SoundFileKind::Wav, stem("w"), c.n, samples, 4096), 0);
    auto wav = readAll(folder_.path() / "w.wav");
    ASSERT_EQ(wav.size(), 44 + 2 * std::size_t(c.n));
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(longAt(wav, 4), c.riffSize);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(longAt(wav, 16), 16u);
    EXPECT_EQ(wordAt(wav, 20), 1);
    EXPECT_EQ(wordAt(wav, 22), 1);
    EXPECT_EQ(longAt(wav, 24), 11025u);
    // Bytes per second: 11025 samples of two bytes each.
    EXPECT_EQ(longAt(wav, 28), 22050u);
    EXPECT_EQ(wordAt(wav, 32), 2);
    EXPECT_EQ(wordAt(wav, 34), 16);
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    EXPECT_EQ(longAt(wav, 40), c.dataSize);

    ASSERT_EQ(write(SoundFileKind::Mmv, stem("m"), c.n, samples, 4096), 0);
    auto mmv = readAll(folder_.path() / "m.mmv");
    ASSERT_EQ(mmv.size(), 4 + 2 * std::size_t(c.n));
    // The MMV header is the same four bytes for every n, as it holds no count.
    EXPECT_EQ(std::vector<std::uint8_t>(mmv.begin(), mmv.begin() + 4), (std::vector<std::uint8_t>{0x55, 0xAA, 0, 0}));
  }
}

TEST_F(SoundFileWriterTest, SamplesAreLittleEndianInOrderWhateverTheBlockSize) {
  std::vector<std::int16_t> samples(1000);
  // Sample i is i - 500, so a lost, repeated or swapped sample shows by its value. The first two
  // are then replaced by the extremes, whose bytes reveal the order within a word.
  std::iota(samples.begin(), samples.end(), -500);
  samples[0] = -32768;
  samples[1] = 32767;
  std::vector<std::uint8_t> first;
  for (std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{550}, std::size_t{1000}}) {
    ASSERT_EQ(write(SoundFileKind::Mmv, stem("b"), 1000, samples, block), 0);
    auto bytes = readAll(folder_.path() / "b.mmv");
    // The file written one sample at a time becomes the reference for the larger blocks.
    if (first.empty()) first = bytes;
    EXPECT_EQ(bytes, first) << "block size " << block;
  }
  EXPECT_EQ(first[4], 0x00);
  EXPECT_EQ(first[5], 0x80);
  EXPECT_EQ(first[6], 0xFF);
  EXPECT_EQ(first[7], 0x7F);
  // Sample 600 is -500 + 600 = 100, and its two bytes stand at offset 1204, after the four of the
  // header.
  EXPECT_EQ(static_cast<std::int16_t>(wordAt(first, 4 + 2 * 600)), 100);
}

TEST_F(SoundFileWriterTest, AWavAtAnyRateHoldsTheSameToneAndAtTheSamplesRateTheSamplesThemselves) {
  constexpr double kToneHz = 2300, kAmplitude = 12000;
  // Two seconds and three samples, so that at most rates the converted length needs rounding.
  const std::vector<std::int16_t> tone = test_support::sineSamples(kToneHz, 11025, 22050 + 3, kAmplitude);
  for (std::uint32_t rateHz : kWavRatesHz) {
    ASSERT_EQ(write(SoundFileKind::Wav, stem("r"), std::uint32_t(tone.size()), tone, 1000, rateHz), 0) << rateHz;
    auto wav = readAll(folder_.path() / "r.wav");
    const std::uint32_t dataBytes = longAt(wav, 40);
    EXPECT_EQ(wav.size(), 44 + std::size_t(dataBytes)) << rateHz;
    EXPECT_EQ(longAt(wav, 4), dataBytes + 36) << rateHz;
    EXPECT_EQ(longAt(wav, 24), rateHz);
    EXPECT_EQ(longAt(wav, 28), 2 * rateHz);
    // Two seconds at every rate, to the nearest sample.
    EXPECT_EQ(dataBytes / 2, (std::uint64_t(tone.size()) * rateHz + 11025 / 2) / 11025) << rateHz;
    std::vector<std::int16_t> samples(dataBytes / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(wordAt(wav, 44 + 2 * i));
    if (rateHz == kSampleRateHz) {
      EXPECT_EQ(samples, tone) << "at the samples' own rate nothing is converted";
      continue;
    }
    // The first and last eighths are left out, because near the ends the conversion filter works
    // with samples that are not there and the level is not steady.
    const auto middle = std::span(samples).subspan(samples.size() / 8, samples.size() * 3 / 4);
    EXPECT_NEAR(test_support::toneLevel(middle, int(rateHz), kToneHz), kAmplitude, kAmplitude * 0.01) << rateHz;
    // A fault in the conversion would put energy at other frequencies; less than 1 beside 12000 is
    // more than 80 dB down.
    for (double elsewhereHz : {700.0, 1500.0, 3000.0})
      EXPECT_LT(test_support::toneLevel(middle, int(rateHz), elsewhereHz), 1.0) << rateHz << " at " << elsewhereHz;
  }
}

TEST_F(SoundFileWriterTest, ARateOutsideTheListOrAnMmvAtAnotherRateIsRefusedBeforeAFileIsMade) {
  struct Case {
    SoundFileKind kind;
    std::uint32_t rateHz;
  };
  for (Case c : {Case{SoundFileKind::Wav, 16000}, Case{SoundFileKind::Wav, 0}, Case{SoundFileKind::Mmv, 8000}}) {
    rt::Runtime runtime("soundfile_test", std::make_unique<rt::VirtualClock>());
    // No run is needed: open throws before it makes the file object, so the runtime is not yet
    // used.
    SoundFileWriter writer(runtime);
    EXPECT_THROW(writer.open(c.kind, stem("refused"), 10, c.rateHz), std::invalid_argument) << c.rateHz;
    EXPECT_TRUE(fs::is_empty(folder_.path())) << c.rateHz;
  }
}

TEST_F(SoundFileWriterTest, NameIsTheStemWithTheKindsExtension) {
  ASSERT_EQ(write(SoundFileKind::Wav, stem("ABCDEFGH"), 0, {}, 1), 0);
  EXPECT_EQ(fs::path(lastName_).filename(), "ABCDEFGH.wav");
  EXPECT_TRUE(fs::exists(folder_.path() / "ABCDEFGH.wav"));
  ASSERT_EQ(write(SoundFileKind::Mmv, stem("ABCDEFGH"), 0, {}, 1), 0);
  // Eight letters of stem and four characters of extension.
  EXPECT_EQ(fs::path(lastName_).filename().string().size(), 12u);
  EXPECT_TRUE(fs::exists(folder_.path() / "ABCDEFGH.mmv"));
}

TEST_F(SoundFileWriterTest, AnExistingLongerFileIsReplacedWhole) {
  std::ofstream(folder_.path() / "old.wav", std::ios::binary) << std::string(100000, 'x');
  ASSERT_EQ(write(SoundFileKind::Wav, stem("old"), 3, {1, 2, 3}, 3), 0);
  // 44 header bytes and three samples of two bytes; any remainder of the old 100000 bytes would
  // make the file longer.
  EXPECT_EQ(fs::file_size(folder_.path() / "old.wav"), 50u);
}

TEST_F(SoundFileWriterTest, AFolderThatDoesNotExistEndsTheProgramWithPathNotFound) {
  EXPECT_EQ(write(SoundFileKind::Mmv, stem("nowhere/x"), 1, {1}, 1), 3);
}

#ifdef CASCATA_TEST_DISK_LIMIT
TEST_F(SoundFileWriterTest, AFailingWriteEndsTheProgramSayingTheFileWasNotWritten) {
  ::testing::internal::CaptureStderr();
  // Declared outside the block so that the limit is gone before the report is fetched and checked.
  // The file would need 2044 bytes, so the failure comes partway through.
  int status = 0;
  {
    test_support::DiskLimit full(1000);
    status = write(SoundFileKind::Wav, stem("full"), 1000, std::vector<std::int16_t>(1000), 100);
  }
  std::string report = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 101);
  EXPECT_NE(report.find("full.wav\" was not written"), std::string::npos) << report;
  EXPECT_FALSE(fs::exists(folder_.path() / "full.wav"));
}
#endif

}  // namespace
}  // namespace cascata::soundfile
