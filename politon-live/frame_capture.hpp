#pragma once
#include <cstdint>

#include "platform/machine/far_pointer.hpp"
#include "politon-live/block_buffer.hpp"
#include "politon-live/integer_fft.hpp"
#include "sounddrv/card_transfer.hpp"
#include "sounddrv/xms_block.hpp"

namespace cascata::live {

inline constexpr std::uint16_t kRateHz = 8000;
inline constexpr int kFrameSamples = 1024;
// The frame's extended-memory block, in KB and in the bytes that ask for.
inline constexpr std::uint16_t kFrameBlockKb = 3;

// The frame in the BlockBuffer under a triangular window, laid into the transform's real parts
// last sample first, with the imaginary parts cleared.
void windowFrame(const BlockBuffer& frame, FftData& data);

// One receive frame: 1024 samples recorded through the card's two halves into a 3 KB
// extended-memory block, fetched into the BlockBuffer and windowed into the transform.
class FrameCapture {
 public:
  enum class Start { Recording, NoMemory, NoCard };

  // A run that ends during a capture does not leave the card calling into a capture that is
  // gone, nor its block taken: the transfer and the block are given back with the capture.
  FrameCapture(machine::Machine& machine, sounddrv::SbDriver& sb, sounddrv::XmsStore& xms, BlockBuffer& blockBuffer)
      : sb_(sb), xms_(xms), blockBuffer_(blockBuffer), transfer_(machine, sb), block_(xms) {}
  FrameCapture(const FrameCapture&) = delete;
  FrameCapture& operator=(const FrameCapture&) = delete;

  // On NoMemory nothing is held but the DMA buffer; on NoCard neither the buffer nor the
  // block is held any more.
  Start StartCapture();
  void RxHalfDone();
  // The card closed and the buffer given back; the block stays for FetchFrame.
  void StopCapture();
  void FetchFrame();
  // The frame windowed into data and transformed; the block is given back.
  void PrepareSpectrum(FftData& data, const LiveTables& tables);
  // Gives back whatever a capture that will not be finished still holds.
  void abandon();

 private:
  sounddrv::SbDriver& sb_;
  sounddrv::XmsStore& xms_;
  BlockBuffer& blockBuffer_;
  sounddrv::CardTransfer transfer_;
  sounddrv::XmsBlock block_;
  std::int32_t RxXmsOffset = 0;
  sounddrv::XmsMoveRecord move_;
};

}  // namespace cascata::live
