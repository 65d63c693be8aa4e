/*
 * Turns the picture of the call sign into a tone and hands it to the sound file writer in small
 * blocks. synthesiseIdSound walks the picture row by row and lets one IdTone make the samples,
 * while idSampleCount works out the total beforehand from the same samplesPerPixel. The two must
 * stay in step, because the writer is opened with the count before the first sample is made.
 */
#include "assina/id_sound.hpp"

#include <algorithm>
#include <array>

#include "assina/file_names.hpp"
#include "platform/runtime/rounding.hpp"
#include "soundfile/sound_file_writer.hpp"

namespace cascata::assina {

namespace {

constexpr int kReferenceBlockSamples = 8;
constexpr int kRowSamplesPerPass = 1360;
// A row that sounds has at least one lit pixel, so its weight is at least 2 and its blocks hold at
// most 1360 / 2 = 680 samples. Weight 1 would give 1360, but such a row sounds nothing.
constexpr int kLargestBlockSamples = kRowSamplesPerPass / 2;

// The tail: reference-tone and silent stretches, in blocks of 8 samples.
struct TailStretch {
  int blocks;
  bool silent;
};
// The blocks add up to 720, and 720 x 8 gives the 5760 samples of kTailSamples that idSampleCount
// counts.
constexpr std::array<TailStretch, 5> kTail{{{240, false}, {80, true}, {80, false}, {80, true}, {240, false}}};
constexpr int kLeadInBlocks = 720;
static_assert(kLeadInBlocks * kReferenceBlockSamples == kLeadInSamples);

class IdTone {
 public:
  IdTone(std::uint16_t amplitude, const SineTable& sineTable, const SampleBlockSink& sink)
      : amplitude_(amplitude), sineTable_(sineTable), sink_(sink) {}

  void sound(double step, int samples) {
    for (int i = 0; i < samples; ++i) {
      phase_ = static_cast<float>(phase_ + step);
      // The phase grows without wrapping; the remainder brings the index into 0..254. From phase
      // 0, carrier steps of about 25.58 give index 26, then 51.
      auto index = static_cast<std::size_t>(rt::roundHalfEven(phase_) % 255);
      std::int64_t value = rt::roundHalfEven(amplitude_ * static_cast<double>(sineTable_[index]));
      block_[i] = static_cast<std::int16_t>(std::clamp<std::int64_t>(value, -32768, 32767));
    }
    sink_({block_.data(), static_cast<std::size_t>(samples)});
  }

  // The phase stands still through silence.
  void silence(int samples) {
    std::fill_n(block_.begin(), samples, std::int16_t{0});
    sink_({block_.data(), static_cast<std::size_t>(samples)});
  }

 private:
  double amplitude_;
  const SineTable& sineTable_;
  const SampleBlockSink& sink_;
  float phase_ = 0.0f;
  std::array<std::int16_t, kLargestBlockSamples> block_{};
};

}  // namespace

int rowWeight(const IdPicture& picture, int row) { return 1 + picture.litCount(row); }

int samplesPerPixel(int weight) {
  return static_cast<int>(rt::roundHalfEven(static_cast<double>(kRowSamplesPerPass) / weight));
}

std::uint32_t idSampleCount(const IdPicture& picture) {
  std::uint32_t count = kLeadInSamples + kTailSamples;
  // A row of 16 lit pixels has weight 17, so 80 samples a pixel and 2 x 16 x 80 = 2560 in all; an
  // empty row adds none.
  for (int row = 1; row <= kPictureRows; ++row)
    count += static_cast<std::uint32_t>(2 * picture.litCount(row) * samplesPerPixel(rowWeight(picture, row)));
  return count;
}

void synthesiseIdSound(const IdPicture& picture, std::uint16_t amplitude, const SineTable& sineTable,
                       const SampleBlockSink& sink) {
  const ColumnStep columnSteps = makeColumnStep();
  IdTone tone(amplitude, sineTable, sink);
  for (int block = 0; block < kLeadInBlocks; ++block) tone.sound(kCarrierStep, kReferenceBlockSamples);
  for (int row = 1; row <= kPictureRows; ++row) {
    int samples = samplesPerPixel(rowWeight(picture, row));
    for (int pass = 0; pass < 2; ++pass)
      for (int column = 1; column <= kPictureColumns; ++column)
        if (picture.lit(row, column)) tone.sound(columnSteps[column], samples);
  }
  for (const TailStretch& stretch : kTail)
    for (int block = 0; block < stretch.blocks; ++block) {
      if (stretch.silent)
        tone.silence(kReferenceBlockSamples);
      else
        tone.sound(kCarrierStep, kReferenceBlockSamples);
    }
}

void writeIdSoundFile(rt::Runtime& runtime, const IdPicture& picture, std::uint16_t amplitude,
                      const SineTable& sineTable) {
  soundfile::SoundFileWriter writer(runtime);
  writer.open(soundfile::SoundFileKind::Mmv, kIdSoundStem, idSampleCount(picture));
  synthesiseIdSound(picture, amplitude, sineTable,
                    [&](std::span<const std::int16_t> block) { writer.writeSamples(block); });
  writer.close();
}

}  // namespace cascata::assina
