#include "platform/host/program_arguments.hpp"

namespace cascata::host {

namespace {

const std::vector<cli::HelpEntry> kSettings = {
    {"CASCATA_DISPLAY", "window, headless, or terminal for text-mode programs (a list is tried in order)"},
    {"CASCATA_SCRIPT", "a script of keys, text, mouse moves, waits and screenshots that drives the run: "
                       "headless, or a window that the keyboard and mouse take over when it has run"},
    {"CASCATA_AUDIO", "device, wav or null (a list is tried in order); CASCATA_AUDIO_IN and CASCATA_AUDIO_OUT "
                      "name the WAV files of the wav backend"},
    {"CASCATA_COM1..COM4", "a serial device such as /dev/ttyUSB0, loopback, or none"},
    {"CASCATA_SERIAL_TRACE", "a file recording every change of the ports' control lines"},
    {"CASCATA_SOUND_CARD", "sb16 or none"},
    {"CASCATA_XMS_KB", "extended memory in KB (0 to 65535), or none"},
    {"CASCATA_KEEP_WINDOW", "0 closes the window at once when the program ends on a text page"},
};

const std::vector<cli::HelpEntry> kStatuses = {
    {"0", "the program ended as it should"},
    {"2..103", "a file could not be read or written, with DOS's code (2 not found, 3 no such folder, "
               "5 access denied, 100 read error, 101 write error)"},
    {"98", "a bad setting or argument, or nowhere to show the program"},
    {"99", "the script ended while the program waited for input"},
    {"130, 143", "stopped by Ctrl+C (or SIGINT), by SIGTERM"},
    {"254", "the graphics screen could not be started"},
};

}  // namespace

cli::ProgramHelp programHelp(const ProgramAbout& about) {
  return {about.name,
          about.purpose,
          about.usages,
          {{"Environment", kSettings}, {"Exit status", kStatuses}},
          "The README tells more: " CASCATA_README_SOURCE " in the source tree, " CASCATA_README_INSTALLED
          " once installed with make install."};
}

}  // namespace cascata::host
