#pragma once
#include <cstdint>
#include <atomic>
#include <deque>
#include <memory>
#include <vector>

#include "platform/devices/audio_stream.hpp"
#include "platform/devices/dma.hpp"
#include "platform/devices/pic.hpp"
#include "platform/machine/device_clock.hpp"
#include "platform/machine/port_bus.hpp"

namespace cascata::dev {

// The digital sound processor of a Sound Blaster 16 (DSP version 4.13) at its base port, with
// the mixer's interrupt status. It answers the reset handshake, takes the rate commands and the
// 16-bit transfer commands (single-cycle and auto-initialise, input and output), pauses and
// continues, leaves auto-initialise mode, and after every block of samples moved through its
// DMA channel raises its IRQ until the program acknowledges it at base+0Fh. Samples go to and
// come from the attached audio stream; without one, output is dropped and input is silence.
// A stream with a clock of its own sets the pace instead of the card's clock: a block ends when
// the stream is ready for it, and never while the last block's interrupt waits for its
// acknowledgement, so that the program's refill of a half always comes before the card reads it
// again. Only 16-bit mono transfers move sound; 8-bit transfer commands are taken and ignored.
class Sb16Dsp {
 public:
  struct Config {
    std::uint16_t basePort = 0x220;
    int irq = 5;
    int dmaChannel16 = 5;
  };

  Sb16Dsp(machine::PortBus& ports, machine::DeviceClock& clock, IrqLine irq, DmaChannel dma, Config config);
  ~Sb16Dsp();
  Sb16Dsp(const Sb16Dsp&) = delete;
  Sb16Dsp& operator=(const Sb16Dsp&) = delete;

  // The backend; swapped only while no transfer runs (before the program starts, in practice).
  void attachAudio(AudioStream* stream);

  // What tests look at: whether a transfer runs and the sample rate last given.
  bool transferRunning() const { return transfer_.active; }
  bool paused() const { return transfer_.paused; }
  int rateHz() const { return rateHz_; }

 private:
  class Ports final : public machine::PortHandler {
   public:
    explicit Ports(Sb16Dsp& owner) : owner_(owner) {}
    std::uint8_t readPort(std::uint16_t port) override;
    void writePort(std::uint16_t port, std::uint8_t value) override;

   private:
    Sb16Dsp& owner_;
  };
  struct Transfer {
    bool active = false;
    bool paused = false;
    bool autoInitialise = false;
    bool leaveAutoInitialise = false;
    AudioDirection direction = AudioDirection::Playback;
    std::uint32_t blockSamples = 0;
    std::int64_t startUs = 0;       // moved forward by the length of every pause
    std::uint64_t samplesDone = 0;  // since startUs
    std::int64_t pausedAtUs = 0;
    int rateHz = 0;
    bool paced = false;  // by the stream rather than by the card's clock
  };
  // What a pace check queued on the clock finds of the card; it outlives the card.
  struct PaceLink {
    explicit PaceLink(Sb16Dsp* owner) : dsp(owner) {}
    Sb16Dsp* dsp;  // null once the card is gone; read and written with the device lock held
    std::atomic<bool> checkQueued{false};
  };

  void writeReset(std::uint8_t value);
  void writeCommandByte(std::uint8_t value);
  void execute();
  void startTransfer(std::uint8_t command, std::uint8_t mode, std::uint16_t lengthMinusOne);
  void stopTransfer();
  void scheduleBlockEnd();
  void beginStream();
  void requestPaceCheck();
  void servePace();
  void finishBlock();
  void raiseIrq16();
  void updateIrqLine();
  void cancelBlockEvent();
  std::int64_t blockEndUs() const;
  std::uint8_t mixerRead() const;

  machine::PortBus& bus_;
  machine::DeviceClock& clock_;
  IrqLine irq_;
  DmaChannel dma_;
  Config config_;
  AudioStream* audio_ = nullptr;

  bool resetHeld_ = false;
  std::deque<std::uint8_t> output_;
  std::uint8_t lastOutput_ = 0xFF;
  std::vector<std::uint8_t> command_;  // the command byte and the parameters so far
  int rateHz_ = 11025;
  bool irq16Pending_ = false;
  bool irq8Pending_ = false;
  std::uint8_t testRegister_ = 0;
  std::uint8_t mixerIndex_ = 0;
  Transfer transfer_;
  machine::DeviceClock::EventId blockEvent_ = 0;
  std::uint64_t eventGeneration_ = 0;  // an event of an earlier generation does nothing
  std::shared_ptr<PaceLink> paceLink_ = std::make_shared<PaceLink>(this);
  std::vector<std::int16_t> samples_;
  std::vector<std::uint16_t> words_;

  Ports ports_{*this};
  machine::PortClaim claim_;
};

}  // namespace cascata::dev
