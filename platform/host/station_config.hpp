#pragma once
#include <string>
#include <vector>

#include "platform/devices/pc_devices.hpp"
#include "platform/host/audio/audio_backend.hpp"
#include "platform/host/display_table.hpp"
#include "platform/host/environment.hpp"
#include "platform/host/headless/script.hpp"
#include "platform/host/identification_settings.hpp"
#include "platform/host/serial/serial_backend.hpp"
#include "platform/host/station_variables.hpp"

namespace cascata::host {

// Everything the operator chose for a run through the CASCATA_* variables, checked.
struct StationConfig {
  std::vector<const DisplayEntry*> displays;  // CASCATA_DISPLAY, in the order to try
  std::vector<ScriptCommand> script;          // CASCATA_SCRIPT, parsed; empty without one
  AudioSettings audio;                        // CASCATA_AUDIO, _IN and _OUT; the clock comes with the display
  SerialSettings serial;                      // CASCATA_COM1..CASCATA_COM4, CASCATA_SERIAL_TRACE
  dev::DevicesConfig devices;                 // CASCATA_SOUND_CARD, CASCATA_XMS_KB; a UART where a COMn is wired
  bool keepWindow = true;                     // CASCATA_KEEP_WINDOW: a window stays on the last text page
  IdentificationSettings identification;      // CASCATA_ID_CALL, _MODE and _EVERY
};

struct CheckedStationConfig {
  StationConfig config;
  // One line for the operator per value that cannot be used, naming the variable, the value
  // and what it takes; the run must not start while there is any.
  std::vector<std::string> problems;
};

// Reads once and checks every CASCATA_* variable of the parts of the station the program uses
// (all of them unless told), and no other. Backend names are taken in any case.
// Without CASCATA_DISPLAY the displays are those of the table that need no display server,
// and the others too where one is set; a text-only display comes first for a text-mode
// program on a terminal and never for the others. A graphics program drops text-only displays
// from CASCATA_DISPLAY, and one line tells when nothing else is left.
CheckedStationConfig readStationConfig(const Environment& environment, const ProgramDisplay& program = {},
                                       const StationUse& use = kWholeStation);

}  // namespace cascata::host
