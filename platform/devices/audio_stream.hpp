#pragma once
#include <cstdint>
#include <span>

namespace cascata::dev {

enum class AudioDirection { Playback, Capture };

// Where the sound card's converters meet the outside world: a host audio backend. The card
// calls it from its own thread with the device lock held, block by block as its time passes.
class AudioStream {
 public:
  virtual ~AudioStream() = default;
  // A transfer begins; samples follow at rateHz, 16-bit signed mono, until stop.
  virtual void start(AudioDirection direction, int rateHz) = 0;
  virtual void play(std::span<const std::int16_t> samples) = 0;
  // Fills samples with the next stretch of line input.
  virtual void capture(std::span<std::int16_t> samples) = 0;
  virtual void stop() = 0;
};

}  // namespace cascata::dev
