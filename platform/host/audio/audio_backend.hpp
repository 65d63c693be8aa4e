#pragma once
#include <memory>
#include <string>

#include "platform/devices/audio_stream.hpp"

namespace cascata::host {

// A host audio backend: what the sound card's converters are wired to.
class AudioBackend : public dev::AudioStream {
 public:
  virtual std::string name() const = 0;
};

struct AudioSettings {
  std::string backends;    // CASCATA_AUDIO: names tried in order; empty means device, then null
  std::string inputPath;   // CASCATA_AUDIO_IN: the line input for wav
  std::string outputPath;  // CASCATA_AUDIO_OUT: where wav writes the playback
  // On the wall clock a sound device keeps a little sound queued ahead, so that the card's
  // blocks arriving a few milliseconds late do not break the sound up.
  bool wallClock = true;
};

// CASCATA_AUDIO, CASCATA_AUDIO_IN and CASCATA_AUDIO_OUT. Without CASCATA_AUDIO a run on the
// wall clock tries the device, then null; a run on the virtual clock takes null.
AudioSettings audioSettingsFromEnvironment(bool wallClock);

// The first backend of the list that can be opened. A backend that fails is reported on
// standard error when a later one is taken instead; when none can be, nullptr and the reasons.
std::unique_ptr<AudioBackend> createAudioBackend(const AudioSettings& settings, std::string& reasons);

}  // namespace cascata::host
