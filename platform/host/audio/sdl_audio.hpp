#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/host/audio/audio_backend.hpp"

namespace cascata::host {

// The host's sound device through SDL2: 16-bit mono playback and capture at the card's rate,
// SDL converting to whatever the device wants. Samples are queued, not pulled, so the card's
// clock sets the pace; SDL_AUDIODRIVER picks SDL's driver (disk writes a file, for tests).
class SdlAudio final : public AudioBackend {
 public:
  static std::unique_ptr<SdlAudio> open(bool wallClock, std::string& reason);
  ~SdlAudio() override;

  std::string name() const override { return "device"; }
  void start(dev::AudioDirection direction, int rateHz) override;
  void play(std::span<const std::int16_t> samples) override;
  void capture(std::span<std::int16_t> samples) override;
  void stop() override;

 private:
  explicit SdlAudio(bool wallClock) : wallClock_(wallClock) {}
  SDL_AudioDeviceID openDevice(bool isCapture, int rateHz);
  void drainPlayback();

  bool wallClock_;
  SDL_AudioDeviceID playback_ = 0, capture_ = 0;
  int playbackRateHz_ = 0, captureRateHz_ = 0;
  bool reportedFailure_ = false;
};

}  // namespace cascata::host
