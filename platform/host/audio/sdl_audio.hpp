#pragma once
#include <SDL.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/host/audio/audio_backend.hpp"
#include "platform/host/audio/device_rate_adapter.hpp"
#include "platform/host/audio/rate_converter.hpp"
#include "platform/host/audio/sound_queues.hpp"

namespace cascata::host {

// The host's sound device through SDL2: 16-bit mono playback and capture at the card's rate,
// or, where the device runs at a rate of its own, converted to and from it by the suite's rate
// converter (SDL converting only the sample format and channels); SDL_AUDIODRIVER picks SDL's
// driver (disk reads and writes files, for tests). On the wall clock the device sets the card's pace: the card
// finishes a playback block when the device has played enough to leave room for it behind the
// lead, and a capture block when the device has delivered it. On the virtual clock the card
// keeps its own pace and the device plays and records what it can.
class SdlAudio final : public AudioBackend {
 public:
  // The devices named, or SDL's default ones where a name is empty.
  static std::unique_ptr<SdlAudio> open(bool wallClock, std::string& reason, std::string playbackDevice = {},
                                        std::string captureDevice = {});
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
  SdlAudio(bool wallClock, std::string playbackDevice, std::string captureDevice)
      : wallClock_(wallClock), playbackDeviceName_(std::move(playbackDevice)), captureDeviceName_(std::move(captureDevice)) {}
  // bufferSamples: what the device takes at once, counted at the card's rate.
  SDL_AudioDeviceID openDevice(bool isCapture, int rateHz, std::size_t& bufferSamples, int& deviceRateHz);
  void startPlayback(int rateHz);
  void startCapture(int rateHz);
  void stopListening();
  void drainPlayback();
  std::int64_t durationUs(std::size_t samples) const;
  // What the playing device holds beyond the card's queue: its buffers, and the conversion.
  std::int64_t heldBeyondQueueUs(std::size_t deviceSamples) const;
  // SDL's audio threads: what the playing device takes, what the capturing one delivers.
  static void feedDevice(void* self, Uint8* stream, int lengthBytes);
  static void takeFromDevice(void* self, Uint8* stream, int lengthBytes);

  bool wallClock_;
  std::string playbackDeviceName_, captureDeviceName_;
  SDL_AudioDeviceID playbackDevice_ = 0, captureDevice_ = 0;
  int playbackRateHz_ = 0, captureRateHz_ = 0;  // the card's
  int playbackDeviceRateHz_ = 0, captureDeviceRateHz_ = 0;
  std::size_t playbackBufferSamples_ = 0;  // what the playing device takes at once
  bool listening_ = false;
  bool reportedFailure_ = false;

  // Shared with SDL's audio threads. Never held while SDL opens, pauses or closes a device,
  // which waits for those threads.
  mutable std::mutex lock_;
  dev::AudioDirection direction_ = dev::AudioDirection::Playback;
  PlaybackQueue playback_;
  std::unique_ptr<PlaybackRateAdapter> playbackRate_;  // where the device's rate is another
  std::unique_ptr<RateConverter> captureRate_;
  // When the last sound the device took will have left it: it plays one buffer while it holds
  // the next.
  std::int64_t soundHeldUntilUs_ = 0;
  CaptureQueue capture_;
  std::vector<std::int16_t> captured_;  // the device's sound at the card's rate
  std::function<void()> wake_;  // while a transfer on the device's pace runs
  std::uint64_t feeds_ = 0;     // how often the playing device has taken sound
};

}  // namespace cascata::host
