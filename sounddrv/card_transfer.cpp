/*
 * Tracks what one transfer has taken from the driver, with a flag for each thing, so that giving
 * back twice does no harm.
 */
#include "sounddrv/card_transfer.hpp"

#include "platform/machine/machine.hpp"

namespace cascata::sounddrv {

void CardTransfer::allocateBuffer() {
  // A second allocation would otherwise lose the first buffer.
  releaseBuffer();
  sb_.SbAllocBuffer(buffer_, kHalfSamples);
  holdsBuffer_ = true;
}

machine::FarPointer CardTransfer::halfAddress(int half) const {
  // Half 1 starts at the buffer, half 2 512 bytes further on.
  return machine::FarPointer::normalised(buffer_.linear() + kHalfBytes * static_cast<std::uint32_t>(half - 1));
}

std::span<std::uint8_t> CardTransfer::halfBytes(int half) {
  return machine_.memory().bytes(halfAddress(half).linear(), kHalfBytes);
}

bool CardTransfer::init(std::uint8_t direction, std::uint16_t rateHz, SbDriver::Callback onHalfDone) {
  sb_.SbSetCallback(std::move(onHalfDone));
  // Set even if SbInit then fails, so that stopCard still drops the callback.
  holdsCallback_ = true;
  cardStarted_ = sb_.SbInit(kBasePort, kIrq, kDmaChannel, direction, rateHz);
  return cardStarted_;
}

void CardTransfer::stopCard() {
  if (cardStarted_) sb_.SbClose();
  cardStarted_ = false;
  // Only our own: another transfer's callback is not ours to drop.
  if (holdsCallback_) sb_.SbSetCallback(nullptr);
  holdsCallback_ = false;
}

void CardTransfer::releaseBuffer() {
  if (holdsBuffer_) sb_.SbFreeBuffer(buffer_);
  holdsBuffer_ = false;
}

}  // namespace cascata::sounddrv
