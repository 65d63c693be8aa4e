/*
 * Holds the one table that ties each subcommand's name and purpose to the function that runs it.
 * Both the dispatch and the help read it, so an entry here is enough to make a command known.
 */
#include "cascata/subcommand.hpp"

#include "cascata/devices_command.hpp"
#include "cascata/id_command.hpp"
#include "cascata/preview_command.hpp"
#include "cascata/report_command.hpp"
#include "cascata/send_command.hpp"

namespace cascata::station {

const std::vector<Subcommand>& subcommands() {
  // Built at the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const std::vector<Subcommand> table{
      {"send", "sound files on the air one after the other under one keying, the station's ID after them",
       runSendCommand},
      {"id", "the station's ID (CW, the call sign on the waterfall, or both) as a sound file", runIdCommand},
      {"devices", "the sound devices by index and name, for CASCATA_AUDIO_DEVICE and CASCATA_AUDIO_INPUT_DEVICE",
       runDevicesCommand},
      {"preview", "the waterfall a receiving station will see of a sound file: a PNG, or a window that scrolls it in",
       runPreviewCommand},
      {"report", "a sound file's level, clipping and width, with a verdict a station can act on", runReportCommand},
  };
  return table;
}

}  // namespace cascata::station
