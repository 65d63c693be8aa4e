/*
 * Tells the launcher the program's name, its purpose, the devices it uses and its exit codes,
 * built once on the first call and handed out by reference.
 */
#include "politon-live/program_about.hpp"

namespace cascata::live {

const host::ProgramAbout& programAbout() {
  static const host::ProgramAbout about{
      "politon-live",
      "a live station: a waterfall receiver, typed text sent as tones, the transmitter keyed on a serial port.",
      {},
      {.soundCard = true, .serialPorts = true, .identifies = true},
      {
      {"0", "the operator ended with Esc"},
      {"2", "extended memory or the sound card's buffer is short"},
      {"254", "the graphics screen could not be started"},
      }};
  return about;
}

}  // namespace cascata::live
