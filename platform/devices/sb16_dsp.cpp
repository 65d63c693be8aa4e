/*
 * Collects the bytes a program writes to the card's ports into commands, and turns the 16-bit
 * transfer commands into a run of sample blocks between the DMA channel and the audio stream.
 * finishBlock moves one block and raises the interrupt; it is reached from a timed clock event or,
 * with a stream that sets the pace, through a queued pace check. The acknowledgement of a paced
 * block asks for the next check. Pause, stop and reset have to change both the transfer record and
 * what is queued on the clock.
 */
#include "platform/devices/sb16_dsp.hpp"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string_view>

namespace cascata::dev {

namespace {
constexpr std::uint16_t kMixerIndex = 0x4, kMixerData = 0x5, kReset = 0x6, kReadData = 0xA, kWrite = 0xC,
                        kReadStatus = 0xE, kAck16 = 0xF;
constexpr std::uint8_t kResetAnswer = 0xAA;
constexpr std::uint8_t kVersionMajor = 4, kVersionMinor = 13;
constexpr std::string_view kCopyright = "COPYRIGHT (C) CREATIVE TECHNOLOGY LTD, 1992.";
constexpr int kMinRateHz = 5000, kMaxRateHz = 45000;

// How many parameter bytes follow a command byte.
int parameterCount(std::uint8_t command) {
  // Three bytes follow either group. C0h to CFh start nothing in execute, but their parameters
  // must still be counted or they would be taken for new commands.
  if ((command & 0xF0) == 0xB0 || (command & 0xF0) == 0xC0) return 3;
  switch (command) {
    case 0x10: case 0x38: case 0x40: case 0xE0: case 0xE2: case 0xE4: return 1;
    case 0x14: case 0x16: case 0x17: case 0x24: case 0x41: case 0x42: case 0x48:
    case 0x74: case 0x75: case 0x76: case 0x77: case 0x80: return 2;
    default: return 0;
  }
}
}  // namespace

Sb16Dsp::Sb16Dsp(machine::PortBus& ports, machine::DeviceClock& clock, IrqLine irq, DmaChannel dma, Config config)
    : bus_(ports), clock_(clock), irq_(irq), dma_(dma), config_(config) {
  claim_ = machine::PortClaim(ports, config.basePort, 0x10, ports_);
}

Sb16Dsp::~Sb16Dsp() {
  std::lock_guard lock(bus_.deviceLock());
  ++eventGeneration_;
  if (blockEvent_ != 0) clock_.cancel(blockEvent_);
  // A stream that sets the pace must stop waking a card that is no more.
  if (transfer_.active && transfer_.paced && audio_ != nullptr) audio_->stop();
  // A pace check still queued holds its own share of the link, finds null here and leaves the
  // destroyed card alone.
  paceLink_->dsp = nullptr;
}

void Sb16Dsp::attachAudio(AudioStream* stream) {
  std::lock_guard lock(bus_.deviceLock());
  audio_ = stream;
}

void Sb16Dsp::updateIrqLine() {
  // Both interrupt sources share one line, so it drops only when neither is pending.
  if (irq8Pending_ || irq16Pending_)
    irq_.raise();
  else
    irq_.lower();
}

void Sb16Dsp::writeReset(std::uint8_t value) {
  if (value & 1) {
    stopTransfer();
    output_.clear();
    command_.clear();
    irq8Pending_ = irq16Pending_ = false;
    updateIrqLine();
    resetHeld_ = true;
  } else if (resetHeld_) {
    resetHeld_ = false;
    output_.push_back(kResetAnswer);
  }
}

void Sb16Dsp::writeCommandByte(std::uint8_t value) {
  if (resetHeld_) return;
  command_.push_back(value);
  // The size includes the command byte: 41h with its two parameters runs at the third byte, when 3
  // > 2.
  if (static_cast<int>(command_.size()) > parameterCount(command_[0])) {
    execute();
    command_.clear();
  }
}

void Sb16Dsp::execute() {
  std::uint8_t command = command_[0];
  auto parameter = [this](std::size_t i) { return command_[i]; };
  if ((command & 0xF0) == 0xB0) {
    // The length arrives low byte first, unlike the rate of 41h and 42h, which comes high byte
    // first.
    if ((command & 1) == 0)
      startTransfer(command, parameter(1), static_cast<std::uint16_t>(parameter(2) | (parameter(3) << 8)));
    return;
  }
  switch (command) {
    // The divisor runs from 1 to 256, so it is never zero; a parameter of 165 gives 1000000 / 91 =
    // 10989 Hz.
    case 0x40: rateHz_ = std::clamp(1000000 / (256 - parameter(1)), kMinRateHz, kMaxRateHz); break;
    case 0x41:
    case 0x42: rateHz_ = std::clamp((parameter(1) << 8) | parameter(2), kMinRateHz, kMaxRateHz); break;
    case 0xD5:  // pause 16-bit DMA
      if (transfer_.active && !transfer_.paused) {
        transfer_.paused = true;
        transfer_.pausedAtUs = clock_.nowUs();
        cancelBlockEvent();
        // The sound stops on purpose: the stream plays out what it holds and counts no stall.
        if (transfer_.paced) audio_->stop();
      }
      break;
    case 0xD6:  // continue 16-bit DMA
      if (transfer_.active && transfer_.paused) {
        transfer_.paused = false;
        // Shifting the start by the pause keeps the rest of the block as long as it was: paused at
        // 300 us and continued at 500, the block ends 200 us later.
        transfer_.startUs += clock_.nowUs() - transfer_.pausedAtUs;
        if (transfer_.paced)
          beginStream();
        else
          scheduleBlockEnd();
      }
      break;
    case 0xD8: output_.push_back(0xFF); break;  // speaker status: on
    // Takes effect when the current block finishes; the next startTransfer clears it with the rest
    // of the record.
    case 0xD9: transfer_.leaveAutoInitialise = true; break;
    case 0xE0: output_.push_back(static_cast<std::uint8_t>(~parameter(1))); break;
    case 0xE1:
      output_.push_back(kVersionMajor);
      output_.push_back(kVersionMinor);
      break;
    case 0xE3:
      for (char c : kCopyright) output_.push_back(static_cast<std::uint8_t>(c));
      output_.push_back(0);
      break;
    case 0xE4: testRegister_ = parameter(1); break;
    case 0xE8: output_.push_back(testRegister_); break;
    case 0xF2:
      irq8Pending_ = true;
      updateIrqLine();
      break;
    case 0xF3: raiseIrq16(); break;
    default: break;  // speaker, 8-bit transfers and the rest change nothing we model
  }
}

void Sb16Dsp::startTransfer(std::uint8_t command, std::uint8_t /*mode*/, std::uint16_t lengthMinusOne) {
  // The old transfer must end before its record is overwritten, or its block event would finish a
  // block of the new one.
  stopTransfer();
  transfer_ = Transfer{};
  transfer_.active = true;
  transfer_.autoInitialise = command & 0x04;
  transfer_.direction = (command & 0x08) ? AudioDirection::Capture : AudioDirection::Playback;
  // Widened before adding, since a length of FFFFh means 65536 samples, which 16 bits cannot hold.
  transfer_.blockSamples = std::uint32_t{lengthMinusOne} + 1;
  transfer_.startUs = clock_.nowUs();
  // A copy, so a rate command during the transfer applies only from the next one.
  transfer_.rateHz = rateHz_;
  beginStream();
}

void Sb16Dsp::beginStream() {
  transfer_.paced = false;
  if (audio_ != nullptr) {
    audio_->start(transfer_.direction, transfer_.rateHz);
    transfer_.paced = audio_->setsPace([this] { requestPaceCheck(); });
  }
  if (transfer_.paced)
    requestPaceCheck();
  else
    scheduleBlockEnd();
}

// Called from the stream's thread as well as the card's: the check itself runs as a device
// event, and one queued check stands for any number of requests.
void Sb16Dsp::requestPaceCheck() {
  if (paceLink_->checkQueued.exchange(true)) return;
  clock_.schedule(clock_.nowUs(), [link = paceLink_] {
    // Cleared before the check runs: finishBlock may ask for another check from inside servePace,
    // and that request would otherwise be lost.
    link->checkQueued = false;
    if (link->dsp != nullptr) link->dsp->servePace();
  });
}

void Sb16Dsp::servePace() {
  // The state may have changed since the check was queued, so it is tested again here; a check
  // turned away by a pending interrupt is asked for anew at the acknowledgement.
  if (!transfer_.active || !transfer_.paced || transfer_.paused || irq16Pending_) return;
  if (audio_ != nullptr && audio_->readyFor(transfer_.blockSamples)) finishBlock();
}

void Sb16Dsp::stopTransfer() {
  if (!transfer_.active) return;
  cancelBlockEvent();
  transfer_.active = false;
  transfer_.paused = false;
  if (audio_ != nullptr) audio_->stop();
}

void Sb16Dsp::cancelBlockEvent() {
  // The new generation also disarms an event that cancel can no longer stop.
  ++eventGeneration_;
  if (blockEvent_ != 0) clock_.cancel(blockEvent_);
  blockEvent_ = 0;
}

std::int64_t Sb16Dsp::blockEndUs() const {
  // Counted from the start of the transfer so that rounding does not add up: at 11025 Hz two
  // blocks of 1000 samples end at 181405 us, not at twice 90702.
  std::uint64_t samples = transfer_.samplesDone + transfer_.blockSamples;
  return transfer_.startUs + static_cast<std::int64_t>(samples * 1000000 / static_cast<std::uint64_t>(transfer_.rateHz));
}

void Sb16Dsp::scheduleBlockEnd() {
  std::uint64_t generation = ++eventGeneration_;
  blockEvent_ = clock_.schedule(blockEndUs(), [this, generation] {
    if (generation != eventGeneration_) return;
    blockEvent_ = 0;
    finishBlock();
  });
}

void Sb16Dsp::finishBlock() {
  std::size_t count = transfer_.blockSamples;
  // Zeros first, so that whatever the DMA channel does not deliver is played as silence.
  words_.assign(count, 0);
  samples_.assign(count, 0);
  std::size_t moved;
  if (transfer_.direction == AudioDirection::Playback) {
    moved = dma_.readFromMemory(words_);
    std::memcpy(samples_.data(), words_.data(), moved * sizeof(std::uint16_t));
    if (audio_ != nullptr) audio_->play(samples_);
  } else {
    if (audio_ != nullptr) audio_->capture(samples_);
    std::memcpy(words_.data(), samples_.data(), count * sizeof(std::uint16_t));
    moved = dma_.writeToMemory(words_);
  }
  // Must come before scheduleBlockEnd, which works out the next block's end from this count.
  transfer_.samplesDone += count;
  // A block the DMA channel did not serve in full (masked, say) never completes at the card.
  if (moved == count) raiseIrq16();
  if (!transfer_.autoInitialise || transfer_.leaveAutoInitialise)
    stopTransfer();
  else if (!transfer_.paced)
    scheduleBlockEnd();
  else if (!irq16Pending_)
    requestPaceCheck();  // otherwise the acknowledgement asks for the next block
}

void Sb16Dsp::raiseIrq16() {
  irq16Pending_ = true;
  updateIrqLine();
}

std::uint8_t Sb16Dsp::mixerRead() const {
  switch (mixerIndex_) {
    case 0x80: {
      switch (config_.irq) {
        case 2: return 0x01;
        case 5: return 0x02;
        case 7: return 0x04;
        case 10: return 0x08;
        default: return 0x00;
      }
    }
    // Bit 1 is always set and the 16-bit channel adds its own: channel 5 gives 22h.
    case 0x81: return static_cast<std::uint8_t>(0x02 | (1u << config_.dmaChannel16));
    case 0x82: return static_cast<std::uint8_t>((irq8Pending_ ? 0x01 : 0) | (irq16Pending_ ? 0x02 : 0));
    default: return 0x00;
  }
}

std::uint8_t Sb16Dsp::Ports::readPort(std::uint16_t port) {
  Sb16Dsp& dsp = owner_;
  switch (port - dsp.config_.basePort) {
    case kMixerData: return dsp.mixerRead();
    case kReadData:
      // With nothing queued the last byte is repeated, FFh before there has been one.
      if (!dsp.output_.empty()) {
        dsp.lastOutput_ = dsp.output_.front();
        dsp.output_.pop_front();
      }
      return dsp.lastOutput_;
    case kWrite: return 0x7F;  // bit 7 clear: ready for a byte at any time
    case kReadStatus:
      // Reading the status is also what acknowledges the 8-bit interrupt; bit 7 of the answer
      // tells whether a byte waits at base+0Ah.
      if (dsp.irq8Pending_) {
        dsp.irq8Pending_ = false;
        dsp.updateIrqLine();
      }
      return dsp.output_.empty() ? 0x7F : 0xFF;
    case kAck16:
      if (dsp.irq16Pending_) {
        dsp.irq16Pending_ = false;
        dsp.updateIrqLine();
        // servePace refuses blocks while the interrupt is pending, so without this request a paced
        // transfer could stand still after its first block.
        if (dsp.transfer_.active && dsp.transfer_.paced) dsp.requestPaceCheck();
      }
      return 0xFF;
    default: return 0xFF;
  }
}

void Sb16Dsp::Ports::writePort(std::uint16_t port, std::uint8_t value) {
  Sb16Dsp& dsp = owner_;
  switch (port - dsp.config_.basePort) {
    case kMixerIndex: dsp.mixerIndex_ = value; break;
    case kReset: dsp.writeReset(value); break;
    case kWrite: dsp.writeCommandByte(value); break;
    default: break;
  }
}

}  // namespace cascata::dev
