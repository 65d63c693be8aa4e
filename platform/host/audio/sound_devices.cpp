/*
 * Reads the names of SDL's playback and capture devices and picks one by a piece of its name.
 * listSoundDevices starts SDL's audio subsystem just long enough to copy both lists, so the names
 * outlive it. deviceNamed works on such a list alone, without SDL, and gives a name when exactly
 * one matches.
 */
#include "platform/host/audio/sound_devices.hpp"

#include <SDL.h>

#include <cctype>

#include "platform/host/window/quiet_stderr.hpp"
#include "platform/host/window/sdl_library.hpp"

namespace cascata::host {

namespace {

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  // std::tolower takes the values of unsigned char or EOF, and a plain char above 127 may be
  // negative.
  for (char& character : lower) character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
  return lower;
}

std::vector<std::string> devicesOf(bool capture) {
  std::vector<std::string> names;
  const int count = sdl().GetNumAudioDevices(capture ? 1 : 0);
  for (int index = 0; index < count; ++index) {
    const char* name = sdl().GetAudioDeviceName(index, capture ? 1 : 0);
    // A device without a name still takes its place, so that positions in the list stay SDL's
    // indexes.
    names.emplace_back(name != nullptr ? name : "");
  }
  return names;
}

std::string listed(const std::vector<std::string>& names) {
  if (names.empty()) return "there is none";
  std::string line = "devices:";
  for (std::size_t index = 0; index < names.size(); ++index)
    line += (index == 0 ? " " : ", ") + std::to_string(index) + " \"" + names[index] + "\"";
  return line;
}

}  // namespace

bool listSoundDevices(SoundDevices& devices, std::string& reason) {
  if (loadSdl(reason) == nullptr) return false;
  bool started = false;
  {
    QuietStderr quiet;
    started = sdl().InitSubSystem(SDL_INIT_AUDIO) == 0;
  }
  if (!started) {
    reason = sdl().GetError();
    return false;
  }
  devices.playback = devicesOf(false);
  devices.capture = devicesOf(true);
  sdl().QuitSubSystem(SDL_INIT_AUDIO);
  return true;
}

std::string deviceNamed(const std::vector<std::string>& names, std::string_view text, bool capture,
                        std::string& problem) {
  const std::string wanted = lowerCase(text);
  std::vector<std::size_t> matches;
  // The text may stand anywhere in a name, and an exact name gets no preference: "usb" matches
  // both "USB" and "USB 2", and two matches give no choice.
  for (std::size_t index = 0; index < names.size(); ++index)
    if (lowerCase(names[index]).find(wanted) != std::string::npos) matches.push_back(index);
  if (matches.size() == 1) {
    problem.clear();
    return names[matches[0]];
  }
  const char* kind = capture ? "capture" : "playback";
  problem = (matches.empty() ? std::string("matches no ") + kind + " device"
                             : std::string("matches ") + std::to_string(matches.size()) + " " + kind + " devices") +
            " (" + listed(names) + ")";
  return {};
}

}  // namespace cascata::host
