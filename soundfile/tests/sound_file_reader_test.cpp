/*
 * Makes sound files in a temporary folder, opens them with SoundFileReader and checks what comes
 * back. Good files come from libsndfile or from SoundFileWriter; damaged ones are cut from good
 * files or written byte by byte. Tones are compared by level, since formats differ in precision,
 * while 16-bit samples must return exactly. Refused files are checked by the text of the error
 * line.
 */
#include "soundfile/sound_file_reader.hpp"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "platform/runtime/runtime.hpp"
#include "soundfile/sound_file_writer.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/tone_level.hpp"

namespace cascata::soundfile {
namespace {

namespace fs = std::filesystem;

// A sound file written by libsndfile itself: frames of interleaved channels, full scale 1.
void writeSound(const fs::path& path, int format, int channels, int rateHz, const std::vector<float>& frames) {
  // When writing, sf_open takes the format, channels and rate from info, so they are set
  // beforehand.
  SF_INFO info{};
  info.format = format;
  info.channels = channels;
  info.samplerate = rateHz;
  SNDFILE* file = sf_open(path.string().c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  // The count is in frames, not floats: 400 floats in four channels are 100 frames.
  sf_writef_float(file, frames.data(), static_cast<sf_count_t>(frames.size()) / channels);
  sf_close(file);
}

// Two channels, a tone on each, or one channel with the first tone.
std::vector<float> twoTones(int channels, int rateHz, std::size_t frames) {
  std::vector<float> out;
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rateHz;
    // Half of full scale is a level of 16384 in 16-bit samples, and the quarter used for the
    // second channel is 8192. The two frequencies differ so that each channel can be found again
    // in the mix.
    out.push_back(static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 1000 * t)));
    if (channels == 2) out.push_back(static_cast<float>(0.25 * std::sin(2 * std::numbers::pi * 1700 * t)));
  }
  return out;
}

// Reads until a block comes back short, which marks the end of the file. 8007 samples in blocks of
// 1000 take eight full reads and one of 7; a length that is a multiple of the block takes a last
// read of 0.
std::vector<std::int16_t> readAll(SoundFileReader& reader, std::size_t block = 1000) {
  std::vector<std::int16_t> all, part(block);
  std::string error;
  std::size_t got = block;
  while (got == block) {
    EXPECT_TRUE(reader.read(part, got, error)) << error;
    all.insert(all.end(), part.begin(), part.begin() + static_cast<std::ptrdiff_t>(got));
  }
  return all;
}

void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
  // before a test opens it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Stream buffer iterators take every byte as it stands, where formatted reading would skip those
  // that look like white space.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Google Test builds a new fixture for each test, so files made by one test are not looked for by
// another.
class SoundFileReaderTest : public ::testing::Test {
 protected:
  fs::path at(const std::string& name) const { return folder_.path() / name; }
  test_support::TempFolder folder_;
};

