/*
 * Turns a WAV, FLAC or MMV file, on disk or in memory, into mono 16-bit samples. The first bytes
 * choose a source, the source checks its header, and openSource then reads all the samples once to
 * count them and rewinds, so that the caller's reads begin at the first sample with the length
 * known. Each source owns the byte stream it reads from. The inner layers give a bare reason for a
 * refusal; SoundFileReader puts the quoted file name in front of it.
 */
#include "soundfile/sound_file_reader.hpp"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

#include "soundfile/sound_file_format.hpp"

namespace cascata::soundfile {

namespace {

constexpr int kMinRateHz = 1000, kMaxRateHz = 384000;
constexpr std::size_t kBlockSamples = 8192;
constexpr std::array<std::uint8_t, 4> kMmvSignature{0x55, 0xAA, 0x00, 0x00};

// The bytes of a file, on disk or in memory, as libsndfile and the MMV reader take them.
class ByteStream {
 public:
  virtual ~ByteStream() = default;
  virtual std::int64_t size() const = 0;
  virtual std::int64_t tell() = 0;
  virtual bool seek(std::int64_t offset) = 0;
  // Gives the number of bytes got. A count below the one asked for is the only sign of the end or
  // of a failed read.
  virtual std::size_t read(void* into, std::size_t count) = 0;
};

class FileBytes final : public ByteStream {
 public:
  // The size is taken once, at opening, and size() stays at it even if the file changes later.
  FileBytes(std::ifstream in, std::int64_t size) : in_(std::move(in)), size_(size) {}
  std::int64_t size() const override { return size_; }
  std::int64_t tell() override {
    // A read that runs into the end leaves the stream in a failed state, in which tellg gives -1
    // instead of the position.
    in_.clear();
    return static_cast<std::int64_t>(in_.tellg());
  }
  bool seek(std::int64_t offset) override {
    // seekg does nothing on a failed stream, and the counting pass ends with a short read that
    // fails it; without this the rewind after that pass would be refused.
    in_.clear();
    return static_cast<bool>(in_.seekg(offset));
  }
  std::size_t read(void* into, std::size_t count) override {
    in_.read(static_cast<char*>(into), static_cast<std::streamsize>(count));
    return static_cast<std::size_t>(in_.gcount());
  }

