/*
 * Chooses the host sound backend for a run. audioSettingsForClock fits the settings to the clock;
 * createAudioBackend takes the names to try in order, looks each up in the static table and calls
 * its create function, and the first backend that opens goes to the caller, who owns it. Failures
 * on the way gather in one string, which goes to the operator if a later backend opens and back to
 * the caller if none does.
 */
#include <array>
#include <vector>

#include "platform/host/audio/audio_backend.hpp"
#include "platform/host/audio/null_audio.hpp"
#include "platform/host/audio/sdl_audio.hpp"
#include "platform/host/audio/wav_audio.hpp"
#include "platform/host/backend_table.hpp"
#include "platform/runtime/operator_channel.hpp"

namespace cascata::host {

namespace {

// The names to try: the list's, or without one every backend that is not demand-only.
std::vector<std::string> namesToTry(const std::string& list) {
  if (!list.empty()) return splitList(list);
  std::vector<std::string> names;
  for (const AudioBackendEntry& entry : audioBackendTable())
    if (!entry.demandOnly) names.emplace_back(entry.name);
  return names;
}

}  // namespace

std::span<const AudioBackendEntry> audioBackendTable() {
  // Static, because the returned span only points into the array, which must outlive the call.
  static const std::array<AudioBackendEntry, 3> table = {{
      {"device", "the host's sound device (SDL2)",
       [](const AudioSettings& settings, std::string& reason) -> std::unique_ptr<AudioBackend> {
         return SdlAudio::open(settings.wallClock, reason, settings.playbackDevice, settings.captureDevice);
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

AudioSettings audioSettingsForClock(AudioSettings settings, bool wallClock) {
  // On the virtual clock the card runs far faster than a sound device plays: none by default.
  if (settings.backends.empty() && !wallClock) settings.backends = "null";
  settings.wallClock = wallClock;
  return settings;
}

std::unique_ptr<AudioBackend> createAudioBackend(const AudioSettings& settings, std::string& reasons) {
  reasons.clear();
  for (const std::string& name : namesToTry(settings.backends)) {
    const AudioBackendEntry* entry = findBackend(audioBackendTable(), name);
    std::string reason;
    // A name the table lacks counts as one more failure, so it does not keep the names after it
    // from being tried.
    if (entry == nullptr) {
      reason = unknownBackendLine(audioBackendTable(), kAudioVariable, kAudioKind, name);
    } else if (auto backend = entry->create(settings, reason)) {
      // If wav fails and null comes next, the operator reads wav's reason followed by "; using
      // null (no sound: playback dropped, silent line input)".
      if (!reasons.empty()) rt::tellOperator(reasons + "; using " + entry->name + " (" + entry->description + ")");
      return backend;
    }
    reasons += (reasons.empty() ? "" : "; ") + reason;
  }
  // Covers a loop that had no name to try, so that nullptr still comes with an explanation.
  if (reasons.empty()) reasons = std::string(kAudioVariable) + " names no backend";
  return nullptr;
}

}  // namespace cascata::host
