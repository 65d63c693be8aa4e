#pragma once
#include <SDL.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/host/audio/audio_backend.hpp"
#include "platform/host/audio/sound_queues.hpp"

namespace cascata::host {

// The host's sound device through SDL2: 16-bit mono playback and capture at the card's rate,
// SDL converting to whatever the device wants; SDL_AUDIODRIVER picks SDL's driver (disk reads
// and writes files, for tests). On the wall clock the device sets the card's pace: the card
// finishes a playback block when the device has played enough to leave room for it behind the
// lead, and a capture block when the device has delivered it. On the virtual clock the card
// keeps its own pace and the device plays and records what it can.
class SdlAudio final : public AudioBackend {
 public:
  static std::unique_ptr<SdlAudio> open(bool wallClock, std::string& reason);
  ~SdlAudio() override;

  std::string name() const override { return "device"; }
  void start(dev::AudioDirection direction, int rateHz) override;
  void play(std::span<const std::int16_t> samples) override;
  void capture(std::span<std::int16_t> samples) override;
  void stop() override;
  bool setsPace(std::function<void()> wake) override;
  bool readyFor(std::size_t blockSamples) override;
  std::int64_t playbackTailUs() const override;
  bool playbackOpen(int rateHz) override;
  void dropPlayback() override;
  std::string stallReport() const override;

 private:
  explicit SdlAudio(bool wallClock) : wallClock_(wallClock) {}
  SDL_AudioDeviceID openDevice(bool isCapture, int rateHz, std::size_t& bufferSamples);
  void startPlayback(int rateHz);
  void startCapture(int rateHz);
  void stopListening();
  void drainPlayback();
  std::int64_t durationUs(std::size_t samples) const;
  // SDL's audio threads: what the playing device takes, what the capturing one delivers.
  static void feedDevice(void* self, Uint8* stream, int lengthBytes);
  static void takeFromDevice(void* self, Uint8* stream, int lengthBytes);

  bool wallClock_;
  SDL_AudioDeviceID playbackDevice_ = 0, captureDevice_ = 0;
  int playbackRateHz_ = 0, captureRateHz_ = 0;
  std::size_t playbackBufferSamples_ = 0;  // what the playing device takes at once
  bool listening_ = false;
  bool reportedFailure_ = false;

  // Shared with SDL's audio threads. Never held while SDL opens, pauses or closes a device,
  // which waits for those threads.
  mutable std::mutex lock_;
  dev::AudioDirection direction_ = dev::AudioDirection::Playback;
  PlaybackQueue playback_;
  // When the last sound the device took will have left it: it plays one buffer while it holds
  // the next.
  std::int64_t soundHeldUntilUs_ = 0;
  CaptureQueue capture_;
  std::function<void()> wake_;  // while a transfer on the device's pace runs
  std::uint64_t feeds_ = 0;     // how often the playing device has taken sound
};

}  // namespace cascata::host