 private:
  std::ifstream in_;
  std::int64_t size_;
};

class MemoryBytes final : public ByteStream {
 public:
  explicit MemoryBytes(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  std::int64_t size() const override { return static_cast<std::int64_t>(bytes_.size()); }
  std::int64_t tell() override { return static_cast<std::int64_t>(at_); }
  bool seek(std::int64_t offset) override {
    // The end itself is a valid position. Keeping at_ within the size is what stops the
    // subtraction in read from wrapping round.
    if (offset < 0 || offset > size()) return false;
    at_ = static_cast<std::size_t>(offset);
    return true;
  }
  std::size_t read(void* into, std::size_t count) override {
    const std::size_t n = std::min(count, bytes_.size() - at_);
    if (n > 0) std::memcpy(into, bytes_.data() + at_, n);
    at_ += n;
    return n;
  }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

std::int16_t toSample(float value) {
  // Clipped before the cast, since converting a float outside the range of the integer is
  // undefined. 0.5 gives 16384, -1.0 gives -32768, and 1.0 gives 32768, which is clipped to 32767.
  return static_cast<std::int16_t>(std::clamp(std::nearbyint(value * 32768.0f), -32768.0f, 32767.0f));
}

bool endsWithMmv(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  // The parameter is unsigned char because tolower is undefined for negative values, and the bytes
  // of a UTF-8 name beyond ASCII are negative where char is signed.
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
  return tail == ".mmv";
}

}  // namespace

// One kind of file brought to mono 16-bit samples.
class SampleSource {
 public:
  virtual ~SampleSource() = default;
  // What the header says; false with the reason when the file is not one this reads.
  virtual bool describe(SoundFileInfo& info, std::string& reason) = 0;
  // The samples the header announces, when it announces any.
  virtual std::uint64_t declaredSamples() const = 0;
  // Fills samples, fewer at the end; false with the reason when the data is damaged.
  virtual bool read(std::span<std::int16_t> samples, std::size_t& got, std::string& reason) = 0;
  // Goes back to the first sample, not to the first byte of the file. describe has to succeed
  // before read or rewind is called.
  virtual bool rewind() = 0;
};

namespace {

// 55 AA 00 00, then 16-bit little-endian samples at 11025 to the end of the file.
class MmvSource final : public SampleSource {
 public:
  explicit MmvSource(std::unique_ptr<ByteStream> bytes) : bytes_(std::move(bytes)) {}
  bool describe(SoundFileInfo& info, std::string& reason) override {
    // This source is made only after the four signature bytes were found. 2000 bytes after them
    // are 1000 samples, and 2001 are refused. A signature alone passes with 0 samples and is
    // refused by openSource after its count.
    const std::int64_t dataBytes = bytes_->size() - static_cast<std::int64_t>(kMmvSignature.size());
    if (dataBytes % 2 != 0) {
      reason = "truncated: it ends in the middle of a sample";
      return false;
    }
    info = {"MMV", 1, static_cast<int>(kSampleRateHz), static_cast<std::uint64_t>(dataBytes / 2)};
    declared_ = info.lengthSamples;
    return rewind();
  }
  std::uint64_t declaredSamples() const override { return declared_; }
  bool read(std::span<std::int16_t> samples, std::size_t& got, std::string& reason) override {
    raw_.resize(2 * samples.size());
    const std::size_t n = bytes_->read(raw_.data(), raw_.size()) / 2;
    // Low byte first: 34 12 gives 0x1234, and 00 80 gives 0x8000, which the cast turns into
    // -32768.
    for (std::size_t i = 0; i < n; ++i)
      samples[i] = static_cast<std::int16_t>(raw_[2 * i] | raw_[2 * i + 1] << 8);
    // A short count is not a failure here; openSource and SoundFileReader::read compare the totals
    // and decide whether the end came too early.
    got = n;
    reason.clear();
    return true;
  }
  bool rewind() override { return bytes_->seek(static_cast<std::int64_t>(kMmvSignature.size())); }

 private:
  std::unique_ptr<ByteStream> bytes_;
  std::vector<std::uint8_t> raw_;
  std::uint64_t declared_ = 0;
};

// WAV and FLAC through libsndfile, reading our own byte stream so that the name is opened as
// the system wants it (wide on Windows) and memory serves as well as a file.
class SndfileSource final : public SampleSource {
 public:
  // libsndfile takes plain function pointers, so the lambdas capture nothing and get the object
  // back through self, the pointer describe hands to sf_open_virtual. The object must therefore
  // stay at one address while file_ is open.
  explicit SndfileSource(std::unique_ptr<ByteStream> bytes) : bytes_(std::move(bytes)) {
    io_.get_filelen = [](void* self) -> sf_count_t { return static_cast<SndfileSource*>(self)->bytes_->size(); };
    io_.seek = [](sf_count_t offset, int whence, void* self) -> sf_count_t {
      ByteStream& stream = *static_cast<SndfileSource*>(self)->bytes_;
      // The three origins are brought to an offset from the start: -10 from the end of a 100-byte
      // stream is 90. A position the stream refuses is answered with -1.
      const std::int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? stream.tell() : stream.size();
      return stream.seek(base + offset) ? stream.tell() : -1;
    };
    io_.read = [](void* into, sf_count_t count, void* self) -> sf_count_t {
      return static_cast<sf_count_t>(
          static_cast<SndfileSource*>(self)->bytes_->read(into, static_cast<std::size_t>(count)));
    };
    io_.write = nullptr;
    io_.tell = [](void* self) -> sf_count_t { return static_cast<SndfileSource*>(self)->bytes_->tell(); };
  }
  ~SndfileSource() override {
    // Runs before the members go, so bytes_ and io_ are still there if libsndfile calls back while
    // closing. The handle is also open when describe refused the file after opening it.
    if (file_ != nullptr) sf_close(file_);
  }

