/*
 * Writes a sound file in units of two bytes, so the counts handed to the file are words, not
 * bytes. The calls go open, writeSamples, close: the last two use the file that open creates, and
 * close gives it up.
 */
#include "soundfile/sound_file_writer.hpp"

#include "platform/runtime/file.hpp"

namespace cascata::soundfile {

namespace {
constexpr std::size_t kWordBytes = 2;
}

SoundFileWriter::SoundFileWriter(rt::Runtime& runtime) : runtime_(runtime) {}

SoundFileWriter::~SoundFileWriter() = default;

void SoundFileWriter::open(SoundFileKind kind, std::string_view stem, std::uint32_t sampleCount) {
  fileName_ = soundFileName(kind, stem);
  file_ = std::make_unique<rt::File>(runtime_, fileName_, kWordBytes);
  file_->create();
  const std::vector<std::uint8_t> header = soundFileHeader(kind, sampleCount);
  // The headers are 4 and 44 bytes long, so the division gives exactly 2 or 22 words.
  file_->write(header.data(), header.size() / kWordBytes);
}

void SoundFileWriter::writeSamples(std::span<const std::int16_t> samples) {
  bytes_.resize(samples.size() * kWordBytes);
  std::uint8_t* out = bytes_.data();
  for (std::int16_t sample : samples) {
    const auto word = static_cast<std::uint16_t>(sample);
    *out++ = static_cast<std::uint8_t>(word & 0xFF);
    *out++ = static_cast<std::uint8_t>(word >> 8);
  }
  if (!samples.empty()) file_->write(bytes_.data(), samples.size());
}

void SoundFileWriter::close() {
  file_->close();
  file_.reset();
}

}  // namespace cascata::soundfile