// Goes through each format with one and two channels at two rates, 32 files in all. The length is
// checked twice, as declared by info and as really delivered by read.
TEST_F(SoundFileReaderTest, EveryFormatReadsAsMonoAtItsRateWithBothChannelsMixed) {
  struct Case {
    int format;
    const char* name;
    double tolerance;  // of the tone's level, for the coarse 8-bit steps
  };
  const Case cases[] = {
      {SF_FORMAT_WAV | SF_FORMAT_PCM_U8, "WAV 8-bit PCM", 0.02},   {SF_FORMAT_WAV | SF_FORMAT_PCM_16, "WAV 16-bit PCM", 0.01},
      {SF_FORMAT_WAV | SF_FORMAT_PCM_24, "WAV 24-bit PCM", 0.01},  {SF_FORMAT_WAV | SF_FORMAT_PCM_32, "WAV 32-bit PCM", 0.01},
      {SF_FORMAT_WAV | SF_FORMAT_FLOAT, "WAV 32-bit float", 0.01}, {SF_FORMAT_WAV | SF_FORMAT_DOUBLE, "WAV 64-bit float", 0.01},
      {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, "FLAC 16-bit", 0.01},    {SF_FORMAT_FLAC | SF_FORMAT_PCM_24, "FLAC 24-bit", 0.01},
  };
  for (const Case& c : cases) {
    for (int channels : {1, 2}) {
      for (int rateHz : {8000, 44100}) {
        const std::string label = std::string(c.name) + ", " + std::to_string(channels) + " ch, " + std::to_string(rateHz);
        // Seven frames over a second make the length, 8007 or 44107, no multiple of the block
        // readAll uses, so the last block is a partial one.
        const std::size_t frames = static_cast<std::size_t>(rateHz) + 7;
        // The name has no extension, so the reader must tell WAV from FLAC by the contents. Each
        // round overwrites the file of the one before.
        writeSound(at("in"), c.format, channels, rateHz, twoTones(channels, rateHz, frames));
        std::string error;
        auto reader = SoundFileReader::open(at("in"), error);
        ASSERT_TRUE(reader) << label << ": " << error;
        EXPECT_EQ(reader->info().format, c.name);
        EXPECT_EQ(reader->info().channels, channels) << label;
        EXPECT_EQ(reader->info().rateHz, rateHz) << label;
        EXPECT_EQ(reader->info().lengthSamples, frames) << label;
        const std::vector<std::int16_t> mono = readAll(*reader);
        ASSERT_EQ(mono.size(), frames) << label;
        // Mixed: each channel at half its level; alone: the tone at its own.
        const double first = channels == 2 ? 8192 : 16384;
        // The tolerance scales with the expected level: 1% of 8192 allows about 82 either way, and
        // 2% of 16384 for 8-bit sound about 328.
        EXPECT_NEAR(test_support::toneLevel(mono, rateHz, 1000), first, first * c.tolerance) << label;
        if (channels == 2) {
          // The second tone must be there too: a reader that took the first channel alone would
          // find nothing at 1700 Hz.
          EXPECT_NEAR(test_support::toneLevel(mono, rateHz, 1700), 4096, 4096 * c.tolerance) << label;
        }
      }
    }
  }
}

TEST_F(SoundFileReaderTest, SixteenBitSamplesAndMmvFilesReadExactly) {
  std::vector<std::int16_t> samples{0, 1, -1, 32767, -32768, 1234, -4321};
  // 7919 is odd, so its multiples modulo 65536 do not repeat within 20000 steps: the samples are
  // all different and spread over the whole 16-bit range, from -32768 for i = 0 and -24849 for i =
  // 1.
  for (int i = 0; i < 20000; ++i) samples.push_back(static_cast<std::int16_t>((i * 7919) % 65536 - 32768));
  SF_INFO format{};
  format.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  format.channels = 1;
  format.samplerate = 22050;
  SNDFILE* file = sf_open(at("exact.wav").string().c_str(), SFM_WRITE, &format);
  ASSERT_NE(file, nullptr);
  // Written as shorts, the values go into a 16-bit file unscaled, which an exact comparison needs.
  sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(file);

  rt::Runtime runtime("reader_test", std::make_unique<rt::VirtualClock>());
  // The writer reports its failures through the runtime, so it works inside run, and a status of 0
  // says that the file was completed.
  ASSERT_EQ(runtime.run([&] {
    SoundFileWriter writer(runtime);
    writer.open(SoundFileKind::Mmv, at("exact").string(), static_cast<std::uint32_t>(samples.size()));
    writer.writeSamples(samples);
    writer.close();
  }), 0);

  for (const char* name : {"exact.wav", "exact.mmv"}) {
    std::string error;
    auto reader = SoundFileReader::open(at(name), error);
    ASSERT_TRUE(reader) << error;
    // 20007 samples in blocks of 4096 give four full blocks and one of 3623, so reading must go on
    // correctly across block borders.
    EXPECT_EQ(readAll(*reader, 4096), samples) << name;
  }
  std::string error;
  auto mmv = SoundFileReader::open(at("exact.mmv"), error);
  EXPECT_EQ(mmv->info().format, "MMV");
  // 11025 is the one rate at which the writer makes an MMV file.
  EXPECT_EQ(mmv->info().rateHz, 11025);
  EXPECT_EQ(mmv->info().lengthSamples, samples.size());
}

