#include "cascata/transmission.hpp"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "cascata/ptt_keying.hpp"
#include "platform/host/audio/rate_converter.hpp"
#include "soundfile/sound_file_reader.hpp"

namespace cascata::station {

namespace {

constexpr std::size_t kBlockSamples = 1024;
constexpr std::int64_t kTimeoutMarginUs = 60'000'000;
// The ID alone is made at politon's rate.
constexpr int kIdOnlyRateHz = 11025;
// How often a wait for the device looks for a stop, the dead-man and the keyer's beat.
constexpr std::int64_t kLookUs = 20'000;

std::int64_t durationUs(std::int64_t samples, int rateHz) { return samples * 1'000'000 / rateHz; }

struct OpenedFile {
  std::string name;
  std::unique_ptr<soundfile::SoundFileReader> reader;
};

// Feeds the output block by block on its pace, or on the clock's where it keeps none, watching
// for stops and for the dead-man as it waits.
class Feeder {
 public:
  Feeder(rt::Runtime& runtime, host::AudioBackend& audio, PttKeying* keying, std::int64_t keyedAtUs,
         std::int64_t timeoutUs, int rateHz)
      : runtime_(runtime), audio_(audio), keying_(keying), keyedAtUs_(keyedAtUs), timeoutUs_(timeoutUs), rateHz_(rateHz) {
    audio_.start(dev::AudioDirection::Playback, rateHz);
    paced_ = audio_.setsPace([this] {
      {
        std::lock_guard lock(lock_);
        woken_ = true;
      }
      wake_.notify_all();
    });
  }

  // A send that ends before its sound has been played (a stop, the dead-man) drops the rest, and
  // the output lets go of this feeder's wake before it goes.
  ~Feeder() {
    if (!drained_) {
      audio_.dropPlayback();
      audio_.stop();
    }
  }
  Feeder(const Feeder&) = delete;
  Feeder& operator=(const Feeder&) = delete;

  // False once the dead-man has run out.
  bool feed(std::span<const std::int16_t> samples) {
    if (paced_) {
      while (!audio_.readyFor(samples.size())) {
        if (!look()) return false;
        std::unique_lock lock(lock_);
        wake_.wait_for(lock, std::chrono::microseconds(kLookUs), [this] { return woken_; });
        woken_ = false;
      }
    } else if (!look()) {
      return false;
    }
    audio_.play(samples);
    if (!paced_) runtime_.clock().sleepUs(durationUs(static_cast<std::int64_t>(samples.size()), rateHz_));
    return true;
  }

  // The end of the sound: false when the dead-man ran out before the output had played it.
  bool drain() {
    audio_.stop();
    drained_ = true;
    for (std::int64_t tailUs = audio_.playbackTailUs(); tailUs > 0; tailUs = audio_.playbackTailUs()) {
      if (!look()) return false;
      runtime_.clock().sleepUs(std::min(tailUs, kLookUs));
    }
    return true;
  }

 private:
  bool look() {
    runtime_.checkStop();
    if (keying_) keying_->beat();
    return timeoutUs_ <= 0 || runtime_.clock().nowUs() - keyedAtUs_ <= timeoutUs_;
  }

  rt::Runtime& runtime_;
  host::AudioBackend& audio_;
  PttKeying* keying_;
  std::int64_t keyedAtUs_, timeoutUs_;
  int rateHz_;
  bool paced_ = false, drained_ = false;
  std::mutex lock_;
  std::condition_variable wake_;
  bool woken_ = false;
};

// While it lives, an end through the exit chain (a signal, a fatal error) drops the sound not
// yet played before the lines drop, so nothing goes out unkeyed.
class UnkeyAtAnyEnd {
 public:
  UnkeyAtAnyEnd(rt::Runtime& runtime, host::AudioBackend& audio, PttKeying* keying)
      : runtime_(runtime), token_(runtime.exitChain().add([&audio, keying] {
          audio.dropPlayback();
          if (keying) keying->unkey();
        })) {}
  ~UnkeyAtAnyEnd() { runtime_.exitChain().remove(token_); }
  UnkeyAtAnyEnd(const UnkeyAtAnyEnd&) = delete;
  UnkeyAtAnyEnd& operator=(const UnkeyAtAnyEnd&) = delete;