  bool describe(SoundFileInfo& info, std::string& reason) override {
    file_ = sf_open_virtual(&io_, SFM_READ, &sfInfo_, this);
    if (file_ == nullptr) {
      // With no handle to ask, the null handle gives the error of the open that just failed.
      reason = sf_error(nullptr) == SF_ERR_UNRECOGNISED_FORMAT
                   ? "not a sound file (WAV, FLAC or MMV)"
                   : "damaged or unsupported (" + std::string(sf_strerror(nullptr)) + ")";
      return false;
    }
    // One number holds both the container and the encoding; the masks separate them and drop the
    // byte-order bits.
    const int major = sfInfo_.format & SF_FORMAT_TYPEMASK, subtype = sfInfo_.format & SF_FORMAT_SUBMASK;
    info.format = formatName(major, subtype);
    if (info.format.empty()) {
      reason = "unsupported format: " + libraryName(major) + ", " + libraryName(subtype) +
               " (WAV PCM 8, 16, 24 or 32-bit or float, FLAC and MMV are read)";
      return false;
    }
    // read mixes exactly two interleaved channels or takes one as it is, so any other count has to
    // stop here.
    if (sfInfo_.channels < 1 || sfInfo_.channels > 2) {
      reason = "unsupported: " + std::to_string(sfInfo_.channels) + " channels (mono or stereo are read)";
      return false;
    }
    if (sfInfo_.samplerate < kMinRateHz || sfInfo_.samplerate > kMaxRateHz) {
      reason = "unsupported rate: " + std::to_string(sfInfo_.samplerate) + " samples per second (" +
               std::to_string(kMinRateHz) + " to " + std::to_string(kMaxRateHz) + " are read)";
      return false;
    }
    // The count in openSource would not notice this loss, because libsndfile takes the length from
    // the bytes present, not from the one announced.
    if (dataCutShort()) {
      reason = "truncated: the file ends before the sound its header announces";
      return false;
    }
    info.channels = sfInfo_.channels;
    info.rateHz = sfInfo_.samplerate;
    info.lengthSamples = declaredSamples();
    return true;
  }

  // 0 stands for a length not known, and openSource then leaves out its comparison.
  std::uint64_t declaredSamples() const override {
    // A FLAC stream may leave its length out; libsndfile then gives 0 or the largest count.
    return sfInfo_.frames > 0 && sfInfo_.frames != SF_COUNT_MAX ? static_cast<std::uint64_t>(sfInfo_.frames) : 0;
  }

  bool read(std::span<std::int16_t> samples, std::size_t& got, std::string& reason) override {
    const auto channels = static_cast<std::size_t>(sfInfo_.channels);
    frames_.resize(samples.size() * channels);
    // Counts frames, not floats: a stereo frame fills two places in frames_, which was sized for
    // that above.
    const sf_count_t n = sf_readf_float(file_, frames_.data(), static_cast<sf_count_t>(samples.size()));
    got = n > 0 ? static_cast<std::size_t>(n) : 0;
    // Stereo becomes the mean of both sides, so two full-scale channels do not overflow: 0.5 and
    // 0.25 give 0.375, which is 12288.
    for (std::size_t i = 0; i < got; ++i)
      samples[i] = toSample(channels == 1 ? frames_[i] : 0.5f * (frames_[2 * i] + frames_[2 * i + 1]));
    // A short count alone could be the ordinary end; the handle's error state tells damage from
    // it. got is already set when this fails.
    if (sf_error(file_) != SF_ERR_NO_ERROR) {
      reason = "damaged or truncated (" + std::string(sf_strerror(file_)) + ")";
      return false;
    }
    return true;
  }

  bool rewind() override { return sf_seek(file_, 0, SEEK_SET) == 0; }

