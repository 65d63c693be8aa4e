#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/devices/audio_stream.hpp"

namespace cascata::host {

// A host audio backend: what the sound card's converters are wired to.
class AudioBackend : public dev::AudioStream {
 public:
  virtual std::string name() const = 0;
  // Said once at the end of the run: how often the sound broke up because the computer was
  // too busy ("n stalls, longest m ms"); empty when it never did.
  virtual std::string stallReport() const { return {}; }
};

inline constexpr const char* kAudioVariable = "CASCATA_AUDIO";
inline constexpr const char* kAudioKind = "audio backend";

struct AudioSettings {
  std::string backends;    // CASCATA_AUDIO: names tried in order; empty means device, then null
  std::string inputPath;   // CASCATA_AUDIO_IN: the line input for wav
  std::string outputPath;  // CASCATA_AUDIO_OUT: where wav writes the playback
  // The sound device's own names for the devices CASCATA_AUDIO_DEVICE and
  // CASCATA_AUDIO_INPUT_DEVICE chose; empty for the default ones.
  std::string playbackDevice, captureDevice;
  // On the wall clock a sound device sets the card's pace; on the virtual clock the card does.
  bool wallClock = true;
};

// One way of giving the card a sound device; demand-only backends are used only when named.
struct AudioBackendEntry {
  const char* name;
  const char* description;
  std::function<std::unique_ptr<AudioBackend>(const AudioSettings&, std::string& reason)> create;
  bool demandOnly;
};

// The audio backends, in the order tried when CASCATA_AUDIO names none.
std::span<const AudioBackendEntry> audioBackendTable();

// The settings for a run on the given clock. Without a list of its own, a run on the wall
// clock tries the device, then null; a run on the virtual clock takes null.
AudioSettings audioSettingsForClock(AudioSettings settings, bool wallClock);

// The first backend of the list that can be opened. A backend that fails is reported to the
// operator when a later one is taken instead; when none can be, nullptr and the reasons.
std::unique_ptr<AudioBackend> createAudioBackend(const AudioSettings& settings, std::string& reasons);

}  // namespace cascata::host
