/*
 * Sends each synthesized block to the output file, if there is one, and through the stager to
 * extended memory; finish comes after the last block.
 */
#include "politon/sound_store.hpp"

#include <array>

#include "soundfile/sound_file_writer.hpp"

namespace cascata::politon {

SoundStore::SoundStore(machine::Machine& machine, sounddrv::XmsStore& xms, machine::FarPointer stagingBuffer,
                       const sounddrv::XmsBlock& sound, soundfile::SoundFileWriter* file)
    : file_(file), stager_(machine, xms, stagingBuffer, sound) {}

void SoundStore::emit(Block block) {
  if (file_) file_->writeSamples(block);
  stager_.store(block);
}

void SoundStore::finish() {
  if (file_) file_->close();
  // Static storage keeps these 8192 bytes off the stack.
  static constexpr std::array<std::int16_t, kBlockSamples> kSilence{};
  stager_.store(kSilence);
}

}  // namespace cascata::politon