 private:
  // This is the list of what is accepted: describe refuses a pair that gets an empty name here.
  // WAVEX and RF64 are variants of the WAV container and are reported as WAV.
  static std::string formatName(int major, int subtype) {
    if (major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX || major == SF_FORMAT_RF64) {
      switch (subtype) {
        case SF_FORMAT_PCM_U8: return "WAV 8-bit PCM";
        case SF_FORMAT_PCM_16: return "WAV 16-bit PCM";
        case SF_FORMAT_PCM_24: return "WAV 24-bit PCM";
        case SF_FORMAT_PCM_32: return "WAV 32-bit PCM";
        case SF_FORMAT_FLOAT: return "WAV 32-bit float";
        case SF_FORMAT_DOUBLE: return "WAV 64-bit float";
        default: return {};
      }
    }
    if (major == SF_FORMAT_FLAC) {
      switch (subtype) {
        case SF_FORMAT_PCM_S8: return "FLAC 8-bit";
        case SF_FORMAT_PCM_16: return "FLAC 16-bit";
        case SF_FORMAT_PCM_24: return "FLAC 24-bit";
        default: return {};
      }
    }
    return {};
  }

  // libsndfile's own name of a format or an encoding, for a refusal.
  static std::string libraryName(int format) {
    SF_FORMAT_INFO description{};
    description.format = format;
    // A question to the library rather than to a file, hence the null handle; 0 means success. A
    // number it does not know is shown as it is.
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &description, sizeof description) == 0 && description.name)
      return description.name;
    return "format " + std::to_string(format);
  }

  // libsndfile reads a WAV whose data chunk runs past the end of the file as far as it goes,
  // noting "data : N (should be M)" in its log: such a file lost its end.
  bool dataCutShort() {
    std::vector<char> log(16384);
    sf_command(file_, SFC_GET_LOG_INFO, log.data(), static_cast<int>(log.size()));
    const std::string text(log.data());
    // The newline in the search ties the match to the start of a log line. "data : 1000 (should be
    // 4000)" counts as cut short, "data : 4000" does not. On a last line without a newline end is
    // npos, and substr then stops at the end of the text.
    for (std::size_t at = text.find("\ndata"); at != std::string::npos; at = text.find("\ndata", at + 1)) {
      const std::size_t end = text.find('\n', at + 1);
      if (text.substr(at, end - at).find("(should be") != std::string::npos) return true;
    }
    return false;
  }

