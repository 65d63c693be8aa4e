/*
 * Plays and records the card's sound through SDL2 devices, opened when start() first needs them
 * and kept open between transfers at the same rate. The card's side uses play() and capture(),
 * while SDL's own thread works the other end of the same queues in feedDevice and takeFromDevice;
 * lock_ guards what the two sides share. A transfer runs start(), then setsPace(), which relies on
 * the direction and device start() settled, then blocks as readyFor() allows, then stop(). The
 * callbacks do any rate conversion, so the queues hold samples at the card's rate.
 */
#include "platform/host/audio/sdl_audio.hpp"

#include <algorithm>
#include <chrono>

#include "platform/host/window/quiet_stderr.hpp"
#include "platform/host/window/sdl_library.hpp"

#include "platform/runtime/operator_channel.hpp"

namespace cascata::host {

namespace {
// Small, to keep the delay short: at 22,050 Hz, 256 samples last about 11.6 ms.
constexpr int kDeviceBufferSamples = 256;
// How long a capture off the device's pace waits for the device to deliver a block.
constexpr Uint32 kCaptureWaitMs = 250;
// How long an opened output may take before it asks for its first sound; one that has not by
// then plays nothing (a sound server that does not answer).
constexpr Uint32 kFirstFeedWaitMs = 500;

// The steady clock does not jump when the computer's time is set, so differences between two
// readings hold.
std::int64_t hostNowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::span<std::int16_t> samplesIn(Uint8* stream, int lengthBytes) {
  return {reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(lengthBytes) / sizeof(std::int16_t)};
}
}  // namespace

// Starts only SDL's audio subsystem. A device that cannot be opened shows up later, in start(),
// and not as a failure here.
std::unique_ptr<SdlAudio> SdlAudio::open(bool wallClock, std::string& reason, std::string playbackDevice,
                                         std::string captureDevice) {
  if (loadSdl(reason) == nullptr) {
    reason = "device: " + reason;
    return nullptr;
  }
  bool started = false;
  {
    QuietStderr quiet;
    started = sdl().InitSubSystem(SDL_INIT_AUDIO) == 0;
  }
  if (!started) {
    reason = std::string("device: ") + sdl().GetError();
    return nullptr;
  }
  if (sdl().GetCurrentAudioDriver() == nullptr) {
    // No object exists yet whose destructor would do this, so the successful InitSubSystem is
    // undone here.
    sdl().QuitSubSystem(SDL_INIT_AUDIO);
    reason = "device: no audio driver";
    return nullptr;
  }
  return std::unique_ptr<SdlAudio>(new SdlAudio(wallClock, std::move(playbackDevice), std::move(captureDevice)));
}

SdlAudio::~SdlAudio() {
  // Queued sound is played out before the device closes. Both devices must be closed before the
  // members go, since their callbacks use this object.
  drainPlayback();
  if (playbackDevice_ != 0) sdl().CloseAudioDevice(playbackDevice_);
  if (captureDevice_ != 0) sdl().CloseAudioDevice(captureDevice_);
  sdl().QuitSubSystem(SDL_INIT_AUDIO);
}

SDL_AudioDeviceID SdlAudio::openDevice(bool isCapture, int rateHz, std::size_t& bufferSamples, int& deviceRateHz) {
  SDL_AudioSpec wanted{};
  wanted.freq = rateHz;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kDeviceBufferSamples;
  wanted.callback = isCapture ? takeFromDevice : feedDevice;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  SDL_AudioDeviceID device = 0;
  {
    QuietStderr quiet;
    const std::string& name = isCapture ? captureDeviceName_ : playbackDeviceName_;
    // A null name asks SDL for the default device. Only the rate may differ from what was asked,
    // so samplesIn can rely on 16-bit mono.
    device = sdl().OpenAudioDevice(name.empty() ? nullptr : name.c_str(), isCapture ? 1 : 0, &wanted, &obtained,
                                   SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  }
  deviceRateHz = obtained.freq > 0 ? obtained.freq : rateHz;
  // The device's buffer counted in samples at the card's rate: 1,024 samples at 48,000 Hz become
  // 470 at 22,050 Hz.
  bufferSamples = static_cast<std::size_t>(
      RateConverter::outputLength(obtained.samples, deviceRateHz, rateHz));
  // start() tries again whenever the device is missing; the flag keeps the message from repeating
  // each time.
  if (device == 0 && !reportedFailure_) {
    rt::tellOperator(std::string("device: cannot open the sound ") + (isCapture ? "input" : "output") + ": " +
                     sdl().GetError());
    reportedFailure_ = true;
  }
  return device;
}

void SdlAudio::start(dev::AudioDirection direction, int rateHz) {
  if (direction == dev::AudioDirection::Playback)
    startPlayback(rateHz);
  else
    startCapture(rateHz);
  // Taken only now, because startPlayback and startCapture lock for themselves.
  std::lock_guard lock(lock_);
  direction_ = direction;
  if (direction == dev::AudioDirection::Playback) playback_.startTransfer(playbackBufferSamples_);
}

void SdlAudio::startPlayback(int rateHz) {
  // The station sends now: what the input hears meanwhile is not wanted afterwards.
  stopListening();
  if (playbackDevice_ != 0 && playbackRateHz_ != rateHz) {
    // What is queued has the old rate and must be played at it, so this comes before the device
    // and playbackRateHz_ change.
    drainPlayback();
    sdl().CloseAudioDevice(playbackDevice_);
    playbackDevice_ = 0;
  }
  if (playbackDevice_ == 0) {
    int deviceRateHz = rateHz;
    playbackDevice_ = openDevice(false, rateHz, playbackBufferSamples_, deviceRateHz);
    playbackRateHz_ = rateHz;
    playbackDeviceRateHz_ = deviceRateHz;
    // SDL opens a device paused, so the conversion is in place before feedDevice first runs.
    std::lock_guard lock(lock_);
    playbackRate_ = deviceRateHz != rateHz ? std::make_unique<PlaybackRateAdapter>(rateHz, deviceRateHz) : nullptr;
  }
  // Paused only when a sound was dropped; playing again for the next.
  if (playbackDevice_ != 0) sdl().PauseAudioDevice(playbackDevice_, 0);
}

// An open device may still never ask for sound. feeds_ rises with each buffer feedDevice fills,
// even a silent one, so one more feed proves that the output is running.
bool SdlAudio::playbackOpen(int rateHz) {
  startPlayback(rateHz);
  if (playbackDevice_ == 0) return false;
  auto feeds = [this] {
    std::lock_guard lock(lock_);
    return feeds_;
  };
  const std::uint64_t before = feeds();
  const Uint32 startedMs = sdl().GetTicks();
  while (feeds() == before) {
    // The unsigned difference stays right when the tick counter wraps round.
    if (sdl().GetTicks() - startedMs > kFirstFeedWaitMs) {
      rt::tellOperator("device: the sound output takes no sound");
      return false;
    }
    sdl().Delay(1);
  }
  return true;
}

void SdlAudio::dropPlayback() {
  if (playbackDevice_ == 0) return;
  // Paused first: the device's thread may be taking a buffer this moment.
  sdl().PauseAudioDevice(playbackDevice_, 1);
  std::lock_guard lock(lock_);
  playback_.drop();
  // Otherwise playbackTailUs() would go on counting sound that will no longer be heard.
  soundHeldUntilUs_ = 0;
  // What the conversion held goes too.
  if (playbackRate_) playbackRate_ = std::make_unique<PlaybackRateAdapter>(playbackRateHz_, playbackDeviceRateHz_);
}

void SdlAudio::startCapture(int rateHz) {
  if (captureDevice_ != 0 && captureRateHz_ != rateHz) {
    stopListening();
    sdl().CloseAudioDevice(captureDevice_);
    captureDevice_ = 0;
  }
  if (captureDevice_ == 0) {
    std::size_t bufferSamples = 0;
    captureDevice_ = openDevice(true, rateHz, bufferSamples, captureDeviceRateHz_);
    captureRateHz_ = rateHz;
  }
  // While already listening, the queue is left alone, so a following recording carries on from the
  // sound that arrived in between.
  if (captureDevice_ == 0 || listening_) return;
  // A first recording hears what comes in from now on, not what piled up while nobody listened.
  {
    std::lock_guard lock(lock_);
    capture_.restart(rateHz);
    captureRate_ = captureDeviceRateHz_ != rateHz
                       ? std::make_unique<RateConverter>(captureDeviceRateHz_, rateHz, ConversionQuality::High)
                       : nullptr;
  }
  // Unpaused only after the queue and the conversion are ready for takeFromDevice, and with lock_
  // released.
  sdl().PauseAudioDevice(captureDevice_, 0);
  listening_ = true;
}

void SdlAudio::stopListening() {
  if (!listening_) return;
  // Paused but not closed, so the next recording at this rate need not open the device again.
  sdl().PauseAudioDevice(captureDevice_, 1);
  listening_ = false;
}

bool SdlAudio::setsPace(std::function<void()> wake) {
  std::lock_guard lock(lock_);
  const SDL_AudioDeviceID device = direction_ == dev::AudioDirection::Playback ? playbackDevice_ : captureDevice_;
  // Without a device the card keeps its own pace and its sound goes nowhere.
  if (!wallClock_ || device == 0) return false;
  // From here until stop(), the callback of the current direction calls wake after each device
  // buffer.
  wake_ = std::move(wake);
  return true;
}

bool SdlAudio::readyFor(std::size_t blockSamples) {
  std::lock_guard lock(lock_);
  return direction_ == dev::AudioDirection::Playback ? playback_.wantsBlock(blockSamples)
                                                     : capture_.holds(blockSamples);
}

void SdlAudio::play(std::span<const std::int16_t> samples) {
  if (playbackDevice_ == 0) return;
  std::lock_guard lock(lock_);
  playback_.push(samples);
}

void SdlAudio::capture(std::span<std::int16_t> samples) {
  if (captureDevice_ == 0) {
    std::fill(samples.begin(), samples.end(), std::int16_t{0});
    return;
  }
  // Off the device's pace the card may ask before the device has delivered.
  const Uint32 startedMs = sdl().GetTicks();
  std::unique_lock lock(lock_);
  // With wake_ set, the device sets the pace and there is no waiting. Otherwise this polls for up
  // to kCaptureWaitMs, giving up the lock during each delay so that takeFromDevice can add
  // samples.
  while (!wake_ && !capture_.holds(samples.size()) && sdl().GetTicks() - startedMs <= kCaptureWaitMs) {
    lock.unlock();
    sdl().Delay(1);
    lock.lock();
  }
  capture_.take(samples);
}

void SdlAudio::stop() {
  // Playback plays out what is queued; the input goes on listening for the next recording.
  std::lock_guard lock(lock_);
  // The callbacks call wake_ with lock_ held, so once stop() returns no call is running and none
  // will follow.
  wake_ = nullptr;
  if (direction_ == dev::AudioDirection::Playback) playback_.endTransfer(hostNowUs());
}

// For samples at the card's rate: 11,025 at 22,050 Hz give 500,000 us. The floor of 1 avoids
// dividing by zero before the first playback.
std::int64_t SdlAudio::durationUs(std::size_t samples) const {
  return static_cast<std::int64_t>(samples) * 1'000'000 / std::max(playbackRateHz_, 1);
}

std::int64_t SdlAudio::heldBeyondQueueUs(std::size_t deviceSamples) const {
  // Allows two device buffers, here at the device's own rate: 256 samples at 48,000 Hz give 10,666
  // us.
  const std::int64_t buffersUs =
      2 * static_cast<std::int64_t>(deviceSamples) * 1'000'000 / std::max(playbackDeviceRateHz_, 1);
  return buffersUs + (playbackRate_ ? playbackRate_->heldUs() : 0);
}

// How long sound will still be heard. While samples are queued it adds queue, two buffers and
// conversion: 2,205 samples at 22,050 Hz with a 256-sample buffer and no conversion give 100,000 +
// 23,219 us. Once the queue is empty, it counts down to the end feedDevice last noted.
std::int64_t SdlAudio::playbackTailUs() const {
  std::lock_guard lock(lock_);
  const std::int64_t queuedUs = durationUs(playback_.queuedSamples());
  const std::int64_t heldUs = std::max<std::int64_t>(0, soundHeldUntilUs_ - hostNowUs());
  return queuedUs > 0 ? queuedUs + durationUs(2 * playbackBufferSamples_) + (playbackRate_ ? playbackRate_->heldUs() : 0)
                      : heldUs;
}

std::string SdlAudio::stallReport() const {
  std::lock_guard lock(lock_);
  StallTally stalls = playback_.stalls();
  stalls.add(capture_.stalls());
  const std::string report = stalls.report();
  return report.empty() ? report : "sound device: " + report;
}

void SdlAudio::feedDevice(void* self, Uint8* stream, int lengthBytes) {
  SdlAudio& audio = *static_cast<SdlAudio*>(self);
  std::lock_guard lock(audio.lock_);
  const std::int64_t nowUs = hostNowUs();
  const std::span<std::int16_t> out = samplesIn(stream, lengthBytes);
  // Noted before the pull below, which may empty the queue. Buffers filled while nothing is queued
  // do not move the end further away.
  if (audio.playback_.queuedSamples() > 0 && audio.playbackRateHz_ > 0)
    audio.soundHeldUntilUs_ = nowUs + audio.heldBeyondQueueUs(out.size());
  if (audio.playbackRate_)
    audio.playbackRate_->fill(out, [&](std::span<std::int16_t> card) { audio.playback_.pull(card, nowUs); });
  else
    audio.playback_.pull(out, nowUs);
  ++audio.feeds_;
  // The output keeps asking for buffers during a recording; the direction test stops those from
  // waking the card.
  if (audio.wake_ && audio.direction_ == dev::AudioDirection::Playback) audio.wake_();
}

void SdlAudio::takeFromDevice(void* self, Uint8* stream, int lengthBytes) {
  SdlAudio& audio = *static_cast<SdlAudio*>(self);
  std::lock_guard lock(audio.lock_);
  if (audio.captureRate_) {
    // convert() appends, so the previous block must go first or it would be queued twice.
    audio.captured_.clear();
    audio.captureRate_->convert(samplesIn(stream, lengthBytes), audio.captured_);
    audio.capture_.push(audio.captured_);
  } else {
    audio.capture_.push(samplesIn(stream, lengthBytes));
  }
  if (audio.wake_ && audio.direction_ == dev::AudioDirection::Capture) audio.wake_();
}

void SdlAudio::drainPlayback() {
  if (playbackDevice_ == 0) return;
  // Locks anew for each look, so that feedDevice can get in and empty the queue between them.
  auto queued = [this] {
    std::lock_guard lock(lock_);
    return playback_.queuedSamples();
  };
  // The sound's own length and half a second more, so a device that stops asking cannot hold up
  // the program for ever: 22,050 samples at 22,050 Hz allow 1,500 ms.
  const Uint32 limitMs = 500 + static_cast<Uint32>(1000.0 * static_cast<double>(queued()) / std::max(playbackRateHz_, 1));
  const Uint32 startedMs = sdl().GetTicks();
  while (queued() > 0 && sdl().GetTicks() - startedMs < limitMs) sdl().Delay(5);
  // The device still holds its last buffer after the queue empties, and the conversion a little.
  std::int64_t heldUs = 0;
  {
    std::lock_guard lock(lock_);
    heldUs = playbackRate_ ? playbackRate_->heldUs() : 0;
  }
  // Two buffers in milliseconds plus the conversion's share: 256 samples at 22,050 Hz give 23 ms.
  sdl().Delay(static_cast<Uint32>(2000 * playbackBufferSamples_ / static_cast<std::size_t>(std::max(playbackRateHz_, 1)) +
                                  static_cast<std::size_t>(heldUs / 1000)));
}

}  // namespace cascata::host
