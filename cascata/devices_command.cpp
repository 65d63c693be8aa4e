/*
 * Asks the host for its sound devices and prints them as two numbered lists on standard output.
 * The arguments are parsed first, and a failed listing goes to the operator with its reason
 * instead of any list.
 */
#include "cascata/devices_command.hpp"

#include <cstdio>

#include "cascata/command_words.hpp"
#include "cascata/subcommand.hpp"
#include "platform/host/audio/sound_devices.hpp"

namespace cascata::station {

namespace {

cli::ProgramHelp devicesHelp() {
  return {.name = "cascata devices",
          .purpose = "Lists the sound devices of SDL's audio driver by index and name, playback and capture apart: "
                     "the names CASCATA_AUDIO_DEVICE and CASCATA_AUDIO_INPUT_DEVICE choose from, by any part of "
                     "them in any case.",
          .usages = {""},
          .sections = {{"Exit status", {{"0", "listed"}, {"1", "SDL or its audio cannot be had"}}}},
          .closing = "SDL_AUDIODRIVER chooses the driver (pipewire, pulseaudio, alsa; directsound, wasapi on Windows).",
          .screens = false};
}

// Numbering starts at 0 in each list, so an index means something only together with its kind. An
// empty list still gets its heading, with "(none)" beneath.
void print(const char* kind, const std::vector<std::string>& names) {
  std::printf("%s:\n", kind);
  if (names.empty()) std::printf("  (none)\n");
  for (std::size_t index = 0; index < names.size(); ++index) std::printf("  %zu  %s\n", index, names[index].c_str());
}

}  // namespace

int runDevicesCommand(int argc, const char* const* argv) {
  cli::CommandLine line(devicesHelp());
  // A status from the parser ends the command here, before the audio driver is asked for anything.
  if (auto status = line.parse(argc, argv)) return *status;
  host::SoundDevices devices;
  std::string reason;
  if (!host::listSoundDevices(devices, reason)) return fileFailure(line, "no sound devices to list: " + reason);
  print("playback", devices.playback);
  print("capture", devices.capture);
  return 0;
}

}  // namespace cascata::station
