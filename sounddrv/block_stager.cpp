/*
 * Feeds consecutive runs of samples through one conventional-memory buffer into an extended-memory
 * block.
 */
#include "sounddrv/block_stager.hpp"

#include <cstring>

#include "platform/machine/machine.hpp"

namespace cascata::sounddrv {

BlockStager::BlockStager(machine::Machine& machine, XmsStore& xms, machine::FarPointer stagingBuffer,
                         const XmsBlock& block)
    : machine_(machine), xms_(xms) {
  // Handle 0 makes the source offset a far pointer; the staging buffer must hold the largest run
  // stored.
  move_.SourceHandle = 0;
  move_.SourceOffset = stagingBuffer.packed();
  move_.DestHandle = block.handle();
  move_.DestOffset = 0;
}

void BlockStager::store(std::span<const std::int16_t> samples) {
  move_.Length = static_cast<std::uint32_t>(samples.size_bytes());
  std::memcpy(machine_.memory().bytes(machine::FarPointer::unpacked(move_.SourceOffset), move_.Length).data(),
              samples.data(), move_.Length);
  xms_.XmsMove(move_);
  // 256 samples advance the offset by 512 bytes.
  move_.DestOffset += move_.Length;
}

}  // namespace cascata::sounddrv
