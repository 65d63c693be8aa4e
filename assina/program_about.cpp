/*
 * Supplies the name, description, usage and exit statuses that main hands to the help and to both
 * launches.
 */
#include "assina/program_about.hpp"

namespace cascata::assina {

// Built at the first call and kept until the program ends, so the reference stays valid. The
// status numbers are plain text: a change to kSettingsUnusableStatus, kSettingsMissingStatus or
// kRefusedStatus has to be repeated here.
const host::ProgramAbout& programAbout() {
  static const host::ProgramAbout about{
      "assina",
      "makes a call-sign ID sound for MMSSTV and edits MMSSTV's settings to play it. Given arguments, it does the same without a screen for the MMSSTV folder named (the current one by default).",
      {"[OPTIONS] [FOLDER]"},
      {},
      {
      {"0", "the ID sound and the settings were written, or the operator left with Esc"},
      {"1", "nothing was written: mmsstv.ini lacks or holds a wrong value the ID needs, or MMSSTV is running and holds it (the screen says which)"},
      {"2", "nothing was written: the folder has no mmsstv.ini (start assina in MMSSTV's folder)"},
      {"3..103", "a file could not be read or written, with DOS's code (3 no such folder, 5 access denied, 100 read error, 101 write error)"},
      {"254", "the graphics screen could not be started"},
      }};
  return about;
}

}  // namespace cascata::assina
