/*
 * Records one frame piecewise into extended memory and turns it into a spectrum. The order is
 * StartCapture, StopCapture, FetchFrame, PrepareSpectrum: the last gives back the block that
 * FetchFrame reads.
 */
#include "politon-live/frame_capture.hpp"

#include <algorithm>

#include "platform/runtime/rounding.hpp"

namespace cascata::live {

namespace {
constexpr std::int32_t kFrameBytes = 2 * kFrameSamples;
constexpr std::uint32_t kHalfBytes = sounddrv::CardTransfer::kHalfBytes;
}  // namespace

FrameCapture::Start FrameCapture::StartCapture() {
  transfer_.allocateBuffer();
  if (!block_.allocate(kFrameBlockKb)) return Start::NoMemory;
  RxXmsOffset = 0;
  for (int half : {1, 2}) std::ranges::fill(transfer_.halfBytes(half), std::uint8_t{0xFF});
  // RxHalfDone uses the block and RxXmsOffset, so both are ready before the card can call it.
  if (!transfer_.init(sounddrv::CardTransfer::kRecord, kRateHz, [this] { RxHalfDone(); })) {
    abandon();
    return Start::NoCard;
  }
  transfer_.start(kFrameSamples);
  return Start::Recording;
}

void FrameCapture::RxHalfDone() {
  // The offset grows by a whole half even when the copy was cut short, so it may pass kFrameBytes;
  // later halves are then ignored.
  if (RxXmsOffset >= kFrameBytes) return;
  move_.Length = static_cast<std::uint32_t>(std::min<std::int32_t>(kHalfBytes, kFrameBytes - RxXmsOffset));
  // Handle 0 means conventional memory, with a packed far pointer as the offset.
  move_.SourceHandle = 0;
  move_.SourceOffset = transfer_.halfAddress(sb_.SbHalf).packed();
  move_.DestHandle = block_.handle();
  move_.DestOffset = static_cast<std::uint32_t>(RxXmsOffset);
  xms_.XmsMove(move_);
  RxXmsOffset += kHalfBytes;
}

void FrameCapture::StopCapture() { transfer_.close(); }

void FrameCapture::FetchFrame() {
  sounddrv::XmsMoveRecord fetch;
  fetch.Length = kFrameBytes;
  fetch.SourceHandle = block_.handle();
  fetch.SourceOffset = 0;
  fetch.DestHandle = 0;
  fetch.DestOffset = blockBuffer_.address().packed();
  xms_.XmsMove(fetch);
}

// The weight climbs from 1/512 at i = 1 to 1 at 512 and 513, then falls to 1/512 at 1024. Sample 1
// goes to data[2047], sample 1024 to data[1].
void windowFrame(const BlockBuffer& frame, FftData& data) {
  for (int i = 1; i <= kFrameSamples; ++i) {
    const double weight = i <= 512 ? i / 512.0 : (1025 - i) / 512.0;
    data[2049 - 2 * i] = static_cast<std::int16_t>(rt::roundHalfEven(weight * frame[i]));
    data[2050 - 2 * i] = 0;
  }
}

void FrameCapture::PrepareSpectrum(FftData& data, const LiveTables& tables) {
  windowFrame(blockBuffer_, data);
  IntegerFft(data, tables);
  block_.release();
}

void FrameCapture::abandon() {
  // Closed before the block goes, since RxHalfDone copies into that block.
  transfer_.close();
  block_.release();
}

}  // namespace cascata::live
