#pragma once
#include <cstdint>
#include <span>

#include "politon-live/block_buffer.hpp"
#include "sounddrv/xms_block.hpp"

namespace cascata::machine {
class Machine;
}

namespace cascata::live {

// The card is stopped this many samples before the end of its sound: an ID is followed by as
// much silence, so that all of it is heard.
inline constexpr std::size_t kIdTailSamples = 512;

// The extended block a transmission of this many rows asks for, in KB: every 8192-byte block
// staged into it.
std::uint16_t transmitBlockKb(std::int32_t rows);
// The same for a transmission that ends with the station's ID: the rows to be played, then the
// ID, then silence for the card's early stop.
std::uint16_t transmitBlockKb(std::int32_t rows, std::size_t idSamples);

// The sums of a transmission made into samples at its level TxAmp and staged 4096 at a time
// through the BlockBuffer into its extended-memory block, the last block padded with zeros.
class TxStaging {
 public:
  TxStaging(machine::Machine& machine, sounddrv::XmsStore& xms, BlockBuffer& blockBuffer)
      : machine_(machine), xms_(xms), blockBuffer_(blockBuffer) {}

  // With an ID, the sums of the rows to be played and then the ID, its samples as they are.
  void stage(std::span<const float> sums, double TxAmp, const sounddrv::XmsBlock& block,
             std::span<const std::int16_t> id = {});

  std::int32_t SampleCount = 0;

 private:
  machine::Machine& machine_;
  sounddrv::XmsStore& xms_;
  BlockBuffer& blockBuffer_;
};

}  // namespace cascata::live