  std::unique_ptr<ByteStream> bytes_;
  SF_VIRTUAL_IO io_{};
  SF_INFO sfInfo_{};
  // Owned; null until describe opens it, and needed by read and rewind.
  SNDFILE* file_ = nullptr;
  std::vector<float> frames_;
};

std::unique_ptr<SampleSource> sourceFor(const std::string& name, std::unique_ptr<ByteStream> bytes,
                                        std::string& reason) {
  if (bytes->size() == 0) {
    reason = "holds no sound (the file is empty)";
    return nullptr;
  }
  std::array<std::uint8_t, 4> head{};
  // The content decides before the name does: a file with the signature is read as MMV whatever it
  // is called. One shorter than four bytes cannot match.
  const bool mmv = bytes->read(head.data(), head.size()) == head.size() && head == kMmvSignature;
  // Gives back the four bytes just looked at, so that the chosen source finds the stream at its
  // start.
  if (!bytes->seek(0)) {
    reason = "cannot be read";
    return nullptr;
  }
  if (mmv) return std::make_unique<MmvSource>(std::move(bytes));
  // Without the signature the name still matters: such a file is refused here with a reason that
  // fits, not tried as WAV or FLAC.
  if (endsWithMmv(name)) {
    reason = "not an MMV file (it does not begin with 55 AA 00 00)";
    return nullptr;
  }
  return std::make_unique<SndfileSource>(std::move(bytes));
}

}  // namespace

SoundFileReader::SoundFileReader(std::string name, std::unique_ptr<SampleSource> source)
    : name_(std::move(name)), source_(std::move(source)) {}

// Defined here because unique_ptr needs the complete SampleSource to delete it.
SoundFileReader::~SoundFileReader() = default;

std::unique_ptr<SoundFileReader> SoundFileReader::open(const std::filesystem::path& path, std::string& error) {
  // UTF-8 whatever the system's own path encoding is; used in the messages and for the test of the
  // extension.
  const auto u8 = path.u8string();
  const std::string name(u8.begin(), u8.end());
  std::error_code status;
  const auto kind = std::filesystem::status(path, status).type();
  if (kind == std::filesystem::file_type::not_found || status) {
    error = "\"" + name + "\": cannot be opened (" + (status ? status.message() : "no such file") + ")";
    return nullptr;
  }
  // Tested before the file is opened, since opening a pipe can block, and a pipe could not be
  // rewound after the count. Links are followed, so a link to a regular file passes.
  if (kind != std::filesystem::file_type::regular) {
    error = "\"" + name + "\": not a regular file";
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  std::error_code sizeError;
  const auto size = std::filesystem::file_size(path, sizeError);
  if (!in || sizeError) {
    error = "\"" + name + "\": cannot be opened (" + std::strerror(errno) + ")";
    return nullptr;
  }
  std::string reason;
  auto source = sourceFor(name, std::make_unique<FileBytes>(std::move(in), static_cast<std::int64_t>(size)), reason);
  if (!source) {
    error = "\"" + name + "\": " + reason;
    return nullptr;
  }
  return openSource(name, std::move(source), error);
}

std::unique_ptr<SoundFileReader> SoundFileReader::openBytes(const std::string& name, std::vector<std::uint8_t> bytes,
                                                            std::string& error) {
  std::string reason;
  // The name opens nothing here; it serves the messages and the .mmv test.
  auto source = sourceFor(name, std::make_unique<MemoryBytes>(std::move(bytes)), reason);
  if (!source) {
    error = "\"" + name + "\": " + reason;
    return nullptr;
  }
  return openSource(name, std::move(source), error);
}

std::unique_ptr<SoundFileReader> SoundFileReader::openSource(const std::string& name,
                                                             std::unique_ptr<SampleSource> source,
                                                             std::string& error) {
  auto refuse = [&](const std::string& reason) {
    error = "\"" + name + "\": " + reason;
    return nullptr;
  };
  SoundFileInfo info;
  std::string reason;
  if (!source->describe(info, reason)) return refuse(reason);
  // Through the whole file once, so that a file that cannot be sent to its end is refused now.
  std::vector<std::int16_t> block(kBlockSamples);
  std::uint64_t counted = 0;
  // got starts as a full block to get the loop going, and the first short block ends it. 20000
  // samples come as 8192, 8192 and 3616; 16384 need a third read that gives 0.
  for (std::size_t got = block.size(); got == block.size(); counted += got)
    if (!source->read(block, got, reason)) return refuse(reason);
  if (counted == 0) return refuse("holds no sound");
  const std::uint64_t declared = source->declaredSamples();
  // Only too few samples are refused. If more come than were announced, the counted length is the
  // one that holds.
  if (declared != 0 && counted < declared)
    return refuse("truncated: " + std::to_string(counted) + " of the " + std::to_string(declared) +
                  " samples its header announces");
  if (!source->rewind()) return refuse("cannot be read again from its start");
  // The counted length replaces the header's, because read measures an early end against it.
  info.lengthSamples = counted;
  std::unique_ptr<SoundFileReader> reader(new SoundFileReader(name, std::move(source)));
  reader->info_ = info;
  return reader;
}

bool SoundFileReader::read(std::span<std::int16_t> samples, std::size_t& got, std::string& error) {
  std::string reason;
  if (!source_->read(samples, got, reason)) {
    error = "\"" + name_ + "\": " + reason;
    return false;
  }
  delivered_ += got;
  // A short block is the normal end once the counted length has been delivered. With 20000
  // counted, blocks of 8192 and then 1000 stop at 9192, so the file lost samples after it was
  // opened.
  if (got < samples.size() && delivered_ < info_.lengthSamples) {
    error = "\"" + name_ + "\": changed while it was read (it is shorter now)";
    return false;
  }
  return true;
}

}  // namespace cascata::soundfile
