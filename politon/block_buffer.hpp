#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "politon/sound_size.hpp"

namespace cascata::politon {

using Block = std::span<const std::int16_t, kBlockSamples>;

// Where full blocks of the sound go: the file, when one was chosen, and extended memory.
class BlockSink {
 public:
  virtual ~BlockSink() = default;
  virtual void emit(Block block) = 0;
};

// The 4096-sample staging buffer the synthesis fills; every full block goes out.
class BlockBuffer {
 public:
  explicit BlockBuffer(BlockSink& sink) : sink_(sink) {}

  void put(std::span<const std::int16_t> samples);
  // The places not yet filled become 0 and the block goes out.
  void flushPadded();

 private:
  BlockSink& sink_;
  std::array<std::int16_t, kBlockSamples> samples_{};
  std::int32_t fill_ = 0;
};

}  // namespace cascata::politon
