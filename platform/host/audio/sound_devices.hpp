#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace cascata::host {

// CASCATA_AUDIO_DEVICE and CASCATA_AUDIO_INPUT_DEVICE: part of the name of the sound device
// to play on and to record from, for a station whose radio interface is not the default one.
inline constexpr const char* kAudioDeviceVariable = "CASCATA_AUDIO_DEVICE";
inline constexpr const char* kAudioInputDeviceVariable = "CASCATA_AUDIO_INPUT_DEVICE";

// The sound devices SDL's driver offers, by name in its order (the index SDL gives them).
struct SoundDevices {
  std::vector<std::string> playback, capture;
};

// Asks SDL's driver (SDL_AUDIODRIVER, or its own choice) for its devices; false and the reason
// where SDL or its audio cannot be had.
bool listSoundDevices(SoundDevices& devices, std::string& reason);

// The one name that holds the text, in any case. None or several: empty, and the problem in
// words that list every name ("matches no playback device (devices: 0 \"...\", 1 \"...\")").
std::string deviceNamed(const std::vector<std::string>& names, std::string_view text, bool capture,
                        std::string& problem);

}  // namespace cascata::host
