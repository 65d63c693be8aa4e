/*
 * Sizes a transmission's extended-memory block and fills it. stage scales each sum by TxAmp, then
 * passes sums, ID and silence through one 4096-sample array that is stored whenever it is full.
 */
#include "politon-live/tx_staging.hpp"

#include <algorithm>
#include <array>

#include "platform/runtime/rounding.hpp"
#include "politon-live/tx_synthesis.hpp"
#include "sounddrv/block_stager.hpp"

namespace cascata::live {

namespace {
std::int16_t clippedSample(double value) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(rt::roundHalfEven(value), -32768, 32767));
}
}  // namespace

std::uint16_t transmitBlockKb(std::int32_t rows) {
  const std::int32_t samples = (rows + 1) * kRowSamples;
  // Rounds up to whole blocks: 10 rows give 11 * 2900 = 31900 samples, which take 8 blocks or 64
  // KB.
  return static_cast<std::uint16_t>((samples + kBlockSamples - 1) / kBlockSamples * (kBlockBytes / 1024));
}

std::uint16_t transmitBlockKb(std::int32_t rows, std::size_t idSamples) {
  if (idSamples == 0) return transmitBlockKb(rows);
  // Counts rows, not rows + 1, because stage drops the last row when an ID follows: 10 rows and
  // 5000 ID samples make 34512, so 9 blocks or 72 KB.
  const std::size_t samples = static_cast<std::size_t>(rows) * kRowSamples + idSamples + kIdTailSamples;
  return static_cast<std::uint16_t>((samples + kBlockSamples - 1) / kBlockSamples * (kBlockBytes / 1024));
}

void TxStaging::stage(std::span<const float> sums, double TxAmp, const sounddrv::XmsBlock& block,
                      std::span<const std::int16_t> id) {
  sounddrv::BlockStager stager(machine_, xms_, blockBuffer_.address(), block);
  std::array<std::int16_t, kBlockSamples> staged{};
  int StageIndex = 1;
  SampleCount = 0;
  auto put = [&](std::int16_t sample) {
    staged[StageIndex - 1] = sample;
    if (++StageIndex > kBlockSamples) {
      stager.store(staged);
      StageIndex = 1;
    }
  };
  // The ID follows the last row that is played; the one after it never is.
  if (!id.empty()) sums = sums.first(sums.size() - kRowSamples);
  for (float sum : sums) {
    // Up to 88 tones at TxAmp can pass full scale: clipped, never wrapped round.
    put(clippedSample(TxAmp * sum));
    // Counts the sums only, not the ID or its silence.
    ++SampleCount;
  }
  for (std::int16_t sample : id) put(sample);
  for (std::size_t i = 0; !id.empty() && i < kIdTailSamples; ++i) put(0);
  // The array is reused, so without this the tail of the previous block would be stored again.
  std::fill(staged.begin() + (StageIndex - 1), staged.end(), std::int16_t{0});
  stager.store(staged);
}

}  // namespace cascata::live
