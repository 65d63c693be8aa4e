#pragma once

namespace cascata::station {

// `cascata devices`: the sound devices by index and name, playback and capture apart.
int runDevicesCommand(int argc, const char* const* argv);

}  // namespace cascata::station
