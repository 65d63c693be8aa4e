/*
 * Puts a header and then 16-bit samples, low byte first, into a file made of two-byte records. The
 * header goes out at open, so the sample count must be known by then. Samples reach put directly,
 * or through the rate converter that open makes for another rate. The calls run open,
 * writeSamples, close.
 */
#include "soundfile/sound_file_writer.hpp"

#include <stdexcept>

#include "platform/host/audio/rate_converter.hpp"
#include "platform/runtime/file.hpp"

namespace cascata::soundfile {

namespace {
constexpr std::size_t kWordBytes = 2;
}

SoundFileWriter::SoundFileWriter(rt::Runtime& runtime) : runtime_(runtime) {}

SoundFileWriter::~SoundFileWriter() = default;

void SoundFileWriter::open(SoundFileKind kind, std::string_view stem, std::uint32_t sampleCount,
                           std::uint32_t rateHz) {
  if (!isWavRate(rateHz) || (kind == SoundFileKind::Mmv && rateHz != kSampleRateHz))
    throw std::invalid_argument("no " + std::string(kind == SoundFileKind::Mmv ? "MMV" : "WAV") + " file at " +
                                std::to_string(rateHz) + " samples per second");
  converter_.reset();
  std::uint32_t fileSamples = sampleCount;
  if (rateHz != kSampleRateHz) {
    converter_ = std::make_unique<host::RateConverter>(kSampleRateHz, rateHz, host::ConversionQuality::VeryHigh);
    // The header must count samples as the file holds them: 22050 given at 11025 are 44100 at
    // twice the rate.
    fileSamples = static_cast<std::uint32_t>(host::RateConverter::outputLength(sampleCount, kSampleRateHz, rateHz));
  }
  fileName_ = soundFileName(kind, stem);
  file_ = std::make_unique<rt::File>(runtime_, fileName_, kWordBytes);
  file_->create();
  const std::vector<std::uint8_t> header = soundFileHeader(kind, fileSamples, rateHz);
  // Lengths are counted in records of kWordBytes, so a 44-byte header is 22.
  file_->write(header.data(), header.size() / kWordBytes);
}

void SoundFileWriter::writeSamples(std::span<const std::int16_t> samples) {
  if (!converter_) return put(samples);
  converted_.clear();
  converter_->convert(samples, converted_);
  put(converted_);
}

void SoundFileWriter::put(std::span<const std::int16_t> samples) {
  bytes_.resize(samples.size() * kWordBytes);
  std::uint8_t* out = bytes_.data();
  for (std::int16_t sample : samples) {
    const auto word = static_cast<std::uint16_t>(sample);
    *out++ = static_cast<std::uint8_t>(word & 0xFF);
    *out++ = static_cast<std::uint8_t>(word >> 8);
  }
  // An empty block, as for a sound of no samples, writes nothing.
  if (!samples.empty()) file_->write(bytes_.data(), samples.size());
}

void SoundFileWriter::close() {
  if (converter_) {
    converted_.clear();
    // The converter's last samples must be written before the file closes, or the sound would fall
    // short of its header.
    converter_->finish(converted_);
    put(converted_);
    converter_.reset();
  }
  file_->close();
  file_.reset();
}

}  // namespace cascata::soundfile