TEST_F(SoundFileReaderTest, BadInputIsOneLineNamingTheFileAndTheReason) {
  const std::vector<float> second = twoTones(1, 8000, 8000);
  writeSound(at("whole.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, second);
  writeSound(at("whole.flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 8000, second);
  // libsndfile itself can write and read this file and the two after it, so their refusal must
  // come from the reader's own list of formats.
  writeSound(at("adpcm.wav"), SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 1, 8000, second);
  writeSound(at("ulaw.wav"), SF_FORMAT_WAV | SF_FORMAT_ULAW, 1, 8000, second);
  writeSound(at("sound.aiff"), SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 8000, second);
  writeSound(at("four.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4, 8000, std::vector<float>(4 * 100, 0.1f));
  writeSound(at("slow.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 500, std::vector<float>(100, 0.1f));
  writeSound(at("nothing.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, {});
  const std::vector<std::uint8_t> wav = bytesOf(at("whole.wav")), flac = bytesOf(at("whole.flac"));
  // The header still declares the 16000 bytes of 8000 samples, far more than the 5000 bytes kept.
  writeBytes(at("cut.wav"), std::vector<std::uint8_t>(wav.begin(), wav.begin() + 5000));
  writeBytes(at("cut.flac"), std::vector<std::uint8_t>(flac.begin(), flac.begin() + static_cast<std::ptrdiff_t>(flac.size() / 2)));
  writeBytes(at("text.wav"), {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'});
  writeBytes(at("empty.wav"), {});
  // Four header bytes, one whole sample and half of another: an odd number of data bytes counts as
  // truncation.
  writeBytes(at("odd.mmv"), {0x55, 0xAA, 0x00, 0x00, 0x01, 0x02, 0x03});
  writeBytes(at("header.mmv"), {0x55, 0xAA, 0x00, 0x00});
  // A good WAV file under an MMV name is refused, so here the extension decides how the file is
  // read.
  writeBytes(at("riff.mmv"), wav);
  fs::create_directory(at("folder.wav"));

  struct Case {
    const char* name;
    const char* reason;
  };
  // A file of no bytes, a WAV without frames and a bare MMV header share one reason, while text
  // that is no sound at all has another.
  for (Case c : {Case{"missing.wav", "cannot be opened"}, Case{"folder.wav", "not a regular file"},
                 Case{"text.wav", "not a sound file"}, Case{"empty.wav", "holds no sound"},
                 Case{"nothing.wav", "holds no sound"}, Case{"header.mmv", "holds no sound"},
                 Case{"cut.wav", "truncated"}, Case{"cut.flac", "truncated"}, Case{"odd.mmv", "truncated"},
                 Case{"riff.mmv", "not an MMV file"}, Case{"adpcm.wav", "unsupported format"},
                 Case{"ulaw.wav", "unsupported format"}, Case{"sound.aiff", "unsupported format"},
                 Case{"four.wav", "unsupported: 4 channels"}, Case{"slow.wav", "unsupported rate: 500"}}) {
    std::string error;
    EXPECT_FALSE(SoundFileReader::open(at(c.name), error)) << c.name;
    const std::string quoted = "\"" + at(c.name).string() + "\": ";
    // Searching backwards from position 0 can match only at the start, so the line must begin with
    // the quoted path.
    EXPECT_EQ(error.rfind(quoted, 0), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace cascata::soundfile
