#pragma once
#include <cstdint>
#include <span>

#include "politon-live/block_buffer.hpp"
#include "sounddrv/xms_block.hpp"

namespace cascata::machine {
class Machine;
}

namespace cascata::live {

// The extended block a transmission of this many rows asks for, in KB: every 8192-byte block
// staged into it.
std::uint16_t transmitBlockKb(std::int32_t rows);

// The sums of a transmission made into samples at its level TxAmp and staged 4096 at a time
// through the BlockBuffer into its extended-memory block, the last block padded with zeros.
class TxStaging {
 public:
  TxStaging(machine::Machine& machine, sounddrv::XmsStore& xms, BlockBuffer& blockBuffer)
      : machine_(machine), xms_(xms), blockBuffer_(blockBuffer) {}

  void stage(std::span<const float> sums, double TxAmp, const sounddrv::XmsBlock& block);

  std::int32_t SampleCount = 0;

 private:
  machine::Machine& machine_;
  sounddrv::XmsStore& xms_;
  BlockBuffer& blockBuffer_;
};

}  // namespace cascata::live
