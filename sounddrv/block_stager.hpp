#pragma once
#include <cstdint>
#include <span>

#include "platform/machine/far_pointer.hpp"
#include "sounddrv/xms_block.hpp"

namespace cascata::machine {
class Machine;
}

namespace cascata::sounddrv {

// Sound on its way into an extended-memory block: each block of samples is laid into a staging
// buffer in conventional memory and moved from there to the next place of the block, one after
// the other from offset 0. The block must have room for every block stored: a move past its
// end changes nothing and is not noticed.
class BlockStager {
 public:
  BlockStager(machine::Machine& machine, XmsStore& xms, machine::FarPointer stagingBuffer, const XmsBlock& block);

  void store(std::span<const std::int16_t> samples);
  std::uint32_t storedBytes() const { return move_.DestOffset; }

 private:
  machine::Machine& machine_;
  XmsStore& xms_;
  XmsMoveRecord move_;
};

}  // namespace cascata::sounddrv
