#include "platform/host/audio/sdl_audio.hpp"

#include <algorithm>
#include <vector>

#include "platform/runtime/operator_channel.hpp"

namespace cascata::host {

namespace {
constexpr int kDeviceBufferSamples = 256;
// Sound queued ahead when playback starts on the wall clock: two of the card's blocks.
constexpr int kLeadSamples = 512;
// How long a capture waits for the device to deliver what the card asks for.
constexpr Uint32 kCaptureWaitMs = 250;
}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open(bool wallClock, std::string& reason) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    reason = std::string("device: ") + SDL_GetError();
    return nullptr;
  }
  if (SDL_GetCurrentAudioDriver() == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    reason = "device: no audio driver";
    return nullptr;
  }
  return std::unique_ptr<SdlAudio>(new SdlAudio(wallClock));
}

SdlAudio::~SdlAudio() {
  drainPlayback();
  if (playback_ != 0) SDL_CloseAudioDevice(playback_);
  if (capture_ != 0) SDL_CloseAudioDevice(capture_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SDL_AudioDeviceID SdlAudio::openDevice(bool isCapture, int rateHz) {
  SDL_AudioSpec wanted{};
  wanted.freq = rateHz;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kDeviceBufferSamples;
  SDL_AudioSpec obtained{};
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, isCapture ? 1 : 0, &wanted, &obtained, 0);
  if (device == 0 && !reportedFailure_) {
    rt::tellOperator(std::string("device: cannot open the sound ") + (isCapture ? "input" : "output") + ": " +
                     SDL_GetError());
    reportedFailure_ = true;
  }
  return device;
}

void SdlAudio::start(dev::AudioDirection direction, int rateHz) {
  if (direction == dev::AudioDirection::Playback) {
    if (playback_ != 0 && playbackRateHz_ != rateHz) {
      drainPlayback();
      SDL_CloseAudioDevice(playback_);
      playback_ = 0;
    }
    if (playback_ == 0) {
      playback_ = openDevice(false, rateHz);
      playbackRateHz_ = rateHz;
      if (playback_ != 0) SDL_PauseAudioDevice(playback_, 0);
    }
    return;
  }
  if (capture_ != 0 && captureRateHz_ != rateHz) {
    SDL_CloseAudioDevice(capture_);
    capture_ = 0;
  }
  if (capture_ == 0) {
    capture_ = openDevice(true, rateHz);
    captureRateHz_ = rateHz;
  }
  if (capture_ != 0) {
    // A recording hears what comes in from now on, not what piled up while nobody listened.
    SDL_ClearQueuedAudio(capture_);
    SDL_PauseAudioDevice(capture_, 0);
  }
}

void SdlAudio::play(std::span<const std::int16_t> samples) {
  if (playback_ == 0) return;
  if (wallClock_ && SDL_GetQueuedAudioSize(playback_) == 0) {
    std::vector<std::int16_t> lead(kLeadSamples, 0);
    SDL_QueueAudio(playback_, lead.data(), static_cast<Uint32>(lead.size() * sizeof(std::int16_t)));
  }
  SDL_QueueAudio(playback_, samples.data(), static_cast<Uint32>(samples.size_bytes()));
}

void SdlAudio::capture(std::span<std::int16_t> samples) {
  std::size_t got = 0;
  if (capture_ != 0) {
    Uint32 startedMs = SDL_GetTicks();
    for (;;) {
      got += SDL_DequeueAudio(capture_, samples.data() + got,
                              static_cast<Uint32>((samples.size() - got) * sizeof(std::int16_t))) /
             sizeof(std::int16_t);
      if (got == samples.size() || SDL_GetTicks() - startedMs > kCaptureWaitMs) break;
      SDL_Delay(1);
    }
  }
  std::fill(samples.begin() + static_cast<std::ptrdiff_t>(got), samples.end(), 0);
}

void SdlAudio::stop() {
  // Playback plays out what is queued; capture stops listening.
  if (capture_ != 0) SDL_PauseAudioDevice(capture_, 1);
}

void SdlAudio::drainPlayback() {
  if (playback_ == 0) return;
  Uint32 queued = SDL_GetQueuedAudioSize(playback_);
  Uint32 limitMs = 500 + static_cast<Uint32>(1000.0 * queued / sizeof(std::int16_t) / std::max(playbackRateHz_, 1));
  Uint32 startedMs = SDL_GetTicks();
  while (SDL_GetQueuedAudioSize(playback_) > 0 && SDL_GetTicks() - startedMs < limitMs) SDL_Delay(5);
  // The device still holds its last buffer after the queue empties.
  SDL_Delay(static_cast<Uint32>(2000 * kDeviceBufferSamples / std::max(playbackRateHz_, 1)));
}

}  // namespace cascata::host
