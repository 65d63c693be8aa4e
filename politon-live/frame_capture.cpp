/*
 * Records one frame of sound and turns it into a spectrum. StartCapture sets the card going, and
 * RxHalfDone moves finished halves of the DMA buffer into the extended-memory block. StopCapture,
 * FetchFrame and PrepareSpectrum must then follow in that order, since the last one frees the
 * block that the fetch reads.
 */
#include "politon-live/frame_capture.hpp"

#include <algorithm>

#include "platform/runtime/rounding.hpp"

namespace cascata::live {

namespace {
constexpr std::int32_t kFrameBytes = 2 * kFrameSamples;
constexpr std::uint32_t kHalfBytes = 2 * kHalfSamples;
constexpr std::uint8_t kRecord = 0;
}  // namespace

FrameCapture::~FrameCapture() { Abandon(); }

FrameCapture::Start FrameCapture::StartCapture() {
  sb_.SbAllocBuffer(buffer_, kHalfSamples);
  holdsBuffer_ = true;
  xms_.XmsInit();
  if (!xms_.XmsAlloc(handle_, kFrameBlockKb)) return Start::NoMemory;
  holdsBlock_ = true;
  RxXmsOffset = 0;
  auto bytes = machine_.memory().bytes(buffer_, 2 * kHalfBytes);
  std::fill(bytes.begin(), bytes.end(), std::uint8_t{0xFF});
  sb_.SbSetCallback([this] { RxHalfDone(); });
  cardStarted_ = sb_.SbInit(kBasePort, kIrq, kDmaChannel, kRecord, kRateHz);
  if (!cardStarted_) {
    Abandon();
    return Start::NoCard;
  }
  sb_.SbStart(kFrameSamples);
  return Start::Recording;
}

void FrameCapture::RxHalfDone() {
  // Four halves of 512 bytes fill the 2048-byte frame at offsets 0, 512, 1024 and 1536; a further
  // call must not write past it.
  if (RxXmsOffset >= kFrameBytes) return;
  move_.Length = static_cast<std::uint32_t>(std::min<std::int32_t>(kHalfBytes, kFrameBytes - RxXmsOffset));
  move_.SourceHandle = 0;
  // SbHalf counts from 1, so half 2 starts 512 bytes into the buffer.
  move_.SourceOffset = machine::FarPointer::normalised(buffer_.linear() + kHalfBytes * (sb_.SbHalf - 1)).packed();
  move_.DestHandle = handle_;
  move_.DestOffset = static_cast<std::uint32_t>(RxXmsOffset);
  xms_.XmsMove(move_);
  RxXmsOffset += kHalfBytes;
}

void FrameCapture::StopCapture() {
  // The card is closed before its buffer is freed, or it could still write into memory given back.
  if (cardStarted_) sb_.SbClose();
  cardStarted_ = false;
  sb_.SbSetCallback(nullptr);
  if (holdsBuffer_) sb_.SbFreeBuffer(buffer_);
  holdsBuffer_ = false;
}

void FrameCapture::FetchFrame() {
  sounddrv::XmsMoveRecord fetch;
  fetch.Length = kFrameBytes;
  fetch.SourceHandle = handle_;
  fetch.SourceOffset = 0;
  fetch.DestHandle = 0;
  fetch.DestOffset = blockBuffer_.address().packed();
  xms_.XmsMove(fetch);
}

void WindowFrame(const BlockBuffer& frame, FftData& data) {
  for (int i = 1; i <= kFrameSamples; ++i) {
    // The weight climbs from 1/512 at i = 1 to 1 at 512 and 513, then falls to 1/512 at 1024.
    const double weight = i <= 512 ? i / 512.0 : (1025 - i) / 512.0;
    data[2049 - 2 * i] = static_cast<std::int16_t>(rt::roundHalfEven(weight * frame[i]));
    data[2050 - 2 * i] = 0;
  }
}

void FrameCapture::PrepareSpectrum(FftData& data, const LiveTables& tables) {
  WindowFrame(blockBuffer_, data);
  IntegerFft(data, tables);
  xms_.XmsFree(handle_);
  holdsBlock_ = false;
}

void FrameCapture::Abandon() {
  StopCapture();
  if (holdsBlock_) xms_.XmsFree(handle_);
  holdsBlock_ = false;
}

}  // namespace cascata::live
