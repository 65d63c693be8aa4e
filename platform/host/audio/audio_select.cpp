#include <array>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <vector>

#include "platform/host/audio/audio_backend.hpp"
#include "platform/host/audio/null_audio.hpp"
#include "platform/host/audio/sdl_audio.hpp"
#include "platform/host/audio/wav_audio.hpp"
#include "platform/runtime/operator_channel.hpp"

namespace cascata::host {

namespace {

struct BackendEntry {
  const char* name;
  const char* description;
  std::function<std::unique_ptr<AudioBackend>(const AudioSettings&, std::string&)> create;
  bool demandOnly;  // only when the list names it
};

const std::array<BackendEntry, 3>& backendTable() {
  static const std::array<BackendEntry, 3> table = {{
      {"device", "the host's sound device (SDL2)",
       [](const AudioSettings& settings, std::string& reason) -> std::unique_ptr<AudioBackend> {
         return SdlAudio::open(settings.wallClock, reason);
       },
       false},
      {"wav", "CASCATA_AUDIO_IN as line input, playback into CASCATA_AUDIO_OUT",
       [](const AudioSettings& settings, std::string& reason) -> std::unique_ptr<AudioBackend> {
         return WavAudio::open(settings.inputPath, settings.outputPath, reason);
       },
       true},
      {"null", "no sound: playback dropped, silent line input",
       [](const AudioSettings&, std::string&) -> std::unique_ptr<AudioBackend> { return std::make_unique<NullAudio>(); },
       false},
  }};
  return table;
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::vector<std::string> namesOf(const std::string& list) {
  std::vector<std::string> names;
  if (list.empty()) {
    for (const BackendEntry& entry : backendTable())
      if (!entry.demandOnly) names.emplace_back(entry.name);
    return names;
  }
  std::stringstream stream(list);
  for (std::string name; std::getline(stream, name, ',');)
    if (!name.empty()) names.push_back(name);
  return names;
}

}  // namespace

AudioSettings audioSettingsFromEnvironment(bool wallClock) {
  AudioSettings settings;
  settings.backends = environment("CASCATA_AUDIO");
  // On the virtual clock the card runs far faster than a sound device plays: none by default.
  if (settings.backends.empty() && !wallClock) settings.backends = "null";
  settings.inputPath = environment("CASCATA_AUDIO_IN");
  settings.outputPath = environment("CASCATA_AUDIO_OUT");
  settings.wallClock = wallClock;
  return settings;
}

std::unique_ptr<AudioBackend> createAudioBackend(const AudioSettings& settings, std::string& reasons) {
  reasons.clear();
  for (const std::string& name : namesOf(settings.backends)) {
    const BackendEntry* found = nullptr;
    for (const BackendEntry& entry : backendTable())
      if (name == entry.name) found = &entry;
    std::string reason;
    if (found == nullptr) {
      reason = "CASCATA_AUDIO: unknown audio backend \"" + name + "\" (known: device, wav, null)";
    } else if (auto backend = found->create(settings, reason)) {
      if (!reasons.empty())
        rt::tellOperator(reasons + "; using " + found->name + " (" + found->description + ")");
      return backend;
    }
    reasons += (reasons.empty() ? "" : "; ") + reason;
  }
  if (reasons.empty()) reasons = "CASCATA_AUDIO names no backend";
  return nullptr;
}

}  // namespace cascata::host
