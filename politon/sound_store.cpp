/*
 * Stores the sound's blocks one after the other in extended memory by way of the staging buffer,
 * passing each to the file first if there is one. finish must come last, once the padded last
 * block is out.
 */
#include "politon/sound_store.hpp"

#include <array>
#include <cstring>

#include "platform/machine/machine.hpp"
#include "soundfile/sound_file_writer.hpp"

namespace cascata::politon {

SoundStore::SoundStore(machine::Machine& machine, sounddrv::XmsStore& xms, machine::FarPointer stagingBuffer,
                       std::uint16_t handle, soundfile::SoundFileWriter* file)
    : machine_(machine), xms_(xms), file_(file), stagingBuffer_(stagingBuffer) {
  move_.Length = kBlockBytes;
  move_.SourceHandle = 0;
  move_.SourceOffset = stagingBuffer_.packed();
  move_.DestHandle = handle;
  move_.DestOffset = 0;
}

void SoundStore::emit(Block block) {
  if (file_) file_->writeSamples(block);
  store(block);
}

// The move's answer is not looked at: the block was sized for every block stored here.
void SoundStore::store(Block block) {
  // A block must hold all 4096 samples, since 8192 bytes are copied whatever its length.
  std::memcpy(machine_.memory().bytes(stagingBuffer_, kBlockBytes).data(), block.data(), kBlockBytes);
  xms_.XmsMove(move_);
  move_.DestOffset += kBlockBytes;
}

void SoundStore::finish() {
  if (file_) file_->close();
  static constexpr std::array<std::int16_t, kBlockSamples> kSilence{};
  // Goes through store, not emit, so these zeros do not reach the file.
  store(kSilence);
}

}  // namespace cascata::politon