 private:
  rt::Runtime& runtime_;
  rt::ExitChain::Token token_;
};

}  // namespace

SendOutcome Transmission::send(const SendPlan& plan, const SendProgress& progress) {
  SendOutcome outcome;
  const std::string& program = runtime_.programName();
  std::vector<OpenedFile> files;
  for (const std::filesystem::path& path : plan.files) {
    std::string error;
    auto reader = soundfile::SoundFileReader::open(path, error);
    if (!reader) {
      rt::tellOperator(program + ": " + error + "; not sent");
      ++outcome.filesRefused;
      continue;
    }
    files.push_back({path.string(), std::move(reader)});
  }
  const int rateHz = files.empty() ? kIdOnlyRateHz : files.front().reader->info().rateHz;
  const std::vector<std::int16_t> id = plan.id ? stationid::idSound(*plan.id, rateHz) : std::vector<std::int16_t>{};
  if (files.empty() && id.empty()) return outcome;

  std::int64_t totalSamples = static_cast<std::int64_t>(id.size());
  for (const OpenedFile& file : files)
    totalSamples += static_cast<std::int64_t>(
        host::RateConverter::outputLength(file.reader->info().lengthSamples, file.reader->info().rateHz, rateHz));
  const std::int64_t timeoutUs =
      plan.txTimeoutUs > 0 ? plan.txTimeoutUs
                           : durationUs(totalSamples, rateHz) + std::int64_t{plan.delayMs} * 1000 + kTimeoutMarginUs;

  // The lines go up only for a sound that goes out.
  if (!audio_.playbackOpen(rateHz)) {
    rt::tellOperator(program + ": the sound output does not open; nothing sent");
    outcome.noSoundOutput = true;
    return outcome;
  }
  const UnkeyAtAnyEnd unkeyAtAnyEnd(runtime_, audio_, keying_);
  if (keying_) {
    keying_->limitKeying(timeoutUs);
    if (!keying_->key()) {
      // The port or the keyer has said why, in its one line.
      outcome.keyingFailed = true;
      return outcome;
    }
  }
  const std::int64_t keyedAtUs = runtime_.clock().nowUs();
  for (std::int64_t waitedUs = 0; waitedUs < std::int64_t{plan.delayMs} * 1000; waitedUs += kLookUs) {
    runtime_.checkStop();
    runtime_.clock().sleepUs(std::min(kLookUs, std::int64_t{plan.delayMs} * 1000 - waitedUs));
  }

  Feeder feeder(runtime_, audio_, keying_, keyedAtUs, timeoutUs, rateHz);
  std::int64_t sent = 0;
  auto feed = [&](std::span<const std::int16_t> samples) {
    for (std::size_t at = 0; at < samples.size(); at += kBlockSamples) {
      const std::span<const std::int16_t> piece = samples.subspan(at, std::min(kBlockSamples, samples.size() - at));
      if (!feeder.feed(piece)) return false;
      sent += static_cast<std::int64_t>(piece.size());
      if (progress) progress(sent, totalSamples, rateHz);
    }
    return true;
  };
  bool inTime = true;
  std::vector<std::int16_t> block(kBlockSamples), converted;
  for (OpenedFile& file : files) {
    const int fileRateHz = file.reader->info().rateHz;
    std::unique_ptr<host::RateConverter> converter;
    if (fileRateHz != rateHz)
      converter = std::make_unique<host::RateConverter>(fileRateHz, rateHz, host::ConversionQuality::High);
    bool fileOk = true;
    for (;;) {
      std::size_t got = 0;
      std::string error;
      if (!file.reader->read(block, got, error)) {
        rt::tellOperator(program + ": " + error + "; the rest of it not sent");
        fileOk = false;
        break;
      }
      const std::span<const std::int16_t> samples(block.data(), got);
      if (converter) {
        converted.clear();
        if (got > 0) converter->convert(samples, converted);
        if (got < block.size()) converter->finish(converted);
        inTime = feed(converted);
      } else {
        inTime = feed(samples);
      }
      if (!inTime || got < block.size()) break;
    }
    if (!inTime) break;
    fileOk ? ++outcome.filesSent : ++outcome.filesRefused;
  }
  if (inTime) inTime = feed(id) && feeder.drain();
  if (!inTime) {
    rt::tellOperator(program + ": keyed for over " + std::to_string(timeoutUs / 1'000'000) +
                     " s (--tx-timeout): sound dropped and transmitter unkeyed");
    audio_.dropPlayback();
    outcome.timedOut = true;
  }
  if (keying_) keying_->unkey();
  return outcome;
}

}  // namespace cascata::station
