#pragma once
#include <cstdint>

#include "platform/machine/far_pointer.hpp"
#include "politon/block_buffer.hpp"
#include "sounddrv/block_stager.hpp"

namespace cascata::soundfile {
class SoundFileWriter;
}

namespace cascata::politon {

// Takes the synthesis blocks: to the output file when one was chosen, and through the
// staging buffer in conventional memory into the sound's extended-memory block, one after
// the other from offset 0.
class SoundStore final : public BlockSink {
 public:
  // The staging buffer is a global of the program (Machine::reserveGlobal, 8192 bytes).
  SoundStore(machine::Machine& machine, sounddrv::XmsStore& xms, machine::FarPointer stagingBuffer,
             const sounddrv::XmsBlock& sound, soundfile::SoundFileWriter* file);

  void emit(Block block) override;
  // After the padded last block: the file is closed and extended memory gets one more block
  // of zeros, so that playback runs into silence.
  void finish();

 private:
  soundfile::SoundFileWriter* file_;
  sounddrv::BlockStager stager_;
};

}  // namespace cascata::politon
