#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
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

  // A stream with a clock of its own (a sound device on the wall clock) sets the pace of the
  // transfer just started, so that the card and the device cannot drift apart: it answers
  // true, and from then until stop calls wake, from any thread, whenever it may have become
  // ready for another block. Any other stream leaves the pace to the card's clock.
  virtual bool setsPace(std::function<void()> /*wake*/) { return false; }
  // Under its own pace: whether the stream can take (playback) or has delivered (capture) a
  // block of this many samples now.
  virtual bool readyFor(std::size_t /*blockSamples*/) { return false; }
  // How long until the sound handed over so far has really been played: a device still holds
  // what is queued for it and its own buffers when the transfer ends. 0 where play is the end.
  virtual std::int64_t playbackTailUs() const { return 0; }

  // Whether playback at rateHz reaches a sound output now: for a device that opens only when
  // it is used, opened for that rate and taking samples. A transmitter is keyed only when it
  // does, so that no carrier goes out for a sound that plays nowhere.
  virtual bool playbackOpen(int /*rateHz*/) { return true; }
  // The sound handed over and not yet played is dropped, not played: the lines that keyed
  // the transmitter for it are dropping now (before the process is suspended, say).
  virtual void dropPlayback() {}
};

}  // namespace cascata::dev
