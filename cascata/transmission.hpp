#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/audio/audio_backend.hpp"
#include "platform/runtime/runtime.hpp"
#include "stationid/station_id.hpp"

namespace cascata::station {

class PttKeying;

// What one send puts on the air, in this order, under one keying.
struct SendPlan {
  std::vector<std::filesystem::path> files;
  std::optional<stationid::StationId> id;  // appended after the last file
  int delayMs = 0;                         // between keying and the first sample
  // The longest the transmitter may stay keyed; 0 for the whole transmission and a minute.
  std::int64_t txTimeoutUs = 0;
};

// How far a send has come, for a progress bar: samples sent of the total, at rateHz.
using SendProgress = std::function<void(std::int64_t sentSamples, std::int64_t totalSamples, int rateHz)>;

// A send's results, for its closing lines and status.
struct SendOutcome {
  int filesSent = 0;
  int filesRefused = 0;    // not a sound file, damaged, truncated, changed while sent
  bool keyingFailed = false;
  bool timedOut = false;
  bool noSoundOutput = false;
  bool ok() const { return filesRefused == 0 && !keyingFailed && !timedOut && !noSoundOutput; }
};

// The files of the plan played one after the other through the sound output at the first
// file's rate (the others converted to it), with the transmitter keyed from before the first
// sample until the output has played the last. Every file is read through before keying, so a
// file that would be refused is refused with nothing keyed; one that fails while it is sent is
// left there and the next goes on. However the send ends (its end, the dead-man, a signal
// through the run-time's exit chain), the sound still queued is dropped and the transmitter
// unkeyed.
class Transmission {
 public:
  // keying may be null: the sound is sent with nothing keyed (a VOX keys the radio).
  Transmission(rt::Runtime& runtime, host::AudioBackend& audio, PttKeying* keying)
      : runtime_(runtime), audio_(audio), keying_(keying) {}

  SendOutcome send(const SendPlan& plan, const SendProgress& progress = {});

 private:
  rt::Runtime& runtime_;
  host::AudioBackend& audio_;
  PttKeying* keying_;
};

}  // namespace cascata::station
